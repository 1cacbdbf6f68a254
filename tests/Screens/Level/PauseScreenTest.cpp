// The pause overlay on the Null backend over a level: who has the focus while it is open, the
// keys and clicks that end it and what its owner hears of them, the screen opened on top that
// ends it silently, and what it draws while it fades.
#include "Screens/Level/PauseScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/EntityColor.h"
#include "Entities/GUIEntity.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Framework/hgeFontEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/QuestionListener.h"
#include "TaskPanelFixture.h"

using TestSupport::DrawnQuad;

namespace {

class RecordingOwner : public CQuestionListener {
public:
    void OnQuestion(const std::string& question, const std::string& text) override {
        asked.push_back(question + " " + text);
    }
    void OnFlagQuestion(const std::string& question, bool flag) override {
        asked.push_back(question + (flag ? " true" : " false"));
    }
    std::vector<std::string> asked;
};

// A GUI entity of the level that notes the left-button edges it is given.
class ProbeGui : public TessikFramework::CGUIEntity {
public:
    void OnLeftButton(bool down) override { presses.push_back(down); }
    std::vector<bool> presses;
};

class PauseScreenTest : public TaskPanelTest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTest::SetUp());
        engine.UseInterface(hge.hge());
        FontRegistry::Add("Options", Path("fixed.fnt"));
        ASSERT_NE(FontRegistry::Find("Options"), nullptr);
        hge.OnRender([this] { engine.Manager().Render(); });
        level = Open();
        level->SetAllowInput(true);
    }

    void TearDown() override {
        // The fixture shuts the interface down itself.
        engine.UseInterface(nullptr);
        LevelTest::TearDown();
    }

    // The level's own road: the panel's "Pause" button.
    CPauseScreen* PressPause() {
        level->GetPanel()->ButtonPress("Pause");
        return dynamic_cast<CPauseScreen*>(GameManager::GetInstance()->GetCurrentScreen());
    }

    // The plain full-screen quad of the last frame.
    std::vector<DrawnQuad> DimQuads() const {
        std::vector<DrawnQuad> found;
        for (const DrawnQuad& q : hge.Quads())
            if (q.tex == 0 && std::fabs(q.v[2].x - q.v[0].x - 1024) < 0.5f && std::fabs(q.v[2].y - q.v[0].y - 768) < 0.5f)
                found.push_back(q);
        return found;
    }

    // The glyphs of the "Options" font drawn in the last frame, read back from the fixed font's
    // cells (16 to a row, 10 by 20, from code 32).
    std::vector<DrawnQuad> Glyphs() const {
        std::vector<DrawnQuad> found;
        const HTEXTURE texture = FontRegistry::Find("Options")->GetTexture();
        for (const DrawnQuad& q : hge.Quads())
            if (q.tex == texture) found.push_back(q);
        return found;
    }
    std::string DrawnText() const {
        std::string text;
        for (const DrawnQuad& q : Glyphs()) {
            const int column = static_cast<int>(std::lround(q.v[0].tx * 256 / 10));
            const int row = static_cast<int>(std::lround(q.v[0].ty * 128 / 20));
            text += static_cast<char>(32 + row * 16 + column);
        }
        return text;
    }

    LevelScreen* level = nullptr;
};

TEST_F(PauseScreenTest, PauseHoldsTheFocusAndThePlayFieldYieldsUntilThePauseHasFadedOut) {
    PlayField* field = level->GetPlayField();
    TessikFramework::CEntity* below = engine.Manager().GetScreenStack().back();
    // The play field takes a press while nothing lies over it.
    hge.MouseMove(500, 300);
    hge.MouseDown();
    Frames(1);
    ASSERT_TRUE(field->IsLeftDown());
    hge.MouseUp();
    Frames(1);

    CPauseScreen* pause = PressPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetName(), "PauseScreen");
    EXPECT_FLOAT_EQ(pause->GetLayer(), 50000.0f);
    EXPECT_EQ(engine.Manager().GetScreenStack().back(), pause);
    Frames(100);
    EXPECT_FLOAT_EQ(pause->GetOpacity(), 1.0f);
    EXPECT_EQ(engine.Manager().GetScreenStack().back(), pause);

    hge.MouseDown();
    Frames(1);
    EXPECT_FALSE(field->IsLeftDown());
    EXPECT_TRUE(pause->IsFadingOut());
    hge.MouseUp();
    Frames(1);
    // Still there while it fades out: the level waits.
    EXPECT_EQ(engine.Manager().GetScreenStack().back(), pause);
    Frames(60);
    EXPECT_FALSE(Alive(pause));
    EXPECT_EQ(engine.Manager().GetScreenStack().back(), below);
    hge.MouseDown();
    Frames(1);
    EXPECT_TRUE(field->IsLeftDown());
    hge.MouseUp();
    Frames(1);
}

TEST_F(PauseScreenTest, AClickAnywhereEndsThePauseAndTheLevelsGuiGetsNothing) {
    ProbeGui* probe = new ProbeGui();
    probe->AttachTo(level);
    // Above everything else of the level.
    probe->SetLayer(2);
    probe->SetZ(500);
    probe->SetHitRect(250, 250, 100, 100);
    engine.Add(probe);
    Frames(1);
    hge.Click(300, 300);
    Frames(3);
    ASSERT_EQ(probe->presses, (std::vector<bool>{true, false}));
    probe->presses.clear();

    CPauseScreen* pause = PressPause();
    ASSERT_NE(pause, nullptr);
    Frames(100);
    hge.Click(300, 300);
    Frames(3);
    EXPECT_TRUE(probe->presses.empty());
    EXPECT_TRUE(pause->IsDestroyAfterFadeOut());
    Frames(60);
    EXPECT_FALSE(Alive(pause));
    EXPECT_TRUE(probe->presses.empty());
}

