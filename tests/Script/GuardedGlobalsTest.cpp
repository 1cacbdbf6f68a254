// Scripts that guard their globals ("strict" mode: reading or creating an undeclared global
// raises an error through _G's metatable): the host's look-ups and assignments of globals are
// script errors like any other, reported once, and never end the program or jump over the
// program's own frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script/ScriptCall.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

namespace {

// Installs a guard on _G in Lua and then uses the host's CallFunction, CallMethod and SetGlobal
// against it, from outside any script and from program code that a running chunk has called. Each
// refused access must come back as the default value with one error row, and leave the Lua stack
// at its former height. SetUp defines its helper functions before the guard, since the guard would
// refuse them afterwards. TearDown takes the guard off again. Target is the bound class whose
// pointer is handed to SetGlobal.
class Target {
public:
    int GetValue() const { return 5; }
};

// Called from scripts: program code that calls back into the scripts in the middle of a chunk.
// Counts the calls that came back, so a jump over this frame shows.
int g_returned = 0;
void CallBackIntoScripts() {
    CScriptManager* host = CScriptManager::GetInstance();
    // Static, so the address given to the scripts stays valid after this function has returned.
    static Target target;
    std::string answer = host->CallFunction<std::string>("UndeclaredCallback", std::string("argument"));
    // Refused like the look-up above, but by __newindex; this too has to return here normally.
    host->SetGlobal("undeclared_target", &target);
    // Reached only if both host calls came back, and counted only if the first gave the empty
    // default.
    if (answer.empty()) ++g_returned;
}

// Lua runs __index and __newindex only for keys the table does not hold, so globals that already
// exist work as before. declare notes the name and stores with rawset, past the guard. Level 2 in
// the error calls places the message at the access and not inside the guard.
const char kStrictGlobals[] =
    "local declared = {}\n"
    "function declare(name, value) declared[name] = true rawset(_G, name, value) end\n"
    "setmetatable(_G, {\n"
    "  __index = function(_, name)\n"
    "    if not declared[name] then error(\"undeclared global '\" .. tostring(name) .. \"'\", 2) end\n"
    "  end,\n"
    "  __newindex = function(t, name, value)\n"
    "    if not declared[name] then error(\"assignment to undeclared global '\" .. tostring(name) .. \"'\", 2) end\n"
    "    rawset(t, name, value)\n"
    "  end,\n"
    "})\n";

class GuardedGlobalsTest : public TestSupport::ScriptHostTest<GuardedGlobalsTest> {
public:
    void RegisterBindings() {
        luabind::module(L)[luabind::class_<Target>("Target").def("GetValue", &Target::GetValue),
                           luabind::def("CallBackIntoScripts", &CallBackIntoScripts)];
    }

protected:
    void SetUp() override {
        // A fatal failure in the base only returns from the base; without this wrapper the set-up
        // would carry on as if it had succeeded.
        ASSERT_NO_FATAL_FAILURE(ScriptHostTest::SetUp());
        host->DoString("function Declared() return true end\n"
                       "function DeclaredMethodHolder() return { Run = function(self) return 'ran' end } end");
        host->DoString(kStrictGlobals);
        ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();
        // The height that each case and TearDown compare with: a value left behind by a host call
        // shows as a difference.
        top = lua_gettop(L);
    }
    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), top);
        // The state is shared by every test of this program.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        // Setting nil as the metatable removes the guard from the globals table pushed above.
        lua_pushnil(L);
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
        ScriptLogTest::TearDown();
    }

    std::string RawGlobal(const char* name) {
        // The raw access skips the guard. An ordinary look-up of a missing name would raise here,
        // outside any protected call, and Lua would end the program. A missing global reads as
        // "nil".
        lua_pushstring(L, name);
        lua_rawget(L, LUA_GLOBALSINDEX);
        std::string text = lua_isnil(L, -1) ? "nil" : CScriptManager::ErrorText(L, -1);
        lua_pop(L, 1);
        return text;
    }

    int top = 0;
};

