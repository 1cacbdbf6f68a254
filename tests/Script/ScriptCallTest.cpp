// Calls into scripts by name: every kind of argument and result the program uses, what a failed
// call answers, that each script error is reported exactly once, and that failures leave the
// Lua stack as they found it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/Engine/hgeVector.h"
#include "Script/ScriptCall.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lauxlib.h>
}

namespace {

// Passed by address, such a list is filled by the script in place; passed by value, the script
// works on its own copy. The list cases below show both.
typedef std::vector<std::string> StringList;

// A program-owned object the scripts get references to.
class Probe {
public:
    // Counts the Probe objects now alive, which lets the collector test tell whether a script
    // deleted one.
    static int live;
    Probe() { ++live; }
    ~Probe() { --live; }
    // An implicit copy would not raise live, yet its destructor would lower it. With copying
    // deleted the count stays true, and scripts have to work on the very object they are given.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }

private:
    int m_value = 0;
};
int Probe::live = 0;

// Lets a C++ exception start below a script call. The case that uses it expects the exception to
// arrive as an ordinary script error that names its type and its text.
void ThrowFromBoundFunction() { throw std::runtime_error("bound function failed"); }
// Goes back into the script manager while a script call is still running, which gives the nested
// case a failing call inside a call that succeeds.
void CallByName(const std::string& name) { CScriptManager::GetInstance()->CallFunction(name); }

class ScriptCallTest : public TestSupport::ScriptHostTest<ScriptCallTest> {
public:
    // Makes Probe and the two free functions known to scripts. The constructor is bound too,
    // because the collector test lets a script build its own Probe. The game manager's bindings
    // add the vector and string list classes that some of the calls pass as arguments.
    void RegisterBindings() {
        luabind::module(L)[luabind::class_<Probe>("Probe")
                               .def(luabind::constructor<>())
                               .def("SetValue", &Probe::SetValue)
                               .def("GetValue", &Probe::GetValue),
                           luabind::def("ThrowFromBoundFunction", &ThrowFromBoundFunction),
                           luabind::def("CallByName", &CallByName)];
        RegisterGameManagerBindings(L);
    }

protected:
    // A global of the state as text ("nil" when unset).
    std::string Global(const char* name) {
        // Nil is told apart before the conversion so that an unset global reads as "nil". The
        // value is popped again, so a test may call this between two stack measurements without
        // upsetting them.
        lua_getglobal(L, name);
        std::string text = lua_isnil(L, -1) ? "nil" : CScriptManager::ErrorText(L, -1);
        lua_pop(L, 1);
        return text;
    }
};

std::string Text(bool value) { return value ? "true" : "false"; }

// One row of the table test. The call turns whatever result it gets into text, so that bools,
// pointers, objects and strings can all be compared with one expected string.
struct CallCase {
    const char* title;
    const char* script;  // defines the functions the call uses
    std::function<std::string(CScriptManager*, Probe*)> call;
    std::string expected;
    // The one Error row the call must write ("" for none); the row must contain this text.
    std::string error;
};

TEST_F(ScriptCallTest, EveryVariantAnswersItsResultOrItsDefaultWithOneReportPerError) {
    Probe probe;
    // Several cases rest on this 7: "seven=7", the comparison with 7, and the sum 7 + 7 = 14. The
    // probe is shared by all the cases, so a case that changed its value would break the later
    // ones.
    probe.SetValue(7);
    // Globals outlive a case, so F stays defined until the next script replaces it; the cases
    // without a script therefore call NoSuchFunction, a name that no case defines. The order of
    // the cases that set got must match expectedGot below.
    const std::vector<CallCase> cases = {
        {"undefined function, no result", "", [](CScriptManager* h, Probe*) { h->CallFunction("NoSuchFunction"); return std::string("done"); },
         "done", "attempt to call a nil value"},
        {"undefined function, bool", "", [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("NoSuchFunction")); },
         "false", "attempt to call a nil value"},
        {"a global that is no function", "NotAFunction = 3",
         [](CScriptManager* h, Probe*) { h->CallFunction("NotAFunction"); return std::string("done"); }, "done",
         "attempt to call a number value"},
        {"bool callback returning nothing", "function F() end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "false", ""},
        {"bool callback returning 1", "function F() return 1 end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "false", ""},
        {"bool callback returning true", "function F() return true end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "true", ""},
        {"string callback returning 5", "function F(probe, line) return 5 end",
         [](CScriptManager* h, Probe* p) { return "[" + h->CallFunction<std::string>("F", p, std::string("x")) + "]"; },
         "[]", ""},
        {"string callback with an object and a string", "function F(probe, line) return line .. probe:GetValue() end",
         [](CScriptManager* h, Probe* p) { return h->CallFunction<std::string>("F", p, std::string("seven=")); },
         "seven=7", ""},
        {"pointer callback returning nil", "function F() return nil end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<Probe*>("F") == nullptr); }, "true", ""},
        {"pointer callback returning a number", "function F() return 12 end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<Probe*>("F") == nullptr); }, "true", ""},
        {"pointer callback returning the object it got", "function F(probe) return probe end",
         [](CScriptManager* h, Probe* p) { return Text(h->CallFunction<Probe*>("F", p) == p); }, "true", ""},
        {"bool callback on an object", "function F(probe) return probe:GetValue() == 7 end",
         [](CScriptManager* h, Probe* p) { return Text(h->CallFunction<bool>("F", p)); }, "true", ""},
        {"script object", "function F() return { answer = 42 } end",
         [](CScriptManager* h, Probe*) {
             // The table comes back as a handle to the script's own value, and its field is read
             // through that handle after the call has ended.
             luabind::object o = h->CallFunction<luabind::object>("F");
             return std::to_string(luabind::object_cast<int>(o["answer"]));
         },
         "42", ""},
        {"script object of an undefined function", "",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<luabind::object>("NoSuchFunction").is_valid()); },
         "false", "attempt to call a nil value"},
        {"bool argument", "function F(b) got = tostring(b) end",
         [](CScriptManager* h, Probe*) { h->CallFunction("F", true); return std::string(); }, "", ""},
        {"int argument", "function F(n) got = n * 2 end",
         [](CScriptManager* h, Probe*) { h->CallFunction("F", -21); return std::string(); }, "", ""},
        {"unsigned argument", "function F(n) got = n end",
         [](CScriptManager* h, Probe*) { h->CallFunction("F", 4000000000u); return std::string(); }, "", ""},
        {"float argument", "function F(dt) got = dt * 4 end",
         [](CScriptManager* h, Probe*) { h->CallFunction("F", 0.25f); return std::string(); }, "", ""},
        {"string argument", "function F(name) got = 'pressed ' .. name end",
         [](CScriptManager* h, Probe*) { h->CallFunction("F", std::string("Play")); return std::string(); }, "", ""},
        {"two objects", "function F(a, b) got = a:GetValue() + b:GetValue() end",
         [](CScriptManager* h, Probe* p) { h->CallFunction("F", p, p); return std::string(); }, "", ""},
        {"two vectors, copied", "function F(a, b) a.x = 100 got = (a + b).x .. ',' .. (a + b).y end",
         [](CScriptManager* h, Probe*) {
             // The vectors go over by value. The script sets x of its copy to 100, so got becomes
             // 100 + 3 and 2 + 4, "103,6", while a.x here is still 1.
             hgeVector a(1, 2), b(3, 4);
             h->CallFunction("F", a, b);
             return std::to_string(static_cast<int>(a.x));
         },
         "1", ""},
        {"a string list to fill", "function F(list) list:push_back('lamp') list:push_back('key') end",
         [](CScriptManager* h, Probe*) {
             // The address is passed, so the two push_back calls of the script reach this very
             // list. The size is checked before the elements are read.
             StringList list;
             h->CallFunction("F", &list);
             return list.size() == 2 ? list[0] + "+" + list[1] : std::string("wrong size");
         },
         "lamp+key", ""},
        {"a copied list and a list to fill",
         "function F(names, out) names:push_back('extra') for i = 0, names:size() - 1 do out:push_back(names:get(i)) end end",
         [](CScriptManager* h, Probe*) {
             // names goes by value and out by address. The script adds 'extra' to its copy and
             // writes three entries to out, so names still has 2 entries and the result is
             // "2:cup,extra". The test for an empty out keeps back() from being called on an empty
             // list.
             StringList names = {"cup", "pen"}, out;
             h->CallFunction("F", names, &out);
             return std::to_string(names.size()) + ":" + (out.empty() ? "" : out[0] + "," + out.back());
         },
         "2:cup,extra", ""},
        {"a nested call that fails inside", "function Inner() error('inner failure') end\n"
                                            "function F() CallByName('Inner') return true end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "true", "inner failure"},
        {"an error two script levels down", "function G() error('deep failure') end\nfunction F() G() return true end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "false", "deep failure"},
        {"error with a table", "function F() error({}) end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "false",
         "(error object is a table value)"},
        {"error with nil", "function F() error(nil) end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "false",
         "(error object is a nil value)"},
        {"error with a number", "function F() error(42) end",
         [](CScriptManager* h, Probe*) { return "[" + h->CallFunction<std::string>("F") + "]"; }, "[]", "42"},
        {"endless recursion", "function F() return F() + 1 end",
         [](CScriptManager* h, Probe*) { return Text(h->CallFunction<bool>("F")); }, "false", "stack overflow"},
        {"a bound method called with a wrong argument type", "function F(probe) probe:SetValue('many') end",
         [](CScriptManager* h, Probe* p) { h->CallFunction("F", p); return std::to_string(p->GetValue()); }, "7",
         "No matching overload found, candidates:"},
        {"a bound method called on a value that is not its object", "function F(probe) probe.GetValue(5) end",
         [](CScriptManager* h, Probe* p) { h->CallFunction("F", p); return std::string(); }, "",
         "No matching overload found, candidates:"},
        {"a bound function that throws", "function F() ThrowFromBoundFunction() end",
         [](CScriptManager* h, Probe*) { h->CallFunction("F"); return std::string("done"); }, "done",
         "std::runtime_error: 'bound function failed'"},
    };
    // What got holds after each case that sets it, in table order: -21 * 2 is -42, 0.25 * 4 is 1,
    // and 4000000000, which is above the range of a 32-bit int, must arrive without turning
    // negative.
    const std::vector<std::string> expectedGot = {"true", "-42", "4000000000", "1", "pressed Play", "14", "103,6"};
    size_t gotIndex = 0;

    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Clears what the previous case left in got; otherwise a case that does not set it would
        // seem to have done so and would use up an expected value.
        lua_pushnil(L);
        lua_setglobal(L, "got");
        host->DoString(c.script);
        // The log keeps growing over the cases, so the number of rows before the call is noted and
        // those rows are cut off afterwards. It is taken after DoString so that it covers the call
        // alone.
        const size_t errorsBefore = ErrorRows().size();
        const int top = lua_gettop(L);

        EXPECT_EQ(c.call(host, &probe), c.expected);

        // Holds for successful and failed calls alike: result, error message and error handler
        // must all be off the stack again.
        EXPECT_EQ(lua_gettop(L), top);
        std::vector<std::string> errors = ErrorRows();
        errors.erase(errors.begin(), errors.begin() + static_cast<long>(errorsBefore));
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            // Exactly one row, also for the errors that pass through two script levels or a nested
            // call. The assertion stops the test before errors[0] is read from an empty list.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].compare(0, 11, "Lua error: "), 0) << errors[0];
            // Looks for the text anywhere in the row, because Lua puts the chunk name and the line
            // in front of many messages.
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
        // A case that leaves got unset takes no entry from expectedGot, so the index advances just
        // for those that report through it.
        if (Global("got") != "nil") {
            ASSERT_LT(gotIndex, expectedGot.size());
            EXPECT_EQ(Global("got"), expectedGot[gotIndex++]);
        }
    }
    // Catches a case that should have set got but did not: the values after it would be compared
    // one place off, and the index would end short.
    EXPECT_EQ(gotIndex, expectedGot.size());
}

TEST_F(ScriptCallTest, HugeErrorMessagesAreReportedWhole) {
    // Level 0 makes error() leave out the position, so the row can be compared as a whole: the
    // prefix and one million letters, with nothing cut off.
    host->DoString("function F() error(string.rep('x', 1000000), 0) end");
    EXPECT_FALSE(host->CallFunction<bool>("F"));
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Lua error: " + std::string(1000000, 'x'));
}

TEST_F(ScriptCallTest, FailingCallsNeverGrowTheStack) {
    host->DoString("function Fail(dt) error('every frame') end\nfunction WrongType() return 'text' end");
    const int top = lua_gettop(L);
    // Two of the three calls fail with an error in each round, which gives 1000 * 2 = 2000 rows.
    // The third returns a string where a bool is asked for and answers false without a row.
    for (int frame = 0; frame < 1000; ++frame) {
        host->CallFunction("Fail", 0.01f);
        host->CallFunction("Undefined", 0.01f);
        EXPECT_FALSE(host->CallFunction<bool>("WrongType"));
        ASSERT_EQ(lua_gettop(L), top) << "frame " << frame;
    }
    // One report per failing call and frame; the wrong result type is not reported.
    EXPECT_EQ(ErrorRows().size(), 2000u);

    // The three results of the chunk have no taker and must be dropped, or each such chunk would
    // leave the stack higher.
    host->DoString("return 1, 2, 3");
    EXPECT_EQ(lua_gettop(L), top);
    host->DoString("error({})");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(ErrorRows().back(), "Lua error: (error object is a table value)");
}

TEST_F(ScriptCallTest, TheHandlerReportsOnceAndLeavesTheMessageOnTop) {
    const int top = lua_gettop(L);
    // Calls the handler directly, with the message on top as lua_pcall would leave it. The answer
    // 1 is the number of results, so the message has to be the top value for Lua to hand it on.
    lua_pushstring(L, "handler message");
    EXPECT_EQ(ScriptErrorCallback(L), 1);
    ASSERT_EQ(lua_gettop(L), top + 1);
    EXPECT_STREQ(lua_tostring(L, -1), "handler message");
    lua_pop(L, 1);

    // For a value without text the log row names its type, while the table itself stays on the
    // stack as the error value.
    lua_newtable(L);
    EXPECT_EQ(ScriptErrorCallback(L), 1);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(ErrorRows(), (std::vector<std::string>{"Lua error: handler message",
                                                     "Lua error: (error object is a table value)"}));
}

// Counts reports; optionally fails a script call of its own while it shows one, as a console
// that is still being built would.
class RecordingListener : public IScriptErrorListener {
public:
    void OnScriptError(const std::string& message) override {
        // Recorded before the nested call, so the message is kept whatever that call does.
        messages.push_back(message);
        // This call fails too, so its report arises while the listener is still busy with the
        // first one.
        if (failWhileReporting) CScriptManager::GetInstance()->CallFunction("AlsoUndefined");
    }
    std::vector<std::string> messages;
    bool failWhileReporting = false;
};

TEST_F(ScriptCallTest, TheListenerHearsEachReportOnceAndIsNotReenteredByItsOwnFailure) {
    RecordingListener listener;
    host->SetErrorListener(&listener);
    host->CallFunction("Undefined");
    host->DoString("this is not lua");
    ASSERT_EQ(listener.messages.size(), 2u);
    EXPECT_NE(listener.messages[0].find("attempt to call a nil value"), std::string::npos);
    // The listener gets the bare message, without the "Lua error: " that the log rows carry. The
    // nine characters compared are the start of Lua's name for a string chunk.
    EXPECT_EQ(listener.messages[1].compare(0, 9, "[string \""), 0) << listener.messages[1];

    listener.failWhileReporting = true;
    host->CallFunction("Undefined");
    // The listener is a local object, so it is taken off the host before the end of the test
    // destroys it.
    host->SetErrorListener(nullptr);
    // The listener's own failure went to the log only.
    EXPECT_EQ(listener.messages.size(), 3u);
    // Four rows: two from the first part, then the failed call and the listener's own failed call.
    // The listener heard three of them.
    EXPECT_EQ(ErrorRows().size(), 4u);
}

TEST_F(ScriptCallTest, ProgramObjectsHandedToScriptsAreNeverDeletedByTheCollector) {
    // The checks below are relative to this count, so Probe objects that were alive earlier do not
    // matter.
    const int before = Probe::live;
    Probe* owned = new Probe;
    owned->SetValue(3);
    host->SetGlobal("owned", owned);
    // The global is cleared first, so that the forced collection really disposes of the script's
    // reference. Without the explicit collect, the check below might pass merely because no
    // collection had happened yet.
    host->DoString("seen = owned:GetValue() owned = nil collectgarbage('collect')");
    EXPECT_EQ(Global("seen"), "3");
    host->DoString("function Keep(p) kept = p end");
    host->CallFunction("Keep", owned);
    // Keep stored its argument in a global that outlived the call. This does for an object passed
    // as an argument what the lines above did for one set as a global.
    host->DoString("kept = nil collectgarbage('collect')");
    EXPECT_EQ(Probe::live, before + 1);
    delete owned;

    // An object a script constructs belongs to the script state.
    host->DoString("local p = Probe() p:SetValue(1) p = nil collectgarbage('collect')");
    // The Probe made by the script was reachable through a local alone, so the collection destroys
    // it, and with owned deleted above the count is back where it began.
    EXPECT_EQ(Probe::live, before);
}

TEST_F(ScriptCallTest, MethodsOfScriptObjectsAreCalledWithTheObjectFirst) {
    host->DoString("Manager = { name = 'none' }\n"
                   "function Manager:SetName(name) self.name = name end\n"
                   "function Manager:GetName() return self.name end");
    luabind::object manager = luabind::globals(L)["Manager"];
    const int top = lua_gettop(L);
    // The object goes in front of the arguments as self, so SetName changes the name in Manager,
    // and GetName reads "Ada" back from the same table.
    host->CallMethod(manager, "SetName", std::string("Ada"));
    EXPECT_EQ(host->CallMethod<std::string>(manager, "GetName"), "Ada");
    EXPECT_TRUE(ErrorRows().empty());

    // Three ways to fail: a table without the method, a number in place of the object, and an
    // object that holds no value. Each must give one row and leave the stack as it was.
    host->CallMethod(manager, "Missing");
    host->CallMethod(luabind::object(L, 5), "SetName", std::string("x"));
    host->CallMethod(luabind::object(), "SetName", std::string("x"));
    EXPECT_EQ(lua_gettop(L), top);
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("attempt to call method 'Missing' (a nil value)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("a number value"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("a nil value"), std::string::npos) << errors[2];
}

TEST_F(ScriptCallTest, MadeScriptCallsCallTheGlobalThatBearsTheNameWhenInvoked) {
    // Made before Counted exists, so making the call must not look the function up. The second
    // definition replaces the first between the two calls, which gives 1 + 10 = 11; a call that
    // held on to the first function would end at 2.
    std::function<void()> call = MakeScriptCall("Counted");
    host->DoString("calls = 0 function Counted() calls = calls + 1 end");
    call();
    host->DoString("function Counted() calls = calls + 10 end");
    call();
    EXPECT_EQ(Global("calls"), "11");
}

}  // namespace
