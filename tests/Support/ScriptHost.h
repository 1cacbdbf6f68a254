// Fixtures for tests that run scripts on the program's one script host, on top of ScriptLogTest.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lua.h>
}

namespace TestSupport {

// The host and its state. Fixture::RegisterBindings() runs on the first of Fixture's tests only:
// the state, and so what is bound in it, outlives every test of the program.
template <class Fixture>
class ScriptHostTest : public ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        host = CScriptManager::GetInstance();
        L = host->GetState();
        ASSERT_NE(L, nullptr);
        static bool registered = false;
        if (!registered) {
            registered = true;
            static_cast<Fixture*>(this)->RegisterBindings();
        }
    }

    CScriptManager* host = nullptr;
    lua_State* L = nullptr;
};

// The host with the start-up registrations.
template <class Fixture>
class RegisteredScriptTest : public ScriptHostTest<Fixture> {
public:
    void RegisterBindings() { RunScriptRegistrations(); }

protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptHostTest<Fixture>::SetUp());
        // The console that the first script error makes asks for its commands: none here.
        this->host->DoString("function RegisterConsoleCommands() end");
    }
};

// The host with the test's folder as the working folder, and the Lua stack as high after the
// test as before it.
class ScriptFolderTest : public ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        // Game paths are relative to the game folder (and short: Lua shortens long chunk names
        // in its messages).
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        host = CScriptManager::GetInstance();
        L = host->GetState();
        ASSERT_NE(L, nullptr);
        top = lua_gettop(L);
    }
    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), top);
        std::filesystem::current_path(saved);
        ScriptLogTest::TearDown();
    }

    // A global of the state as text ("nil" when unset).
    std::string Global(const char* name) {
        lua_getglobal(L, name);
        std::string text = lua_isnil(L, -1) ? "nil" : CScriptManager::ErrorText(L, -1);
        lua_pop(L, 1);
        return text;
    }

    std::filesystem::path saved;
    CScriptManager* host = nullptr;
    lua_State* L = nullptr;
    int top = 0;
};

}  // namespace TestSupport
