// What the program does with a partner that a script ended first, on the Null backend with
// frames run until the entity manager has deleted it: a level whose play field, panel or task
// list died (destroyed, or moved out of the level's tree and destroyed with the new parent),
// parts and a pause screen that outlive their level, buttons and text lines that outlive their
// listener, and the silhouette, a button and a credits text that borrowed the animation of a
// scene object that was deleted. In each case the survivor goes on without the partner; the
// script never touches the destroyed value again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimExEntity.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Screens/Common/CreditsText.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PauseScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/TaskList.h"
#include "Script/TrackedHolder.h"
#include "TaskPanelFixture.h"

using TessikFramework::CEntity;

namespace {

// Two task objects, and the level's callbacks noted in "calls".
const char* const kScene =
    "local function note(s) calls[#calls + 1] = s end\n"
    "function OnScenePreLoad(field)\n"
    "  field:CreateObject('Coin1', CreateAnimationByTextureName('dot.png'), 300, 300, 1, 0, 1, 1)\n"
    "  field:CreateObject('Key1', CreateAnimationByTextureName('dot.png'), 400, 300, 1, 0, 1, 1)\n"
    "end\n"
    "function DefaultOnScreenShown() note('shown') end\n"
    "function DefaultOnObjectWillBeFound(o) note('will ' .. o:GetName()) end\n"
    "function OnObjectWasFound(o) note('was ' .. o:GetName()) end\n"
    "function OnAllItemsFound() note('all') end\n"
    "function OnButtonPress(b) note('level press ' .. b) end\n"
    "function DefaultOnSceneFree() end\n"
    "function OnMouseMove() end function OnUpdate() end function DefaultOnObjectMouseEnter() end\n"
    "function OnObjectMouseEnter() end function OnObjectMouseLeave() end\n"
    "function GetFindableObjects() end function GetAdditionalHintObjects() end\n";

// A root entity of the script's own, out of every screen's tree.
const char* const kRoot = "o = CreateAutoRegisterEntity() o:Detach() ";

class LevelPartsLifeTest : public TaskPanelTest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTest::SetUp());
        engine.UseInterface(hge.hge());
        hge.OnRender([this] { engine.Manager().Render(); });
        Write("Scene.lua", kScene);
    }

    void TearDown() override {
        host->DoString("level = nil o = nil pf = nil b = nil t = nil line = nil");
        engine.UseInterface(nullptr);
        LevelTest::TearDown();
    }

    // A level with a task for each object and its list filled, fading in from 0.2 or not shown
    // yet; "level" to the scripts.
    LevelScreen* OpenLevel(bool fadeIn = true) {
        LevelScreen* level = Open();
        level->AddTask(Task("COIN", "", {"Coin1"}));
        level->AddTask(Task("KEY", "", {"Key1"}));
        level->GetTaskList()->FillTaskList();
        if (fadeIn) {
            level->SetOpacity(0.2f);
            level->ScreenShow();
        }
        engine.Frame(0);
        host->SetGlobal("level", level);
        Journal();
        return level;
    }

    // The script's step, then two frames: the purge has deleted what it destroyed.
    void RunAndPurge(const std::string& script) {
        host->DoString(script);
        ASSERT_TRUE(ErrorRows().empty()) << script << ::testing::PrintToString(ErrorRows());
        Frames(2);
    }

    // The script's global of that class.
    template <class T>
    T* Global(const char* name) {
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }

    // The level and whatever the script left about go.
    void CloseAll() {
        for (CEntity* entity : engine.Manager().GetEntities())
            if (!entity->GetParent()) entity->Destroy();
        Frames(2);
        Journal();
    }
};

typedef std::vector<std::string> Routes;

// One thing the program does with the level after the script's route; each on a level of its
// own, so that each is seen on its own.
struct Step {
    const char* name;
    bool fadeIn;
    std::function<void(LevelScreen*)> run;
};

TEST_F(LevelPartsLifeTest, APlayFieldThatDiedFirstIsLeftOutOfTheLevelsSteps) {
    const Routes routes = {"play_field:Destroy()", std::string(kRoot) + "play_field:AttachTo(o) o:Destroy()"};
    const Step steps[] = {
        {"the end of the fade-in switches the panel's input on", true,
         [this](LevelScreen* level) {
             Frames(60);
             EXPECT_EQ(Journal(), "shown");
             EXPECT_TRUE(level->GetPanel()->IsInputAllowed());
         }},
        {"a hovered task line shows no silhouette", false,
         [this](LevelScreen* level) {
             level->GetTaskList()->GetLine("COIN")->OnMouseOver(true);
             EXPECT_EQ(Journal(), "");
         }},
        {"a pause takes the panel's focus and gives it back", false,
         [this](LevelScreen* level) {
             level->GetPanel()->ButtonPress("Pause");
             Frames(60);
             hge.Key(HGEK_P);
             Frames(60);
             EXPECT_EQ(engine.Manager().GetScreenStack().back(), level->GetPanel());
         }},
        {"the level's destruction", false,
         [this](LevelScreen* level) {
             level->ScreenDestroy();
             Frames(60);
         }},
    };
    for (const std::string& route : routes) {
        for (const Step& step : steps) {
            SCOPED_TRACE(route + ", then " + step.name);
            LevelScreen* level = OpenLevel(step.fadeIn);
            ASSERT_NO_FATAL_FAILURE(RunAndPurge(route));
            EXPECT_EQ(level->GetPlayField(), nullptr);
            step.run(level);
            EXPECT_TRUE(ErrorRows().empty());
            CloseAll();
        }
    }
}

