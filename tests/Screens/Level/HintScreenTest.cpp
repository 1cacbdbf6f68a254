// The tutorial hint screen on the Null backend: where its window goes for the targets, what it
// builds on the window, the OK button's question, the focus that stops and starts the window,
// and the arrows it draws towards the targets.
#include "Screens/Level/HintScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Entities/ButtonEntity.h"
#include "Entities/TextEntity.h"
#include "Entities/WindowEntity.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Screens/Level/QuestionListener.h"
#include "TaskPanelFixture.h"

using TestSupport::DrawnQuad;

namespace {

// Notes what reaches the owner in call order. OnQuestion joins its two strings with "|" while
// OnFlagQuestion stores the bare question and drops the flag, so an entry ending in "|" can only
// be an OnQuestion with an empty text.
class RecordingOwner : public CQuestionListener {
public:
    void OnQuestion(const std::string& question, const std::string& text) override {
        asked.push_back(question + "|" + text);
    }
    void OnFlagQuestion(const std::string& question, bool) override { asked.push_back(question); }
    std::vector<std::string> asked;
};

struct CentreCase {
    CHintScreen::Target target1, target2, centre;
};

class HintScreenTest : public TaskPanelTest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTest::SetUp());
        engine.UseInterface(hge.hge());
        WriteBytes("arrow.png", TestSupport::EncodePng(64, 32, TestSupport::SolidImage(64, 32, 0xFFFFFFFF)));
        WriteBytes("window.png", TestSupport::EncodePng(360, 300, TestSupport::SolidImage(360, 300, 0xFF808080)));
        // The resource names are what the tests look up later: ArrowQuads asks for TutorialArrow,
        // the window test for Window04. The hotspot 180,150 is the middle of the 360x300 rect, so
        // the sprite is centred on the window's position.
        Write("hint.res",
              "Texture TutorialArrow\n{\n\tfilename = " + Path("arrow.png") + "\n}\n"
              "Texture TutorialWindowTexture\n{\n\tfilename = " + Path("window.png") + "\n}\n"
              "Sprite Window04\n{\n\ttexture = TutorialWindowTexture\n\trect = 0,0,360,300\n\thotspot = 180,150\n}\n");
        engine.UseResources(Path("hint.res"));
        Write("hint.txt", "[HGESTRINGTABLE]\nTUT_1=\"Find the key.\"\n");
        StringManager::Instance()->LoadTable(Path("hint.txt").c_str());
        // Without this callback the entities are not rendered in a frame, and ArrowQuads would
        // find nothing to filter.
        hge.OnRender([this] { engine.Manager().Render(); });
    }
    // Undoes SetUp in reverse: the interface is taken away before the base fixture goes.
    void TearDown() override {
        engine.UseInterface(nullptr);
        LevelTest::TearDown();
    }

    // A target of (0, 0) stands for no target, hence the default. The frame run here lets the
    // entity manager take the new screen in before a test looks at it.
    CHintScreen* Make(CHintScreen::Target target1, CHintScreen::Target target2 = {0, 0}) {
        CHintScreen* screen = new CHintScreen("Hint", &owner, target1, target2);
        Frames(1);
        return screen;
    }

    // Picks the arrows out of everything drawn by their texture, so the window, its button and its
    // text do not count.
    std::vector<DrawnQuad> ArrowQuads() const {
        const HTEXTURE texture = engine.GetResourceManager()->GetTexture("TutorialArrow");
        std::vector<DrawnQuad> found;
        for (const DrawnQuad& q : hge.Quads())
            if (q.tex == texture) found.push_back(q);
        return found;
    }

    // A member, because the screens hold its address: gtest destroys the fixture only after
    // TearDown, so the pointer outlasts each test body.
    RecordingOwner owner;
};

TEST_F(HintScreenTest, TheWindowGoesToTheCandidateFarthestFromTheTargets) {
    // The second row shows that (0, 0) is skipped, not measured: counted as a real point, it would
    // pull the window away from (200, 150) to a corner farther from the origin.
    const CentreCase cases[] = {
        {{100, 100}, {0, 0}, {600, 450}},
        {{700, 500}, {0, 0}, {200, 150}},
        // Every corner is as far from the centre: the first one wins.
        {{400, 300}, {0, 0}, {200, 150}},
        // Summed over both targets the four corners tie again.
        {{100, 100}, {700, 500}, {200, 150}},
        {{100, 450}, {100, 150}, {600, 150}},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.target1.x) + "," + std::to_string(c.target1.y) + " " +
                     std::to_string(c.target2.x) + "," + std::to_string(c.target2.y));
        // The fourth row ties with squared distances: (200, 150) gives 12500 + 372500 and (200,
        // 450) gives 132500 + 252500, both 385000. Summing plain distances would break the tie,
        // about 722 against 866, and choose another corner.
        const CHintScreen::Target centre = CHintScreen::ChooseWindowCentre(c.target1, c.target2);
        EXPECT_FLOAT_EQ(centre.x, c.centre.x);
        EXPECT_FLOAT_EQ(centre.y, c.centre.y);
    }
}

