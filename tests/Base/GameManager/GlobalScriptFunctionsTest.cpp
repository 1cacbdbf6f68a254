// The global script functions and value classes the game manager gives the scripts, used from
// scripts as the game's scripts use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/StringManager.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lua.h>
}

namespace {

// Runs small pieces of script against the functions and value classes bound for the game's
// scripts, and checks the answers as text, the log rows and the timer's actions. The fixture
// registers the bindings and loads the English strings before a test body runs. Values come back
// through one script global, which is cleared after each reading. Script errors never reach the
// C++ side, so the tests find them by reading the log's error rows, which pile up within a test.
class GlobalScriptFunctionsTest : public TestSupport::ScriptHostTest<GlobalScriptFunctionsTest> {
public:
    void RegisterBindings() {
        RunScriptRegistrations();
        RegisterGameManagerBindings(L);
        // The console that the first script error makes asks for its commands: none here.
        host->DoString("function RegisterConsoleCommands() end");
    }

protected:
    // The strings are loaded only after the base set-up has passed: a fatal failure there returns
    // from here at once. The GetString cases need this file.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptHostTest::SetUp());
        StringManager::Instance()->Load("data\\Text\\English.txt");
    }

    // The value of a script expression as text.
    std::string Eval(const std::string& expression) {
        // tostring runs inside the script, so numbers, booleans and nil all arrive as strings. If
        // the expression fails, the assignment never happens and result stays nil, which reads as
        // "(no result)".
        host->DoString("result = tostring(" + expression + ")");
        lua_getglobal(L, "result");
        // The text is copied before the pop, since Lua may collect the string once nothing refers
        // to it.
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no result)";
        lua_pop(L, 1);
        // Without this, a failing expression would answer the value of the one before it.
        host->DoString("result = nil");
        return text;
    }
};

TEST_F(GlobalScriptFunctionsTest, FunctionsAndValueClassesAnswerAsScriptsExpect) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    // The expected texts are in tostring's form, so 5.0 reads "5". fix_angle brings an angle into
    // one turn: -0.5 + 6.28319 = 5.78319 and 7 - 6.28319 = 0.71681. The test a ~= a holds only for
    // NaN, the answer for infinite and NaN input. ExplodeString splits at any of the given
    // characters and keeps empty pieces: 'a,,b;c' gives a, an empty string, b and c.
    const std::vector<Case> cases = {
        {"clamp(5, 10, 1)", "10"},  // the low bound wins when value < low, even above high
        {"clamp(3, 0, 1)", "1"},
        {"clamp(0.25, 0, 1)", "0.25"},
        {"string.format('%.5f', fix_angle(-0.5))", "5.78319"},
        {"string.format('%.5f', fix_angle(7))", "0.71681"},
        // Angles so large that adding 2 pi changes nothing end in range too, instead of hanging.
        {"(function(a) return a >= 0 and a < 6.2831855 end)(fix_angle(1e9))", "true"},
        {"(function(a) return a >= 0 and a < 6.2831855 end)(fix_angle(-1e12))", "true"},
        {"(function(a) return a ~= a end)(fix_angle(math.huge))", "true"},
        {"(function(a) return a >= 0 and a < 6.2831855 end)(fix_angle(1e30))", "true"},
        {"(function(a) return a ~= a end)(fix_angle(-math.huge))", "true"},
        {"(function(a) return a ~= a end)(fix_angle(0 / 0))", "true"},
        {"fix_angle(0)", "0"},
        {"ASCIItoHEX('ff')", "255"},
        {"GetString('WARNING')", "Warning!"},
        {"GetString('NO_SUCH_KEY')", "$ NO STRING $NO_SUCH_KEY"},
        {"ExplodeString('a,,b;c', ',;'):size()", "4"},
        {"ExplodeString('a,,b;c', ',;'):get(1) == ''", "true"},
        {"(function() local l = vector_string() l:push_back('x') l:push_back('y') l:erase(0)"
         " return l:get(0) .. l:size() .. tostring(l:empty()) end)()",
         "y1false"},
        {"vector_string():empty()", "true"},
        {"(Vector(1, 2) + Vector(3, 4)).x", "4"},
        {"(Vector(1, 2) - Vector(3, 5)).y", "-3"},
        {"(-Vector(1, 2)).x", "-1"},
        {"(Vector(1, 2) * 3).y", "6"},
        {"(Vector(3, 6) / 3).x", "1"},
        {"Vector(3, 4):Length()", "5"},
        {"Vector(1, 2) == Vector(1, 2)", "true"},
        {"Vector(1, 2) == Vector(2, 1)", "false"},
        {"string.format('%.4f', Vector(0, 1):Angle())", "1.5708"},
        {"string.format('%.4f', Vector(0, 1):Angle(nil))", "1.5708"},
        {"string.format('%.4f', Vector(1, 0):Angle(Vector(0, 2)))", "1.5708"},
        {"Vector().x", "0"},
        {"(function() local r = Rect() r.x1 = 3 r.y2 = 4 return r.x1 + r.y2 + r.x2 end)()", "7"},
        {"GetEngine() == nil", "true"},
        {"GetChar()", "0"},
        {"GetMousePos().x", "0"},
        {"GetGameManager():GetTimer() ~= nil", "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // The streamed front() is evaluated only when the expectation fails, so there is a row to
    // read.
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(GlobalScriptFunctionsTest, LogFunctionsWriteLuaRows) {
    host->DoString("Log('hello') LogInt(-3) LogFloat(0.1) LogFloat(2.5) LogFloat(1 / 3) LogWarning('moved 100%d')");
    // The whole list is compared, so order counts and an extra row fails. Floats show up to six
    // significant digits without trailing zeros, and the %d comes out unchanged.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Info: Lua: hello", "Info: Lua: -3", "Info: Lua: 0.1", "Info: Lua: 2.5",
                                                "Info: Lua: 0.333333", "Warning: Lua: moved 100%d"}));
}