TEST_F(LevelPartsLifeTest, APanelOrTaskListThatDiedFirstLetsFindsArriveOnTheLevelsTimer) {
    const Routes routes = {"level:GetPanel():Destroy()", std::string(kRoot) + "level:GetPanel():AttachTo(o) o:Destroy()",
                           std::string(kRoot) + "level:GetTaskList():AttachTo(o) o:Destroy()"};
    const Step steps[] = {
        {"the end of the fade-in", true,
         [this](LevelScreen*) {
             Frames(60);
             EXPECT_EQ(Journal(), "shown");
         }},
        {"two finds", false,
         [this](LevelScreen* level) {
             // Without a line they fly to (0, 0), and they still arrive.
             host->DoString("play_field:OnObjectFound(play_field:GetObject('Coin1'))");
             host->DoString("play_field:OnObjectFound(play_field:GetObject('Key1'))");
             EXPECT_EQ(Journal(), "will Coin1; will Key1");
             Frames(250);
             EXPECT_EQ(Journal(), "was Coin1; was Key1; all");
             EXPECT_EQ(level->GetFlyingCount(), 0);
         }},
    };
    for (const std::string& route : routes) {
        for (const Step& step : steps) {
            SCOPED_TRACE(route + ", then " + step.name);
            LevelScreen* level = OpenLevel(step.fadeIn);
            ASSERT_NO_FATAL_FAILURE(RunAndPurge(route));
            EXPECT_EQ(level->GetTaskList(), nullptr);
            EXPECT_EQ(level->GetPanel() == nullptr, route.find("GetPanel") != std::string::npos);
            step.run(level);
            EXPECT_TRUE(ErrorRows().empty());
            CloseAll();
        }
    }
}

