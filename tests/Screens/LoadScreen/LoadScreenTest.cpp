// The loading screen on the Null backend: the bar counted in updates, the menu precache once at
// its step, the prompt only once the bar is full, the first key after it opening the menu or
// the intro as the script answers, the menu music, the exit confirmation armed, what it draws,
// and its description file present, missing or broken.
#include "Screens/LoadScreen/LoadScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimationEffector.h"
#include "Entities/TextEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Support/EntityFixtures.h"
#include "Support/EntityProbe.h"
#include "Support/GameScriptTest.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TestSupport::DrawnQuad;

namespace {

const char* const kCallbacks[] = {"PrecacheMenuResources", "IsIntroMustBeShown", "OnSceneLoad", "OnUpdate",
                                   "OnMouseMove", "OnGainFocus", "OnLostFocus", "OnScreenShown"};

// The engine of the entity tests with an audio manager the test owns.
class LoadTestEngine : public TestSupport::ResourceTestEngine {
public:
    using ResourceTestEngine::ResourceTestEngine;
    ~LoadTestEngine() override { m_audioManager = nullptr; }
    void SetAudio(AudioManager* audio) { m_audioManager = audio; }
};

class LoadScreenTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        ResetGlobals("calls = {} precached = 0", kCallbacks);
        // The console the first script error makes asks for its commands.
        host->DoString("function PrecacheMenuResources() precached = precached + 1 end "
                       "function RegisterConsoleCommands() end");
        // The screens that follow note which one opened; their callbacks do nothing.
        const std::string quiet =
            "function OnSceneLoad() end function OnUpdate() end function OnMouseMove() end "
            "function OnGainFocus() end function OnLostFocus() end function OnScreenShown() end\n";
        Write("data/Lua/Screens/Menu.lua", quiet + "table.insert(calls, 'menu')\n");
        Write("data/Lua/Screens/Intro.lua", quiet + "table.insert(calls, 'intro')\n");
        hge.WriteFile("white.png", TestSupport::EncodePng(64, 48, TestSupport::SolidImage(64, 48, 0xFFFFFFFF)));
        const std::string resources = "Texture LoadTex { filename = " + hge.Path("white.png") + " }\n"
                                      "Sprite LoadBackground { texture = LoadTex rect = 0,0,64,48 }\n"
                                      "Sprite LoadPart { texture = LoadTex rect = 0,0,1,10 }\n"
                                      "Sprite LoadBorder { texture = LoadTex rect = 0,0,20,20 }\n";
        engine.LoadResources(hge.WriteFile("load.res", resources));
        FontRegistry::Add("Bookman24Orange", hge.WriteFile("fixed.fnt", TestSupport::FixedFontDescription()));
        device = new audiere::RecordingDevice;
        audiere::SetDefaultDeviceOverride(device.get());
        ASSERT_TRUE(audio.OpenDevice());
        ASSERT_TRUE(audio.LoadMusic("music2", SKELLAN_SOURCE_DIR "/data/Music/music_2.ogg", 1.0f));
        engine.SetAudio(&audio);
        TessikFramework::g_ExitConfirmation = false;
    }

    void TearDown() override {
        engine.SetAudio(nullptr);
        audio.FreeAll();
        audiere::SetDefaultDeviceOverride(nullptr);
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
        TessikFramework::g_ExitConfirmation = true;
        GameScriptTest::TearDown();
    }

    CLoadScreen* Open() {
        // Built in the last logo's update, the screen is adopted at the end of it and updated
        // from the next frame on.
        screen = new TestSupport::Watched<CLoadScreen>(&screenDeleted, "Skellan2Logo");
        engine.Manager().Update(0.01f);
        return screen;
    }

    // Updates through the engine's loop, so the keys injected reach Input_GetKey.
    void Updates(int count) {
        hge.RunFrames(count, [this](int) { engine.Manager().Update(0.01f); });
    }

    bool ScreenAlive() const { return !screenDeleted && !screen->IsDead(); }
    int ListedTexts() { return TestSupport::CountListed<CTextEntity>(engine.Manager()); }

    int Precached() { return std::stoi(Eval("precached")); }

    TestSupport::NullEngine hge;
    LoadTestEngine engine{hge.hge()};
    audiere::RefPtr<audiere::RecordingDevice> device;
    AudioManager audio;
    CLoadScreen* screen = nullptr;
    bool screenDeleted = false;
};