TEST_F(GuardedGlobalsTest, EachRaisingLookUpOrAssignmentIsOneReportAndTheDefault) {
    Target target;
    struct Case {
        const char* title;
        // Returns text whatever the type of the result, so one table holds all the kinds of call:
        // a false bool, for example, becomes "0".
        std::function<std::string(CScriptManager*)> call;
        std::string expected;
        std::string error;  // "" for no report
    };
    const std::vector<Case> cases = {
        {"no result", [](CScriptManager* h) { h->CallFunction("Missing"); return std::string("done"); }, "done",
         "undeclared global 'Missing'"},
        {"bool with an argument", [](CScriptManager* h) { return std::to_string(h->CallFunction<bool>("Missing", 0.5f)); },
         "0", "undeclared global 'Missing'"},
        {"string", [](CScriptManager* h) { return "[" + h->CallFunction<std::string>("Missing") + "]"; }, "[]",
         "undeclared global 'Missing'"},
        {"script object",
         [](CScriptManager* h) { return std::to_string(h->CallFunction<luabind::object>("Missing").is_valid()); }, "0",
         "undeclared global 'Missing'"},
        {"a declared function still answers", [](CScriptManager* h) { return std::to_string(h->CallFunction<bool>("Declared")); },
         "1", ""},
        {"a method of a script object", [](CScriptManager* h) {
             // This look-up is made on the returned table and not on _G, so the guard has no part
             // in it.
             luabind::object holder = h->CallFunction<luabind::object>("DeclaredMethodHolder");
             return h->CallMethod<std::string>(holder, "Run");
         },
         "ran", ""},
        {"a method whose look-up raises", [](CScriptManager* h) {
             // The name is declared so that fetching the table from the globals on the next line
             // is allowed; only the look-up of "Run" in it raises. Level 0 keeps Lua from putting
             // a position in front of the message.
             h->DoString("declare('guarded', setmetatable({}, { __index = function() error('no members here', 0) end }))");
             luabind::object guarded = luabind::globals(h->GetState())["guarded"];
             return "[" + h->CallMethod<std::string>(guarded, "Run") + "]";
         },
         "[]", "no members here"},
        {"setting an undeclared global", [&target](CScriptManager* h) {
             h->SetGlobal("play_field", &target);
             return std::string("done");
         },
         "done", "assignment to undeclared global 'play_field'"},
        {"setting a declared global", [&target](CScriptManager* h) {
             // Stored as false and not nil: the key then exists, and the assignment that follows
             // does not even reach __newindex.
             h->DoString("declare('Console', false)");
             h->SetGlobal("Console", &target);
             // Compares addresses, so the global must refer to this very target and not to a copy.
             return std::to_string(luabind::object_cast<Target*>(luabind::globals(h->GetState())["Console"]) == &target);
         },
         "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const size_t before = ErrorRows().size();
        EXPECT_EQ(c.call(host), c.expected);
        EXPECT_EQ(lua_gettop(L), top);
        std::vector<std::string> errors = ErrorRows();
        // Rows pile up over all cases; dropping the first `before` of them leaves those of the
        // present case.
        errors.erase(errors.begin(), errors.begin() + static_cast<long>(before));
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_EQ(errors[0].compare(0, 11, "Lua error: "), 0) << errors[0];
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
    // The guard raises before its rawset, so the refused assignment must leave nothing behind.
    EXPECT_EQ(RawGlobal("play_field"), "nil");
}

TEST_F(GuardedGlobalsTest, ProgramCodeInsideAChunkGetsItsDefaultsAndTheChunkGoesOn) {
    g_returned = 0;
    // The chunk stores its own mark with rawset, as a plain assignment would be refused and end it
    // for the wrong reason.
    host->DoString("CallBackIntoScripts()\nrawset(_G, 'chunkWentOn', 'yes')");
    EXPECT_EQ(g_returned, 1);
    EXPECT_EQ(RawGlobal("chunkWentOn"), "yes");
    EXPECT_EQ(RawGlobal("undeclared_target"), "nil");
    const std::vector<std::string> errors = ErrorRows();
    // One row for the look-up and one for the assignment. A third would mean that an error had
    // also reached the surrounding chunk.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("undeclared global 'UndeclaredCallback'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("assignment to undeclared global 'undeclared_target'"), std::string::npos) << errors[1];
}

}  // namespace
