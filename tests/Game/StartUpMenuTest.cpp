// The game application on the Null backend with the sample data: once Init answers, the game's
// fonts and sounds are there and the first logo is open; the logos hand over to the loading
// screen; the exit dialog's Yes ends the game through the application. Runs in a child process,
// since closing the script state is for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/AudioManager.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Game/GameApp.h"
#include "Screens/Common/ScreenEx.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Support/EngineStart.h"
#include "Support/RunProgram.h"

namespace {

bool WideDesktop(int& width, int& height) {
    width = 1920;
    height = 1200;
    return true;
}

std::string CurrentScreenName() {
    CScreenEx* screen = GameManager::GetInstance()->GetCurrentScreen();
    return screen ? screen->GetName() : std::string();
}

class StartUpMenuTest : public TestSupport::EngineStartTest {};

TEST_F(StartUpMenuTest, TheLogosLeadToTheLoadingScreenAndTheExitDialogEndsTheGame) {
    env.Set("XDG_DATA_HOME", folder.string().c_str());
    const int status = TestSupport::RunInChild([] {
        CApplication::SetDesktopSizeQuery(&WideDesktop);
        RunScriptRegistrations();
        GameApp* app = new GameApp();
        if (!app->Init()) ::_exit(2);
        // Loaded when Init answers, before any frame.
        if (!FontRegistry::Find("Options") || !FontRegistry::Find("System")) ::_exit(3);
        AudioManager* audio = app->GetAudioManager();
        if (!audio->FindSound("MenuButtonClick") || !audio->FindMusic("music2")) ::_exit(4);
        // Other screens play these names; the game has no tracks for them.
        if (audio->FindMusic("music4") || audio->FindSound("OnButtonPress") || audio->FindSound("MouseOver")) ::_exit(5);
        if (CurrentScreenName() != "VantorLogo") ::_exit(6);
        // Three logos of a little more than 3 s each, then the loading screen.
        std::vector<std::string> order{"VantorLogo"};
        for (int frame = 0; frame < 200 && CurrentScreenName() != "Skellan2Logo"; ++frame) {
            app->GetEntityManager()->Update(0.1f);
            app->Update(0.1f);
            if (CurrentScreenName() != order.back()) order.push_back(CurrentScreenName());
        }
        if (order != std::vector<std::string>{"VantorLogo", "DistrLogo", "DalmorLogo", "Skellan2Logo"}) ::_exit(7);
        // The exit dialog's Yes goes through the application.
        CScriptManager* host = CScriptManager::GetInstance();
        host->DoString("GetGameApp():Exit()");
        if (CurrentScreenName() != "data/Lua/Screens/DialogYesNo.lua") ::_exit(8);
        host->CallFunction("OnButtonPress", std::string("Yes"));
        if (!app->GetExitFlag()) ::_exit(9);
        for (int i = 0; i < 5; ++i) app->Frame();
        static_cast<CRefCounter*>(app)->DeleteThis();
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::string storage = folder.string() + "/Dalmor Quenby/Tobbel the Skellan 2/";
    const std::vector<std::string> rows = TestSupport::LogPageRows(TestSupport::ReadWholeFile(storage + "Log.html"));
    bool destroyed = false;
    for (const std::string& row : rows) {
        EXPECT_NE(row.compare(0, 7, "Error: "), 0) << row;
        // Every font the game names is in the sample data.
        EXPECT_EQ(row.find("Fonts not loaded"), std::string::npos) << row;
        destroyed = destroyed || row == "Info: EntityManager is destroyed: 0";
    }
    // Every screen's entities went with the entity manager.
    EXPECT_TRUE(destroyed) << ::testing::PrintToString(rows);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