TEST_F(LoadScreenTest, TheBarGrowsFiveSlicesAnUpdateAndPrecachesOnceInTheHundredTwentyFirst) {
    Open();
    // Long updates grow the bar no faster than short ones.
    hge.RunFrames(120, [this](int) { engine.Manager().Update(0.5f); });
    EXPECT_EQ(screen->GetProgress(), 600u);
    EXPECT_EQ(Precached(), 0);
    Updates(1);
    EXPECT_EQ(screen->GetProgress(), 605u);
    EXPECT_EQ(Precached(), 1);
    Updates(53);
    EXPECT_EQ(screen->GetProgress(), 870u);
    EXPECT_FALSE(screen->IsLoadingDone());
    Updates(100);
    EXPECT_EQ(screen->GetProgress(), 870u);
    EXPECT_EQ(Precached(), 1);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(LoadScreenTest, ThePromptShowsAndPulsesOnlyAfterTheBar) {
    StringManager::Instance()->LoadTable(SKELLAN_SOURCE_DIR "/data/Text/English.txt");
    Open();
    CTextEntity* prompt = screen->GetPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetParent(), screen);
    EXPECT_EQ(prompt->GetFont(), FontRegistry::Find("Bookman24Orange"));
    EXPECT_FLOAT_EQ(prompt->GetX(), 512);
    EXPECT_FLOAT_EQ(prompt->GetY(), 725);
    Updates(174);
    EXPECT_FALSE(screen->IsLoadingDone());
    EXPECT_EQ(prompt->GetText(), "");
    Updates(1);
    EXPECT_TRUE(screen->IsLoadingDone());
    EXPECT_EQ(prompt->GetText(), "Press any key");
    // Half a second into the pulse the prompt is at its largest.
    float largest = 0;
    for (int i = 0; i < 100; ++i) {
        Updates(1);
        largest = std::max(largest, prompt->GetScaleX());
    }
    EXPECT_NEAR(largest, 1.0f, 0.01f);
    EXPECT_GE(prompt->GetScaleX(), 0.95f - 1e-4f);
}