TEST_F(LevelPartsLifeTest, PartsThatOutliveTheirLevelNoLongerCallIt) {
    LevelScreen* level = OpenLevel();
    Frames(60);
    CPanel* panel = level->GetPanel();
    TaskList* list = level->GetTaskList();
    CTextEntity* line = list->GetLine("COIN");
    // A find in flight, the panel (with its task list) moved out, a play field of the script's
    // own for the level; then the level goes.
    host->DoString("play_field:OnObjectFound(play_field:GetObject('Coin1'))");
    ASSERT_NO_FATAL_FAILURE(
        RunAndPurge(std::string(kRoot) + "level:GetPanel():AttachTo(o) pf = PlayField(level) level:Destroy()"));
    ASSERT_TRUE(Alive(panel));
    Journal();

    EXPECT_EQ(Eval("pf:GetLevelScreen() == nil"), "true");
    EXPECT_EQ(panel->GetLevelScreen(), nullptr);
    // The flight's arrival on the panel's timer finds no level.
    Frames(250);
    // Hover, the panel's buttons, and its focus lost to a new screen and gained back.
    line->OnMouseOver(true);
    line->OnMouseOver(false);
    panel->ButtonPress("Pause");
    panel->ButtonPress("Hint");
    CScreenEx* above = new CScreenEx("Above");
    Frames(1);
    above->Destroy();
    Frames(2);
    EXPECT_EQ(engine.Manager().GetScreenStack().back(), panel);
    // Without a level there is no play field to hint: nobody heard of anything.
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(LevelPartsLifeTest, APauseWhoseLevelWentEndsWithoutTellingIt) {
    LevelScreen* level = OpenLevel();
    Frames(60);
    level->GetPanel()->ButtonPress("Pause");
    auto* pause = dynamic_cast<CPauseScreen*>(GameManager::GetInstance()->GetCurrentScreen());
    ASSERT_NE(pause, nullptr);
    ASSERT_NO_FATAL_FAILURE(RunAndPurge("level:Destroy()"));
    ASSERT_TRUE(Alive(pause));
    hge.Key(HGEK_P);
    Frames(1);
    EXPECT_TRUE(pause->IsFadingOut());
    Frames(60);
    EXPECT_FALSE(Alive(pause));
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(LevelPartsLifeTest, ButtonsAndLinesThatOutliveTheirListenerTellNobody) {
    // Never attached to its listener, or attached elsewhere.
    const Routes routes = {"", "b:AttachTo(o)"};
    for (const std::string& route : routes) {
        SCOPED_TRACE(route.empty() ? "never attached" : route);
        CScreenEx* listener = new CScreenEx("Listener");
        engine.Frame(0);
        luabind::globals(L)["s"] = listener;
        ASSERT_NO_FATAL_FAILURE(RunAndPurge(std::string(kRoot) +
                                            "b = CreateButton(nil, nil, nil, 'B', s) b:SetRect(0, 0, 50, 50) "
                                            "b:SetXY(10, 10) b:SetHotKey(65) "
                                            "line = CTextEntity('Line', s) " +
                                            route + " s:Destroy() s = nil"));
        CButtonExEntity* button = Global<CButtonExEntity>("b");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetListener(), nullptr);

        // Hover, a click and the hot key.
        hge.MouseMove(30, 30);
        Frames(2);
        hge.MouseDown();
        Frames(1);
        hge.MouseUp();
        Frames(1);
        hge.Key(HGEK_A);
        Frames(2);
        EXPECT_FALSE(button->IsOver());
        EXPECT_FALSE(button->IsDown());
        // The text line's hover.
        CTextEntity* line = Global<CTextEntity>("line");
        ASSERT_NE(line, nullptr);
        line->OnMouseOver(true);
        host->DoString("b = nil line = nil collectgarbage()");
        EXPECT_TRUE(ErrorRows().empty());
        CloseAll();
    }
}

TEST_F(LevelPartsLifeTest, ASilhouetteOfAnObjectThatWasDeletedIsNoLongerDrawn) {
    // Deleted by the scene script while its line is hovered, or found while the script refills
    // the list, which leaves the line hovered until the object has gone.
    const Routes routes = {"play_field:DeleteObject('Coin1')",
                           "play_field:OnObjectFound(play_field:GetObject('Coin1')) level:GetTaskList():FillTaskList()"};
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        LevelScreen* level = OpenLevel();
        Frames(60);
        Journal();
        CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
        level->GetTaskList()->GetLine("COIN")->OnMouseOver(true);
        ASSERT_EQ(Journal(), "can");
        ASSERT_NE(silhouette->GetAnimation(), nullptr);
        Frames(2);
        const size_t drawn = hge.Quads().size();

        host->DoString(route);
        Frames(250);
        EXPECT_EQ(silhouette->GetAnimation(), nullptr);
        // Neither the silhouette nor the object is drawn any more.
        EXPECT_EQ(hge.Quads().size(), drawn - 2);
        EXPECT_TRUE(ErrorRows().empty());
        CloseAll();
    }
}

TEST_F(LevelPartsLifeTest, AButtonAndACreditsTextDrawNothingOfADeletedObjectsAnimation) {
    WriteBytes("logo.png", TestSupport::EncodePng(8, 8, TestSupport::SolidImage(8, 8, 0xFFFFFFFF)));
    OpenLevel();
    Frames(60);
    host->DoString(
        "local a = play_field:CreateObject('Logo', CreateAnimationByTextureName('logo.png'), 600, 300, 1, 0, 1, 1)"
        ":GetAnimation()\n"
        "b = CreateButton(a, a, a, 'B', level) b:SetXY(60, 60)\n"
        "t = CreateCreditsText(a) t:SetClippingEnabled(false)\n");
    ASSERT_TRUE(ErrorRows().empty());
    CButtonExEntity* button = Global<CButtonExEntity>("b");
    CCreditsText* credits = Global<CCreditsText>("t");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(button->GetUpSprite(), nullptr);
    const HTEXTURE texture = button->GetUpSprite()->GetTexture();
    hge.MouseMove(60, 60);
    Frames(2);
    const auto Drawn = [this, texture] {
        int count = 0;
        for (const TestSupport::DrawnQuad& quad : hge.Quads()) count += quad.tex == texture;
        return count;
    };
    // The object, the button and the credits' logo.
    EXPECT_EQ(Drawn(), 3);
    ASSERT_NE(button->GetCurrentSprite(), nullptr);

    host->DoString("play_field:DeleteObject('Logo')");
    // Drawn and hit-tested again while the mouse rests on the button.
    Frames(3);
    EXPECT_EQ(button->GetUpSprite(), nullptr);
    EXPECT_EQ(button->GetCurrentSprite(), nullptr);
    EXPECT_EQ(credits->GetLogoMini(), nullptr);
    EXPECT_TRUE(ErrorRows().empty());
}

}  // namespace