TEST_F(GlobalScriptFunctionsTest, BadArgumentsAreScriptErrorsNotCrashes) {
    const int top = lua_gettop(L);
    // Each bad call has a chunk of its own, because an error ends the chunk it occurs in. The
    // first two fail on the index, the other three because no overload takes those argument types;
    // Log does not accept a number for its text.
    host->DoString("vector_string():get(0)");
    host->DoString("local l = vector_string() l:push_back('a') l:erase(-1)");
    host->DoString("clamp('low', 1, 2)");
    host->DoString("Log(42)");
    host->DoString("local v = Vector(1, 2) * Vector(1, 2)");
    EXPECT_EQ(lua_gettop(L), top);
    const std::vector<std::string> errors = ErrorRows();
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("vector_string index"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("vector_string index"), std::string::npos) << errors[1];
    for (size_t i = 2; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find("No matching overload found, candidates:"), std::string::npos) << errors[i];

    // One past the end is out of range too.
    for (const char* code : {"local l = vector_string() l:push_back('a') l:erase(1)",
                             "local l = vector_string() l:push_back('a') return l:get(1)"}) {
        // Earlier errors stay in the log, so each round counts from the present number of rows.
        const size_t before = ErrorRows().size();
        host->DoString(code);
        ASSERT_EQ(ErrorRows().size(), before + 1) << code;
        EXPECT_NE(ErrorRows().back().find("vector_string index"), std::string::npos) << ErrorRows().back();
    }
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(GlobalScriptFunctionsTest, DelayedCallsRunOnTheirTimerWhenTheDelayIsOver) {
    Timer& global = GameManager::GetInstance()->GetTimer();
    // The manager and its timer are shared by the whole process; actions left from before would
    // upset the count below.
    global.Clear();
    host->DoString("calls = '' function Mark() calls = calls .. 'f' end\n"
                   "GTimerDoString(\"calls = calls .. 'g'\", 0.5)\n"
                   "Timer('Mark', 0, GetGameManager():GetTimer())\n"
                   "TimerDoString(\"calls = calls .. 's'\", 0.25, GetGameManager():GetTimer())\n"
                   // Without a timer and with no screen current, nothing is scheduled.
                   "Timer('Mark', 0, nil)\n"
                   "TimerDoString(\"calls = calls .. 'x'\", 0, nil)");
    // Five calls were made, but the two given nil as their timer add no action.
    EXPECT_EQ(global.GetActionCount(), 3u);
    std::vector<std::string> seen;
    // Quarter seconds add up exactly in binary, so rounding cannot shift a call to another tick.
    for (int tick = 0; tick < 5; ++tick) {
        global.Update(0.25f);
        seen.push_back(Eval("calls"));
    }
    // A delay that has only just been reached does not fire yet: 0.25 runs on the second update
    // and 0.5 on the third, while 0 runs on the first. The last two ticks show that no action
    // repeats.
    EXPECT_EQ(seen, (std::vector<std::string>{"f", "fs", "fsg", "fsg", "fsg"}));
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

    // The name is looked up when the call fires; a failing one is reported then, once.
    host->DoString("Timer('NotYetDefined', 0, GetGameManager():GetTimer())");
    global.Update(0.25f);
    // The second update would add another error row if the failed action were still scheduled.
    global.Update(0.25f);
    ASSERT_EQ(ErrorRows().size(), 1u);
    EXPECT_NE(ErrorRows()[0].find("attempt to call a nil value"), std::string::npos);
    EXPECT_TRUE(global.IsEmpty());
}

}  // namespace