TEST_F(PauseScreenTest, EveryKeyTellsTheOwnerFromTheFirstFrameToTheEndOfTheFadeOut) {
    RecordingOwner owner;
    CPauseScreen* pause = new CPauseScreen(&owner);
    pause->SetLayer(50000);
    // Adopted by the entity manager at the end of this frame, as when the level opens it.
    Frames(1);
    EXPECT_FLOAT_EQ(pause->GetOpacity(), 0.0f);
    // Its very first update, while it is still all but invisible.
    hge.Key(HGEK_A);
    Frames(1);
    EXPECT_EQ(owner.asked, (std::vector<std::string>{"SetPaused false"}));
    EXPECT_LT(pause->GetOpacity(), 0.05f);
    EXPECT_TRUE(pause->IsFadingOut());
    EXPECT_FALSE(pause->IsInputBlocked());

    hge.Key(HGEK_B);
    Frames(2);
    EXPECT_EQ(owner.asked, (std::vector<std::string>{"SetPaused false", "SetPaused false"}));
    Frames(60);
    EXPECT_FALSE(Alive(pause));
    hge.Key(HGEK_C);
    Frames(2);
    EXPECT_EQ(owner.asked.size(), 2u);
}

TEST_F(PauseScreenTest, AScreenOpenedOnTopEndsThePauseWithoutAQuestion) {
    RecordingOwner owner;
    CPauseScreen* pause = new CPauseScreen(&owner);
    Frames(100);
    TestSupport::ProbeScreen* above = engine.Add(new TestSupport::ProbeScreen("Dialog", nullptr));
    engine.Manager().PushScreen(above);
    EXPECT_TRUE(pause->IsInputBlocked());
    EXPECT_TRUE(pause->IsDestroyAfterFadeOut());
    hge.Key(HGEK_A);
    Frames(2);
    EXPECT_TRUE(owner.asked.empty());
    Frames(60);
    EXPECT_FALSE(Alive(pause));
    above->Destroy();
    Frames(1);
}

TEST_F(PauseScreenTest, TheDimLayerAndTheRedTextFadeWithTheScreen) {
    CPauseScreen* pause = PressPause();
    ASSERT_NE(pause, nullptr);
    for (int frames : {1, 20, 30, 100}) {
        Frames(frames);
        const float opacity = pause->GetScrOpacity();
        SCOPED_TRACE(opacity);
        const std::vector<DrawnQuad> dim = DimQuads();
        ASSERT_EQ(dim.size(), 1u);
        EXPECT_EQ(dim[0].v[0].col, FadeColor(0x99000000, opacity));
        EXPECT_FLOAT_EQ(dim[0].v[0].x, 0.0f);
        EXPECT_FLOAT_EQ(dim[0].v[0].y, 0.0f);
        const std::vector<DrawnQuad> glyphs = Glyphs();
        ASSERT_FALSE(glyphs.empty());
        for (const DrawnQuad& glyph : glyphs) EXPECT_EQ(glyph.v[0].col, FadeColor(0xFFFF0000, opacity));
    }
    EXPECT_FLOAT_EQ(pause->GetScrOpacity(), 1.0f);
    EXPECT_EQ(FadeColor(0x99000000, 1.0f), 0x99000000u);
}

// The font is shared, and a text entity made with it takes the font's colour as its own.
TEST_F(PauseScreenTest, TheFontKeepsItsOwnColourThroughThePauseAndItsFadeOut) {
    hgeFontEx* font = FontRegistry::Find("Options");
    font->SetColor(0xFFFFFFFF);
    CPauseScreen* pause = PressPause();
    ASSERT_NE(pause, nullptr);
    Frames(10);
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    hge.Key(HGEK_SPACE);
    Frames(100);
    EXPECT_FALSE(Alive(pause));
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
}

TEST_F(PauseScreenTest, TheTextIsTheStringTablesPauseOrItsPlaceholder) {
    PressPause();
    Frames(1);
    EXPECT_EQ(DrawnText(), "$ NO STRING $PAUSE");
    const std::vector<DrawnQuad> glyphs = Glyphs();
    ASSERT_FALSE(glyphs.empty());
    // Centred on x 512.
    EXPECT_NEAR((glyphs.front().v[0].x + glyphs.back().v[1].x) / 2, 512.0f, 10.0f);

    Write("pause.txt", "[HGESTRINGTABLE]\nPAUSE=\"Pause\"\n");
    StringManager::Instance()->LoadTable(Path("pause.txt").c_str());
    Frames(1);
    EXPECT_EQ(DrawnText(), "Pause");
}

TEST_F(PauseScreenTest, WithoutTheOptionsFontOnlyTheDimLayerIsDrawn) {
    hgeFontEx* options = FontRegistry::Find("Options");
    FontRegistry::Instance().erase("Options");
    delete options;
    CPauseScreen* pause = PressPause();
    ASSERT_NE(pause, nullptr);
    Frames(10);
    EXPECT_EQ(DimQuads().size(), 1u);
}

}  // namespace
