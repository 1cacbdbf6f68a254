// The program's application object on the Null backend, with the sample start-up script: the
// scripts run before the engine starts, the global timer ticks with the frames, and the script
// state is closed before the engine's managers are deleted. Each case runs in a child process,
// since closing the script state is for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Game/ScriptedApplication.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Support/EngineStart.h"
#include "Support/RunProgram.h"
#include "Support/ScriptLog.h"

namespace {

bool WideDesktop(int& width, int& height) {
    width = 1920;
    height = 1200;
    return true;
}

class ScriptedApplicationTest : public TestSupport::EngineStartTest {
protected:
    std::vector<std::string> LogRows() const { return TestSupport::LogPageRows(ReadFile("Log.html")); }

    static size_t IndexOf(const std::vector<std::string>& rows, const std::string& row) {
        return static_cast<size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
    }
};

TEST_F(ScriptedApplicationTest, ScriptsRunFirstAndTheStateClosesBeforeTheManagers) {
    WriteFile("app.ini", "[SYSTEM]\nWindowed=1\n");
    const std::string save = saveFolder;
    const int status = TestSupport::RunInChild([save] {
        CApplication::SetDesktopSizeQuery(&WideDesktop);
        RunScriptRegistrations();
        CScriptedApplication* app = new CScriptedApplication();
        app->SetSaveFolder(save);
        app->SetScreenSize(1024, 768);
        if (!app->Init()) ::_exit(2);
        CScriptManager* host = CScriptManager::GetInstance();
        // A script-owned value that says when the state collects it.
        host->DoString("local p = newproxy(true) getmetatable(p).__gc = function() Log('script state closed') end\n"
                       "keepUntilClose = p");
        host->DoString("Log('before the first frame: ' .. tostring(GameStarted))");
        app->Frame();
        host->DoString("Log('after the first frame: ' .. tostring(GameStarted))");
        static_cast<CRefCounter*>(app)->DeleteThis();
        if (!host->IsClosed() || host->GetState()) ::_exit(3);
        // Nothing runs any more.
        host->DoString("Log('after the close')");
        if (host->CallFunction<bool>("GetProfileManager")) ::_exit(4);
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::vector<std::string> rows = LogRows();
    const size_t production = IndexOf(rows, "Info: Production name: Dalmor Application ( version:  )");
    const size_t first = IndexOf(rows, "Info: Lua: GameInit.lua: start-up script done");
    const size_t profiles = IndexOf(rows, "Info: Lua: Profiles loaded: 0 player(s)");
    const size_t before = IndexOf(rows, "Info: Lua: before the first frame: nil");
    const size_t after = IndexOf(rows, "Info: Lua: after the first frame: true");
    const size_t closed = IndexOf(rows, "Info: Lua: script state closed");
    const size_t strings = IndexOf(rows, "Info: StringManager is destroyed.");
    const size_t entities = IndexOf(rows, "Info: EntityManager is destroyed: 0");
    ASSERT_LT(entities, rows.size()) << ::testing::PrintToString(rows);
    // The start-up script and the profile manager ran before the engine started.
    EXPECT_LT(first, profiles);
    EXPECT_LT(profiles, production);
    EXPECT_LT(production, before);
    EXPECT_LT(before, after);
    EXPECT_LT(after, closed);
    EXPECT_LT(closed, strings);
    EXPECT_LT(strings, entities);
    EXPECT_EQ(IndexOf(rows, "Info: Lua: after the close"), rows.size());
    for (const std::string& row : rows) EXPECT_NE(row.compare(0, 7, "Error: "), 0) << row;
}

TEST_F(ScriptedApplicationTest, AMissingProfileManagerIsReportedOnceAndTheEngineStarts) {
    WriteFile("app.ini", "[SYSTEM]\nWindowed=1\n");
    // A game folder whose start-up script defines no profile manager (but the console's
    // callback, so the console that the report makes reports nothing of its own).
    TestSupport::WriteWholeFile(folder / "data" / "Lua" / "GameInit.lua",
                                "function RegisterConsoleCommands() end\nLog('no profile manager here')\n");
    const std::string save = saveFolder;
    const std::string gameFolder = folder.string();
    const int status = TestSupport::RunInChild([save, gameFolder] {
        if (::chdir(gameFolder.c_str()) != 0) ::_exit(5);
        CApplication::SetDesktopSizeQuery(&WideDesktop);
        RunScriptRegistrations();
        CScriptedApplication* app = new CScriptedApplication();
        app->SetSaveFolder(save);
        const bool started = app->Init();
        const bool empty = !app->GetProfileManager().is_valid();
        static_cast<CRefCounter*>(app)->DeleteThis();
        ::_exit(!started ? 2 : !empty ? 3 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> errors;
    for (const std::string& row : LogRows())
        if (row.compare(0, 7, "Error: ") == 0) errors.push_back(row);
    EXPECT_EQ(errors, std::vector<std::string>{"Error: Lua error: attempt to call a nil value"});
    EXPECT_LT(IndexOf(LogRows(), "Info: Lua: no profile manager here"), LogRows().size());
}

}  // namespace