TEST_F(LoadScreenTest, TheFirstKeyAfterThePromptOpensTheScreenTheScriptChooses) {
    struct Case {
        const char* script;
        const char* opened;
        bool errorRow;
    };
    const Case cases[] = {
        {"function IsIntroMustBeShown() return true end", "menu", false},
        {"function IsIntroMustBeShown() return false end", "intro", false},
        {"function IsIntroMustBeShown() error('no profile') end", "intro", true},
        {"IsIntroMustBeShown = nil", "intro", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        host->DoString(c.script);
        Journal();
        TessikFramework::g_ExitConfirmation = false;
        hge.hge()->System_SetState(HGE_DONTSUSPEND, true);
        const size_t errorsBefore = ErrorRows().size();
        Open();
        // Keys while the bar grows are neither acted on nor remembered.
        hge.Key(HGEK_SPACE);
        Updates(100);
        hge.Key(HGEK_A);
        Updates(74);
        EXPECT_EQ(Journal(), "");
        EXPECT_FALSE(TessikFramework::g_ExitConfirmation);
        EXPECT_TRUE(ScreenAlive());
        // A key in the very update that shows the prompt acts at once.
        hge.Key(HGEK_ENTER);
        Updates(1);
        EXPECT_TRUE(screen->IsLoadingDone());
        EXPECT_EQ(Journal(), c.opened);
        EXPECT_TRUE(TessikFramework::g_ExitConfirmation);
        EXPECT_FALSE(hge.hge()->System_GetState(HGE_DONTSUSPEND));
        EXPECT_EQ(ErrorRows().size() - errorsBefore, c.errorRow ? 1u : 0u) << ::testing::PrintToString(ErrorRows());
        CScreenEx* opened = GameManager::GetInstance()->GetCurrentScreen();
        EXPECT_NE(opened, screen);
        const bool openedAnother = opened && opened != screen;
        Updates(2);
        EXPECT_TRUE(screenDeleted);
        if (openedAnother) opened->Destroy();
        Updates(1);
    }
}

TEST_F(LoadScreenTest, TheMenuMusicStartsAndIsTheGamesCurrentMusic) {
    GameManager::GetInstance()->SetMusicName("");
    Open();
    EXPECT_EQ(audio.GetCurrentMusic(), audio.FindMusic("music2"));
    EXPECT_EQ(GameManager::GetInstance()->GetMusicName(), "music2");
}

TEST_F(LoadScreenTest, TheFullBarIsDrawnAsSlicesFromEightyFiveBetweenBackgroundAndBorder) {
    Open();
    Updates(174);
    screen->SetOpacity(0.5f);
    hge.ClearRecords();
    hge.DrawScene([this] { screen->Render(); });
    const std::vector<DrawnQuad> quads = hge.Quads();
    ASSERT_EQ(quads.size(), 872u);
    EXPECT_FLOAT_EQ(quads.front().v[0].x, 0);
    EXPECT_FLOAT_EQ(quads.front().v[2].x, 64);
    for (size_t i = 1; i <= 870; ++i) {
        ASSERT_FLOAT_EQ(quads[i].v[0].x, 85.0f + float(i - 1)) << i;
        ASSERT_FLOAT_EQ(quads[i].v[0].y, 745) << i;
    }
    EXPECT_FLOAT_EQ(quads.back().v[0].x, 80);
    EXPECT_FLOAT_EQ(quads.back().v[0].y, 740);
    for (const DrawnQuad& q : quads) EXPECT_EQ(q.v[0].col >> 24, 127u);
}

TEST_F(LoadScreenTest, ThePromptDiesWithTheScreen) {
    Open();
    CTextEntity* prompt = screen->GetPrompt();
    Updates(1);
    EXPECT_FALSE(prompt->IsDead());
    EXPECT_EQ(ListedTexts(), 1);
    screen->Destroy();
    Updates(2);
    EXPECT_TRUE(screenDeleted);
    EXPECT_EQ(ListedTexts(), 0);
    // LeakSanitizer reports the prompt if nothing owned it.
}

TEST_F(LoadScreenTest, TheDescriptionListsTheResourcesToCacheAndSurvivesBadFiles) {
    Write("data/Screens/LoadScreen.xml",
          "<LoadScreen><ResourceToCache>Menu</ResourceToCache><Other>x</Other>"
          "<Group><ResourceToCache>nested</ResourceToCache></Group>"
          "<ResourceToCache>Cursor</ResourceToCache><resourcetocache>case</resourcetocache></LoadScreen>");
    EXPECT_EQ(Open()->GetResourceList(), (std::vector<std::string>{"Menu", "Cursor"}));
    screen->Destroy();

    Write("data/Screens/LoadScreen.xml", "<LoadScreen><ResourceToCache>Menu</Resource");
    EXPECT_TRUE(Open()->GetResourceList().empty());
    EXPECT_EQ(ErrorRows().size(), 1u);
    screen->Destroy();

    std::filesystem::remove(folder / "data/Screens/LoadScreen.xml");
    EXPECT_TRUE(Open()->GetResourceList().empty());
    // The screen goes on without its description.
    Updates(200);
    EXPECT_TRUE(screen->IsLoadingDone());

    // The sample file names what the menu needs.
    EXPECT_FALSE(CLoadScreen::ReadDescription(SKELLAN_SOURCE_DIR "/data/Screens/LoadScreen.xml").empty());
}

}  // namespace
