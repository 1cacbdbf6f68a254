// Fixture for tests that run game scripts on the program's one script host: the start-up
// registrations and the game manager's bindings in its state, the test's folder as the working
// folder, and what the scripts noted in the global list "calls".
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "Base/GameManager/GameManager.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lua.h>
}

namespace TestSupport {

// The start-up registrations and the game manager's bindings in the host's state, each once per
// program, whichever fixture comes first.
inline void RegisterGameScripts(lua_State* L) {
    RunScriptRegistrations();
    lua_getglobal(L, "GameManager");
    const bool bound = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!bound) RegisterGameManagerBindings(L);
}

class GameScriptTest : public ScriptLogTest {
protected:
    void SetUp() override {
        // Before the log is this test's: what the first registration reports is not.
        host = CScriptManager::GetInstance();
        L = host->GetState();
        ASSERT_NE(L, nullptr);
        RegisterGameScripts(L);
        ASSERT_NO_FATAL_FAILURE(ScriptLogTest::SetUp());
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    void TearDown() override {
        if (!saved.empty()) std::filesystem::current_path(saved);
        if (!folder.empty()) ScriptLogTest::TearDown();
    }

    // The state outlives the tests: no callback of an earlier test's script may answer. Runs the
    // assignments and clears the callbacks.
    template <std::size_t N>
    void ResetGlobals(const std::string& assignments, const char* const (&callbacks)[N]) {
        std::string reset = assignments;
        for (const char* name : callbacks) reset += std::string(" ") + name + " = nil";
        host->DoString(reset);
    }

    void Write(const std::string& name, const std::string& text) { WriteWholeFile(folder / name, text); }

    // What the scripts noted since the last call, joined by "; ".
    std::string Journal() {
        const std::string text = Eval("table.concat(calls, '; ')");
        host->DoString("calls = {}");
        return text;
    }

    std::string Eval(const std::string& expression) {
        host->DoString("result = tostring(" + expression + ")");
        lua_getglobal(L, "result");
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no result)";
        lua_pop(L, 1);
        host->DoString("result = nil");
        return text;
    }

    std::filesystem::path saved;
    CScriptManager* host = nullptr;
    lua_State* L = nullptr;
};

// The host with the game's registrations, in the working folder the tests run in; what the
// registrations report is the first test's.
class GameHostTest : public ScriptLogTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptLogTest::SetUp());
        host = CScriptManager::GetInstance();
        L = host->GetState();
        ASSERT_NE(L, nullptr);
        RegisterGameScripts(L);
    }

    CScriptManager* host = nullptr;
    lua_State* L = nullptr;
};

}  // namespace TestSupport
