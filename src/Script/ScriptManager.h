// The script host: the one Lua 5.1 state of the run. It runs script files and code strings,
// calls global script functions by name, sets globals to program objects and reports every
// script error once (to the error listener, then as an Error row "Lua error: " + message in the
// HTML log). No script error reaches the calling code: every entry point answers a fixed default.
//
// This header stays free of luabind. The templates CallFunction, CallMethod and SetGlobal are
// defined in Script/ScriptCall.h; include that in the few files that call scripts with
// arguments or results.
#pragma once

#include <functional>
#include <string>

#include <luabind/object_fwd.hpp>

struct lua_State;

// Where script errors are shown besides the log. The developer console plugs in here when its
// script class is registered (and is made by the first report); until then the reports go to
// the log alone.
class IScriptErrorListener {
public:
    virtual ~IScriptErrorListener() = default;
    virtual void OnScriptError(const std::string& message) = 0;
};

class CScriptManager {
public:
    // The one host, made with its state on the first call and destroyed at program exit.
    static CScriptManager* GetInstance();

    // Null once Close has run.
    lua_State* GetState() const { return m_state; }

    // Compiles and runs the code; the chunk name is the code itself.
    void DoString(const std::string& code);
    // Loads the file through the data-path resolver and runs it; the chunk name is the path as
    // given, so messages begin with it and the line.
    void DoFile(const std::string& path);

    // Calls the global function name with the arguments and answers its result as R. On any
    // failure the answer is R's default (nothing, false, 0, the empty string, null, an empty
    // object); a script error is reported once, a result of the wrong type is not reported.
    template <class R = void, class... A>
    R CallFunction(const std::string& name, const A&... args);
    // The same for the method name of a script object (called with the object first). A value
    // without such a method is reported like any script error.
    template <class R = void, class... A>
    R CallMethod(const luabind::object& self, const std::string& name, const A&... args);
    // The global name refers to the program's object; the program keeps owning it.
    template <class T>
    void SetGlobal(const std::string& name, T* object);

    // One report of the value on top of the state's stack.
    void ReportError();
    // Reports a message of a script error: listener first, then the log row.
    void ReportErrorMessage(const std::string& message);

    void SetErrorListener(IScriptErrorListener* listener) { m_listener = listener; }
    IScriptErrorListener* GetErrorListener() const { return m_listener; }

    // The orderly end of scripting: the state is closed (script-owned objects are collected)
    // while everything they may touch still exists. Afterwards nothing runs: calls answer their
    // defaults and files and strings are ignored.
    void Close();
    bool IsClosed() const { return m_closed; }

    // The text of a script error value: strings and numbers as they read, anything else as
    // "(error object is a <type> value)".
    static std::string ErrorText(lua_State* L, int index);

private:
    CScriptManager() = default;
    ~CScriptManager();
    CScriptManager(const CScriptManager&) = delete;
    CScriptManager& operator=(const CScriptManager&) = delete;

    static void DestroyAtExit();
    void Open();
    // A report from a catch block: nothing thrown while reporting escapes.
    void ReportQuietly(const char* message) noexcept;
    // Runs the chunk that a load with status left on the stack; reports a failure once and
    // leaves the stack top at top.
    void RunLoadedChunk(int status, int top);
    // Pushes the function that looks a method up and calls it, inside the protected call.
    void PushMethodCaller();
    // Pushes the function that looks a global up (its first argument names it) and calls it.
    void PushGlobalCaller();
    // Pushes the error handler of the calls (ScriptErrorCallback); answers its stack index.
    int PushErrorHandler();
    // Pushes the global name when _G itself holds a function there, so that no metamethod takes
    // part in the look-up; otherwise pushes nothing and answers false.
    bool PushGlobalFunction(const std::string& name);
    // Calls the function below the nargs arguments on top, the handler at index handler below it,
    // and answers its result as R (the default on a failure or a result of another type); the
    // stack ends below the handler.
    template <class R>
    R ProtectedCall(int handler, int nargs);
    // Assigns the value on top of the stack to the global name in a protected call, reporting a
    // failure once; the value is popped.
    void AssignGlobalFromTop(const std::string& name);
    // Runs call (a luabind call yielding R); every failure answers the default with the stack
    // top as it was, reported once where a report is due.
    template <class R, class F>
    R GuardedCall(F&& call);

    lua_State* m_state = nullptr;
    bool m_closed = false;
    bool m_reporting = false;  // a report is being delivered to the listener
    // Registry references (LUA_NOREF until made), kept so that a call makes no closures.
    int m_methodCaller = -2;
    int m_globalCaller = -2;
    int m_errorHandler = -2;
    IScriptErrorListener* m_listener = nullptr;
};

// The binding library's error handler for every call it makes into scripts: reports the message
// once, leaves it on top and answers 1, so the failed call ends with the message as its error.
int ScriptErrorCallback(lua_State* L);

// A callable that calls the global script function name without arguments.
std::function<void()> MakeScriptCall(const std::string& name);
