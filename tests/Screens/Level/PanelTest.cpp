// The panel of a real level, built from a small panel.lua: its objects, the cigar burning down
// through its clip rectangle with the smolder at its end, the end of the hint time, the buttons,
// the silhouette fitted into 60 pixels, the held tool failing when the panel takes the focus,
// and panel scripts that make none of the objects or destroy them.
#include "Screens/Level/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Entities/AnimExEntity.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/EntityManager.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Script/ScriptCall.h"
#include "Support/EntityProbe.h"
#include "TaskPanelFixture.h"

using TessikFramework::CEntity;

namespace {

struct Clip {
    int x, y, width, height;
};

class PanelTest : public TaskPanelTest::LevelTest {
protected:
    CPanel* OpenPanel() {
        level = Open();
        return level->GetPanel();
    }

    Clip CigarClip(CPanel* panel) {
        Clip clip{};
        panel->GetCigar()->GetClipRect(&clip.x, &clip.y, &clip.width, &clip.height);
        return clip;
    }

    bool Adopted(const CEntity* entity) const {
        const std::vector<CEntity*>& all = engine.Manager().GetEntities();
        return std::find(all.begin(), all.end(), entity) != all.end();
    }

    LevelScreen* level = nullptr;
};

TEST_F(PanelTest, TheScriptMakesThePanelsObjects) {
    CPanel* panel = OpenPanel();
    EXPECT_EQ(Journal(), "load");
    ASSERT_NE(panel->GetBackground(), nullptr);
    EXPECT_EQ(panel->GetBackground()->GetName(), "PanelBackground");
    ASSERT_NE(panel->GetSmolder(), nullptr);
    EXPECT_EQ(panel->GetSmolder()->GetName(), "smolder");
    ASSERT_NE(panel->GetAshes(), nullptr);
    EXPECT_EQ(panel->GetAshes()->GetName(), "ashes");
    EXPECT_EQ(panel->GetLevelScreen(), level);
    EXPECT_FALSE(panel->IsInputAllowed());

    SpriteExEntity* cigar = panel->GetCigar();
    EXPECT_EQ(cigar->GetParent(), panel);
    EXPECT_FLOAT_EQ(cigar->GetScrX(), 113);
    EXPECT_FLOAT_EQ(cigar->GetScrY(), 591);
    EXPECT_FLOAT_EQ(cigar->GetZ(), 105);
    EXPECT_FALSE(cigar->IsVisible());
    ASSERT_NE(cigar->GetSprite(), nullptr);
    EXPECT_TRUE(cigar->OwnsSprite());
    EXPECT_FLOAT_EQ(cigar->GetSprite()->GetWidth(), 100);
    EXPECT_TRUE(Adopted(cigar));

    CAnimExEntity* silhouette = panel->GetSilhouette();
    EXPECT_EQ(silhouette->GetParent(), panel);
    EXPECT_FLOAT_EQ(silhouette->GetX(), 75);
    EXPECT_FLOAT_EQ(silhouette->GetY(), 665);
    EXPECT_FLOAT_EQ(silhouette->GetZ(), 100);
    EXPECT_EQ(silhouette->GetAnimation(), nullptr);
}

// The cigar is 100 wide with its hot spot at (50, 10), placed at (113, 591): its left end is 63.
TEST_F(PanelTest, TheCigarBurnsAQuarterOfItsLengthInSixtySeconds) {
    CPanel* panel = OpenPanel();
    struct Case {
        float delay, dt;
        int width;
        float smolderX;
    };
    const Case cases[] = {
        {60.5f, 0.5f, 88, 63 + 88 - 12},  // at 60 s: w - 12
        {30.5f, 0.5f, 75, 126.5f},  // the clip is cut to whole pixels, the smolder is not
        {60.0f, 60.0f, 63, 63 + 63 - 12},  // used up on this frame: 0.75 w - 12
        {120.0f, 0.0f, 113, 63 + 113 - 12},  // wider than the whole sprite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        panel->SetHintDelay(c.delay);
        panel->Update(c.dt);
        const Clip clip = CigarClip(panel);
        EXPECT_EQ(clip.x, 63);
        EXPECT_EQ(clip.y, 581);
        EXPECT_EQ(clip.width, c.width);
        EXPECT_EQ(clip.height, 20);
        EXPECT_FLOAT_EQ(panel->GetSmolder()->GetScrX(), c.smolderX);
        EXPECT_FLOAT_EQ(panel->GetSmolder()->GetScrY(), 591);
    }
    // A delay far too long for any width still gives one.
    panel->SetHintDelay(1e30f);
    panel->Update(0.1f);
    EXPECT_EQ(CigarClip(panel).width, 1000000000);
    // The cigar is not shown: the end of the delay ends nothing.
    panel->SetHintDelay(0);
    panel->Update(0.1f);
    EXPECT_EQ(Journal(), "load");
}

TEST_F(PanelTest, TheHintTimeEndsOnceWhenTheDelayIsUsedUpWhileTheCigarShows) {
    CPanel* panel = OpenPanel();
    Journal();
    panel->SetCigarFiring();
    EXPECT_TRUE(panel->GetCigar()->IsVisible());
    EXPECT_TRUE(panel->GetAshes()->IsVisible());
    EXPECT_TRUE(panel->GetSmolder()->IsVisible());

    panel->SetHintDelay(30);
    panel->Update(0.1f);
    panel->Update(0.1f);
    EXPECT_EQ(Journal(), "");
    panel->SetHintDelay(0);
    panel->Update(0.1f);
    EXPECT_EQ(Journal(), "ended");
    EXPECT_FALSE(panel->GetCigar()->IsVisible());
    EXPECT_FALSE(panel->GetAshes()->IsVisible());
    EXPECT_FALSE(panel->GetSmolder()->IsVisible());
    panel->Update(0.1f);
    panel->Update(0.1f);
    EXPECT_EQ(Journal(), "");

    // A delay run below zero is set back to 0 on the next frame.
    panel->SetCigarFiring();
    panel->SetHintDelay(0.05f);
    panel->Update(0.1f);
    EXPECT_LT(panel->GetHintDelay(), 0);
    EXPECT_EQ(Journal(), "");
    panel->Update(0.1f);
    EXPECT_EQ(Journal(), "ended");
    EXPECT_FLOAT_EQ(panel->GetHintDelay(), 0);
}

TEST_F(PanelTest, ButtonsGoToTheScriptsExceptPauseAndAHintThatIsNotGiven) {
    CPanel* panel = OpenPanel();
    Journal();
    panel->ButtonPress("Pause");
    EXPECT_EQ(Journal(), "");
    // Nothing to hint yet: no cigar, no callbacks.
    panel->ButtonPress("Hint");
    EXPECT_EQ(Journal(), "");
    EXPECT_FALSE(panel->GetCigar()->IsVisible());
    panel->ButtonPress("Music");
    panel->ButtonMouseEnter("Hint");
    panel->ButtonMouseLeave("Hint");
    panel->ButtonRelease("Hint");
    EXPECT_EQ(Journal(), "press Music; enter Hint; leave Hint");
}

TEST_F(PanelTest, TheSilhouetteFitsIntoSixtyPixels) {
    CPanel* panel = OpenPanel();
    CAnimExEntity* silhouette = panel->GetSilhouette();
    struct Case {
        float width, height, scale;
    };
    const Case cases[] = {{120, 90, 0.5f}, {40, 30, 1.0f}, {30, 240, 0.25f}, {60, 60, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        hgeAnimation animation(0, 1, 1, 0, 0, c.width, c.height);
        animation.SetBlendMode(BLEND_COLORADD);
        panel->ShowSilhouette(&animation);
        EXPECT_EQ(silhouette->GetAnimation(), &animation);
        EXPECT_FALSE(silhouette->OwnsAnimation());
        EXPECT_EQ(animation.GetBlendMode(), BLEND_DEFAULT);
        EXPECT_EQ(silhouette->GetColor(), 0x77000000u);
        EXPECT_FLOAT_EQ(silhouette->GetScaleX(), c.scale);
        EXPECT_FLOAT_EQ(silhouette->GetScaleY(), c.scale);
        EXPECT_FALSE(silhouette->IsHidden());
        panel->HideSilhouette();
        EXPECT_TRUE(silhouette->IsHidden());
        EXPECT_FLOAT_EQ(silhouette->GetScaleX(), 1);
        EXPECT_FLOAT_EQ(silhouette->GetScaleY(), 1);
        silhouette->SetAnimation(nullptr);
    }
}

TEST_F(PanelTest, TheSilhouetteIsOwnedByTheEntityManagerButNeverUpdated) {
    CPanel* panel = OpenPanel();
    CAnimExEntity* silhouette = panel->GetSilhouette();
    EXPECT_TRUE(Adopted(silhouette));

    // The animation belongs to a scene object, which advances it itself.
    hgeAnimation animation(0, 4, 10, 0, 0, 20, 20);
    animation.Play();
    panel->ShowSilhouette(&animation);
    for (int i = 0; i < 5; ++i) engine.Frame(0.25f);
    EXPECT_EQ(animation.GetFrame(), 0);
    panel->HideSilhouette();

    // It goes with the panel.
    level->Destroy();
    engine.Frame(0);
    engine.Frame(0);
    // Nothing of the level is left (asked of the lists, not of the freed addresses).
    EXPECT_EQ(TestSupport::CountListed(engine.Manager()), 0);
}

// The silhouette borrows the scene object's animation; the object goes on drawing in its own
// colour, also after its line was hovered and left.
TEST_F(PanelTest, TheSceneObjectKeepsItsColourWhileItsSilhouetteIsShown) {
    Write("Scene.lua",
          "function OnScenePreLoad(field)\n"
          "  field:CreateObject('Book', CreateAnimationByTextureName('dot.png'), 300, 300, 1, 0, 1, 1)\n"
          "end\n");
    CPanel* panel = OpenPanel();
    CGameObject* book = level->GetPlayField()->GetObject("Book");
    ASSERT_NE(book, nullptr);
    hgeAnimation* animation = book->GetAnimationPtr();
    ASSERT_NE(animation, nullptr);
    const DWORD own = animation->GetColor(0);
    CAnimExEntity* silhouette = panel->GetSilhouette();

    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden again");
        if (shown)
            panel->ShowSilhouette(animation);
        else
            panel->HideSilhouette();
        hge.ClearRecords();
        hge.DrawScene([&] {
            if (shown) silhouette->Render();
            book->Render();
        });
        const std::vector<TestSupport::DrawnQuad> quads = hge.Quads();
        ASSERT_EQ(quads.size(), shown ? 2u : 1u);
        if (shown) {
            for (const hgeVertex& v : quads[0].v) EXPECT_EQ(v.col, 0x77000000u);
        }
        for (const hgeVertex& v : quads.back().v) EXPECT_EQ(v.col, own);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(animation->GetColor(i), own);
    }
}

TEST_F(PanelTest, LosingTheFocusFailsTheHeldToolBeforeItIsDropped) {
    Write("Scene.lua",
          "function OnScenePreLoad(field)\n"
          "  field:CreateObject('Hammer', CreateAnimationByTextureName('dot.png'), 300, 300, 1, 0, 1, 1)\n"
          "end\n");
    CPanel* panel = OpenPanel();
    PlayField* field = level->GetPlayField();
    Journal();
    panel->LoseFocus();  // no tool: nothing
    EXPECT_EQ(Journal(), "");

    field->SetTool(field->GetObject("Hammer"));
    ASSERT_NE(field->GetTool(), nullptr);
    panel->LoseFocus();
    EXPECT_EQ(Journal(), "fail Hammer held Hammer");
    EXPECT_EQ(field->GetTool(), nullptr);
}

TEST_F(PanelTest, GainingTheFocusAllowsInputAndRunsTheSceneScriptAgain) {
    Write("Scene.lua", "runs = (runs or 0) + 1\nfunction OnScenePreLoad(field) end\n");
    host->DoString("runs = 0");
    CPanel* panel = OpenPanel();
    EXPECT_EQ(Eval("runs"), "1");
    panel->GainFocus();
    EXPECT_TRUE(panel->IsInputAllowed());
    EXPECT_EQ(Eval("runs"), "2");
    // The panel's own focused flag is the focus stack's.
    EXPECT_TRUE(panel->IsFocused());
}

TEST_F(PanelTest, APanelScriptWithoutObjectsOrThatDestroysThemIsSurvived) {
    Write("data/Lua/Screens/panel.lua", "function PanelOnSceneLoad(panel) end\n");
    CPanel* panel = OpenPanel();
    EXPECT_EQ(panel->GetBackground(), nullptr);
    EXPECT_EQ(panel->GetSmolder(), nullptr);
    EXPECT_EQ(panel->GetAshes(), nullptr);
    EXPECT_EQ(panel->GetCigar()->GetSprite(), nullptr);
    panel->SetCigarFiring();
    panel->SetHintDelay(1);
    panel->Update(2);
    panel->Update(0.1f);
    EXPECT_FALSE(panel->GetCigar()->IsVisible());
    level->Destroy();
    engine.Frame(0);

    // Objects the script destroys on its own are no longer the panel's.
    Write("data/Lua/Screens/panel.lua", TaskPanelTest::kPanelScript);
    panel = OpenPanel();
    host->DoString("function HintTimeEnded() end");
    panel->GetSmolder()->Destroy();
    panel->GetAshes()->Destroy();
    engine.Frame(0);
    panel->SetCigarFiring();
    panel->SetHintDelay(1);
    panel->Update(0.5f);
    panel->Update(1);
    panel->Update(0.1f);
    EXPECT_FALSE(panel->GetCigar()->IsVisible());
}

TEST_F(PanelTest, ThePanelWidthIsThatOfThePanelSprite) {
    CPanel* panel = OpenPanel();
    EXPECT_FLOAT_EQ(panel->GetPanelWidth(), 0);  // no such sprite
    Write("panel.res", "Texture PanelImage { filename = dot.png }\nSprite Panel { texture = PanelImage rect = 0,0,128,8 }\n");
    engine.UseResources(Path("panel.res"));
    EXPECT_FLOAT_EQ(panel->GetPanelWidth(), 128);
}

TEST_F(PanelTest, ScriptsReachThePanelsMembers) {
    CPanel* panel = OpenPanel();
    host->SetGlobal("thePanel", panel);
    host->DoString("thePanel:SetHintDelay(12.5) thePanel:SetCigarFiring()");
    EXPECT_FLOAT_EQ(panel->GetHintDelay(), 12.5f);
    EXPECT_TRUE(panel->GetCigar()->IsVisible());
    EXPECT_EQ(Eval("thePanel:GetHintDelay()"), "12.5");
    EXPECT_TRUE(ErrorRows().empty());
    host->DoString("thePanel = nil");
}

// The game's own panel.lua over the game's resource script, run from the game's folder.
TEST_F(PanelTest, TheSamplePanelScriptMakesEveryObjectAndBothButtons) {
    std::filesystem::current_path(SKELLAN_SOURCE_DIR);
    engine.UseResources("data/Resource/main.res");
    level = Open(Path("Scene.lua"));
    CPanel* panel = level->GetPanel();
    for (const char* name : {"PanelBackground", "CigarUp", "smolder", "ashes", "CigarBoxUp"}) {
        CGameObject* object = panel->FindRegisteredObject(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetAnimationPtr(), nullptr) << name;
    }
    EXPECT_EQ(panel->GetCigar()->GetSprite()->GetWidth(), 100);
    EXPECT_FALSE(panel->GetSmolder()->IsVisible());
    EXPECT_FALSE(panel->GetAshes()->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetPanelWidth(), 128);

    std::vector<std::string> buttons;
    for (CEntity* child : panel->GetChildren())
        if (auto* button = dynamic_cast<CButtonExEntity*>(child)) buttons.push_back(button->GetName());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Hint", "Pause"}));

    // A given hint starts the countdown.
    host->DoString("PanelOnCigarClicked()");
    EXPECT_FLOAT_EQ(panel->GetHintDelay(), 60);
    host->DoString("PanelButtonPress('Music') PanelButtonEnter('Hint') PanelButtonLeave('Hint') HintTimeEnded()");
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
}

}  // namespace
