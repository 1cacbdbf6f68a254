// The program's application object on the Null backend with the sample data: once the engine has
// started, the game's fonts and sounds are there, and the first frame opens the menu. Runs in a
// child process, since closing the script state is for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/AudioManager.h"
#include "Screens/Common/ScreenEx.h"
#include "Framework/FontRegistry.h"
#include "Game/ScriptedApplication.h"
#include "Script/Registrations.h"
#include "Support/EngineStart.h"
#include "Support/RunProgram.h"

namespace {

bool WideDesktop(int& width, int& height) {
    width = 1920;
    height = 1200;
    return true;
}

class StartUpMenuTest : public TestSupport::EngineStartTest {};

TEST_F(StartUpMenuTest, TheFirstFrameOpensTheMenuWithTheGamesFontsAndSounds) {
    WriteFile("app.ini", "[SYSTEM]\nWindowed=1\n");
    const std::string save = saveFolder;
    const int status = TestSupport::RunInChild([save] {
        CApplication::SetDesktopSizeQuery(&WideDesktop);
        RunScriptRegistrations();
        CScriptedApplication* app = new CScriptedApplication();
        app->SetSaveFolder(save);
        app->SetResourceScript("data\\Resource\\main.res");
        app->SetScreenSize(1024, 768);
        if (!app->Init()) ::_exit(2);
        // Loaded when Init answers, before any frame.
        if (!FontRegistry::Find("Options") || !FontRegistry::Find("System")) ::_exit(3);
        if (!app->GetAudioManager()->FindSound("MenuButtonClick")) ::_exit(4);
        if (GameManager::GetInstance()->GetCurrentScreen()) ::_exit(5);
        app->Frame();
        CScreenEx* screen = GameManager::GetInstance()->GetCurrentScreen();
        if (!screen || screen->GetName() != "data/Lua/Screens/Menu.lua") ::_exit(6);
        for (int i = 0; i < 5; ++i) app->Frame();
        static_cast<CRefCounter*>(app)->DeleteThis();
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::vector<std::string> rows = TestSupport::LogPageRows(ReadFile("Log.html"));
    bool destroyed = false;
    for (const std::string& row : rows) {
        EXPECT_NE(row.compare(0, 7, "Error: "), 0) << row;
        // Every font the game names is in the sample data.
        EXPECT_EQ(row.find("Fonts not loaded"), std::string::npos) << row;
        destroyed = destroyed || row == "Info: EntityManager is destroyed: 0";
    }
    // The menu's entities all went with the entity manager.
    EXPECT_TRUE(destroyed) << ::testing::PrintToString(rows);
}

}  // namespace