TEST_F(HintScreenTest, BuildsTheWindowItsButtonAndItsTextInPlace) {
    CHintScreen* screen = Make({100, 100});
    TessikFramework::CWindowEntity* window = screen->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), screen);
    EXPECT_FLOAT_EQ(window->GetScrX(), 600);
    EXPECT_FLOAT_EQ(window->GetScrY(), 450);
    EXPECT_FLOAT_EQ(window->GetZ(), 0.6f);
    EXPECT_EQ(window->GetSprite(), "Window04");

    TessikFramework::CButtonEntity* ok = screen->GetOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetName(), "OK");
    EXPECT_EQ(ok->GetParent(), window);
    EXPECT_EQ(ok->GetListener(), screen);
    EXPECT_EQ(ok->GetHotKey(), 13);
    EXPECT_FLOAT_EQ(ok->GetZ(), 1.0f);
    const hgeRect& hit = ok->GetHitRect();
    EXPECT_FLOAT_EQ(hit.x2 - hit.x1, 51);
    EXPECT_FLOAT_EQ(hit.y2 - hit.y1, 44);
    // The hit rectangle is in screen coordinates: its middle is 75 below the window's centre at
    // (600, 450). The click in the next test relies on this point.
    EXPECT_FLOAT_EQ((hit.x1 + hit.x2) / 2, 600);
    EXPECT_FLOAT_EQ((hit.y1 + hit.y2) / 2, 525);

    CTextEntity* text = screen->GetTextEntity();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParent(), window);
    EXPECT_FLOAT_EQ(text->GetScrX(), 450);
    EXPECT_FLOAT_EQ(text->GetScrY(), 350);
    EXPECT_FLOAT_EQ(text->GetBorderWidth(), 300);
    EXPECT_FLOAT_EQ(text->GetBorderHeight(), 280);
    // "Default14" is asked for but never registered: the text keeps "Main".
    EXPECT_EQ(FontRegistry::Find("Default14"), nullptr);
    // Asked after Find, so it also shows that a failed lookup leaves no entry behind.
    EXPECT_EQ(FontRegistry::Instance().count("Default14"), 0u);
    EXPECT_EQ(text->GetFont(), FontRegistry::Find("Main"));
    // SetText takes a key of the string table loaded in SetUp, not the text itself.
    screen->SetText("TUT_1");
    EXPECT_EQ(text->GetText(), "Find the key.");

    // A new screen is fully transparent yet not hidden, so a test that examines drawing must raise
    // the opacity first.
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 0.0f);
    EXPECT_FALSE(screen->IsHidden());
}

TEST_F(HintScreenTest, OkTellsTheOwnerOnceAndPutsTheWindowAway) {
    CHintScreen* screen = Make({100, 100});
    ASSERT_EQ(engine.Manager().GetScreenStack().back(), screen);
    hge.Click(600, 525);
    Frames(3);
    EXPECT_EQ(owner.asked, (std::vector<std::string>{"TutorialShown|"}));
    EXPECT_TRUE(screen->IsHidden());
    const std::list<TessikFramework::CEntity*>& stack = engine.Manager().GetScreenStack();
    EXPECT_EQ(std::find(stack.begin(), stack.end(), screen), stack.end());
    // Put away means hidden and off the screen stack; the screen object itself lives on, which
    // lets the test call it again below.
    EXPECT_FALSE(screen->IsDead());

    // Any other button only clicks.
    screen->ButtonPress("Other");
    EXPECT_EQ(owner.asked.size(), 1u);
}

TEST_F(HintScreenTest, TheWindowStopsWhileAnotherScreenHasTheFocus) {
    CHintScreen* screen = Make({100, 100});
    TestSupport::ProbeScreen* above = engine.Add(new TestSupport::ProbeScreen("Dialog", nullptr));
    engine.Manager().PushScreen(above);
    // Checked with no frame in between: the push itself pauses the window.
    EXPECT_TRUE(screen->GetWindow()->IsPaused());
    // Adopted at the end of the first frame, purged in the second.
    above->Destroy();
    Frames(2);
    EXPECT_FALSE(screen->GetWindow()->IsPaused());
}

TEST_F(HintScreenTest, ArrowsPointFromTheWindowToFarTargetsOnly) {
    // Window at (600, 450); the second target lies inside the arrow's start circle.
    CHintScreen* screen = Make({100, 100}, {620, 460});
    screen->SetOpacity(1.0f);
    Frames(1);
    const std::vector<DrawnQuad> quads = ArrowQuads();
    // Both quads belong to the first target, about 610 from the window. The second is only about
    // 22 away, within the start circle of 100, and gets none.
    ASSERT_EQ(quads.size(), 2u);
    float nearest = 1e9f;
    for (const DrawnQuad& q : quads)
        for (const hgeVertex& v : q.v) {
            // Between the window and the target, give or take the arrow's half width.
            EXPECT_GE(v.x, 100 - 20);
            EXPECT_LE(v.x, 600 + 20);
            EXPECT_GE(v.y, 100 - 20);
            EXPECT_LE(v.y, 450 + 20);
            // Nothing inside the start circle.
            EXPECT_GT(std::hypot(v.x - 600, v.y - 450), 100 - 20);
            nearest = std::min(nearest, std::hypot(v.x - 100, v.y - 100));
            EXPECT_EQ(v.col >> 24, 0xFFu);
        }
    // The bounds above would also accept a short arrow near the window; this one requires the
    // arrow to reach its target.
    EXPECT_LT(nearest, 20.0f);

    CHintScreen* none = Make({0, 0});
    // Hidden so that its arrows cannot be mistaken for those of the screen without targets, which
    // is made fully opaque to rule out transparency as the reason for drawing none.
    screen->Hide();
    none->SetOpacity(1.0f);
    Frames(1);
    EXPECT_TRUE(ArrowQuads().empty());
}

}  // namespace
