// The real program's start-up script, run in a copy of the data folder (a temporary game folder)
// on the offscreen GL driver: the classes it finds, and a broken script that is reported once
// while the game goes on into its frame loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Support/GameProgram.h"
#include "Support/ScriptLog.h"

namespace fs = std::filesystem;

namespace {

class GameInitTest : public TestSupport::GameProgramTest {
protected:
    GameInitTest() : GameProgramTest("gameinit") {}

    void SetUp() override {
        GameProgramTest::SetUp();
        game = root / "game";
        fs::create_directories(game);
        fs::copy(fs::path(SKELLAN_SOURCE_DIR) / "data", game / "data", fs::copy_options::recursive);
    }

    void WriteStartupScript(const std::string& text) {
        TestSupport::WriteWholeFile(game / "data" / "Lua" / "GameInit.lua", text);
    }

    enum RunResult { kRan, kNoGl, kFailed };

    // Starts the program in the game folder, waits for the end of its start-up, lets it run
    // frames, and stops it the way the window system does.
    RunResult RunUntilFramesAndStop() {
        if (!Spawn(game.string())) return kFailed;

        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        bool started = false;
        while (std::chrono::steady_clock::now() < end) {
            if (AppLog().find("----HINT: StringManager is created.") != std::string::npos) {
                started = true;
                break;
            }
            if (WaitForExit(status, std::chrono::milliseconds(0))) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!started) {
            if (AppLog().find("ERORR: Error HGE creating.") != std::string::npos) return kNoGl;
            ADD_FAILURE() << "the program did not reach its frame loop\n" << AppLog();
            return kFailed;
        }
        // Frames run; then the close request.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(::kill(child, SIGTERM), 0);
        while (std::chrono::steady_clock::now() < end) {
            if (WaitForExit(status, std::chrono::milliseconds(0))) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
                return kRan;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no exit after SIGTERM";
        return kFailed;
    }

    // This run's rows (after the last run block).
    std::vector<std::string> Rows() const {
        const std::string page = TestSupport::ReadWholeFile(storage / "Log.html");
        const size_t block = page.rfind("Computername: ");
        return TestSupport::LogPageRows(block == std::string::npos ? page : page.substr(block));
    }

    std::vector<std::string> ErrorRows() const {
        std::vector<std::string> errors;
        for (const std::string& row : Rows())
            if (row.compare(0, 7, "Error: ") == 0) errors.push_back(row.substr(7));
        return errors;
    }

    fs::path game;
};

TEST_F(GameInitTest, TheStartUpScriptFindsEveryRegisteredClassAndTheEngine) {
    WriteStartupScript(
        "local names = { 'RefCounted', 'XMLElement', 'XMLAttribute', 'XMLDocument', 'vector_XMLElement',\n"
        "                'GameManager', 'Engine', 'Rect', 'Vector', 'vector_string' }\n"
        "local missing = {}\n"
        "for _, name in ipairs(names) do\n"
        "  if type(_G[name]) ~= 'userdata' then table.insert(missing, name) end\n"
        "end\n"
        "Log('missing classes: [' .. table.concat(missing, ',') .. ']')\n"
        "GetEngine():SetCursor('Cursor')\n"
        "-- The global name Timer is the delayed call; the class serves the timer objects.\n"
        "local timer = GetGameManager():GetTimer()\n"
        "Log(type(Timer) .. ' ' .. type(timer.Clear))\n"
        "Timer('OnFirstFrame', 0, timer)\n"
        "function OnFirstFrame() Log('first frame') end\n"
        "function GetProfileManager() return { SetStoragePath = function() end, SetPlayersFile = function() end,\n"
        "  LoadProfiles = function(self) Log('profiles asked') end } end\n"
        "function IsCustomCursorVisible() return true end\n");
    const RunResult run = RunUntilFramesAndStop();
    if (run == kNoGl) GTEST_SKIP() << "no offscreen GL on this machine:\n" << AppLog();
    ASSERT_EQ(run, kRan);
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "Info: Lua: missing classes: []");
    EXPECT_EQ(rows[1], "Info: Lua: function function");
    EXPECT_EQ(rows[2], "Info: Lua: profiles asked");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: Lua: first frame"), rows.end());
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(GameInitTest, ABrokenStartUpScriptIsReportedOnceWithFileAndLineAndTheGameGoesOn) {
    WriteStartupScript("-- A start-up script with a typing error.\n"
                       "Log('never runs')\n"
                       "function GetProfileManager(\n"
                       "  return ProfileManager\n"
                       "end\n");
    const RunResult run = RunUntilFramesAndStop();
    if (run == kNoGl) GTEST_SKIP() << "no offscreen GL on this machine:\n" << AppLog();
    ASSERT_EQ(run, kRan);
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    // The report makes the developer console, which asks the scripts for its commands first:
    // the broken script defined none.
    EXPECT_EQ(errors[0], "Lua error: attempt to call a nil value");
    EXPECT_EQ(errors[1], "Lua error: data/Lua/GameInit.lua:4: <name> or '...' expected near 'return'");
    // The script's whole chunk failed, so the function the program asks next is missing: its
    // own report, not a second one of the syntax error.
    EXPECT_EQ(errors[2], "Lua error: attempt to call a nil value");
    // So is the cursor's question, once the engine has started.
    EXPECT_EQ(errors[3], "Lua error: attempt to call a nil value");
    for (const std::string& row : Rows()) EXPECT_EQ(row.find("never runs"), std::string::npos);
    // The game went on into its frame loop and shut down in order.
    EXPECT_NE(AppLog().find("----HINT: HGE is destroyed."), std::string::npos);
}

TEST_F(GameInitTest, AStrictGlobalsGuardMakesAMissingCallbackOneReportAndTheGameGoesOn) {
    // A common guard of Lua 5.1 scripts: reading or creating an undeclared global raises.
    WriteStartupScript(
        "setmetatable(_G, {\n"
        "  __index = function(_, name) error(\"undeclared global '\" .. tostring(name) .. \"'\", 2) end,\n"
        "  __newindex = function(_, name) error(\"assignment to undeclared global '\" .. tostring(name) .. \"'\", 2) end,\n"
        "})\n"
        "Log('guarded')\n");
    const RunResult run = RunUntilFramesAndStop();
    if (run == kNoGl) GTEST_SKIP() << "no offscreen GL on this machine:\n" << AppLog();
    ASSERT_EQ(run, kRan);
    // The first report makes the developer console, which looks its callback up first.
    EXPECT_EQ(ErrorRows(), (std::vector<std::string>{"Lua error: undeclared global 'RegisterConsoleCommands'",
                                                     "Lua error: undeclared global 'GetProfileManager'",
                                                     "Lua error: undeclared global 'IsCustomCursorVisible'"}));
    const std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: Lua: guarded"), rows.end());
    EXPECT_NE(AppLog().find("----HINT: HGE is destroyed."), std::string::npos);
}

}  // namespace
