// The calls into scripts with typed arguments and results. This pulls in luabind: include it only
// in the translation units that call scripts or bind classes.
#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "Script/TrackedHolder.h"
#include <luabind/object.hpp>

#include "Script/ScriptManager.h"

extern "C" {
#include <lua.h>
}

namespace ScriptCallDetail {

// What a failed call answers: nothing, false, 0, the empty string, null, an empty object.
template <class R>
inline R DefaultResult() {
    return R();
}
template <>
inline void DefaultResult<void>() {}

}  // namespace ScriptCallDetail

template <class R, class F>
R CScriptManager::GuardedCall(F&& call) {
    lua_State* L = m_state;
    if (!L) return ScriptCallDetail::DefaultResult<R>();
    const int top = lua_gettop(L);
    try {
        return call(L);
    } catch (const luabind::error&) {
        // ScriptErrorCallback has reported the message; drop it from the top of the stack.
        lua_settop(L, top);
    } catch (const luabind::cast_failed&) {
        // A result of the wrong type: the default, without a report. Nothing is left behind.
    } catch (const std::exception& e) {
        // An argument the binding library cannot convert (a class never registered) or no
        // memory: the call did not happen; the function and some arguments may still be pushed.
        lua_settop(L, top);
        ReportQuietly(e.what());
    } catch (...) {
        lua_settop(L, top);
        ReportQuietly("unknown C++ exception");
    }
    return ScriptCallDetail::DefaultResult<R>();
}

template <class R, class... A>
R CScriptManager::CallFunction(const std::string& name, const A&... args) {
    return GuardedCall<R>([&](lua_State* L) -> R {
        // The look-up runs inside the protected call: _G's __index may raise.
        PushGlobalCaller();
        luabind::object caller(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        if constexpr (std::is_void<R>::value)
            luabind::call_function<void>(caller, name, args...);
        else
            return luabind::call_function<R>(caller, name, args...);
    });
}

template <class R, class... A>
R CScriptManager::CallMethod(const luabind::object& self, const std::string& name, const A&... args) {
    return GuardedCall<R>([&](lua_State* L) -> R {
        PushMethodCaller();
        luabind::object caller(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        if constexpr (std::is_void<R>::value)
            luabind::call_function<void>(caller, self, name, args...);
        else
            return luabind::call_function<R>(caller, self, name, args...);
    });
}

template <class T>
void CScriptManager::SetGlobal(const std::string& name, T* object) {
    lua_State* L = m_state;
    if (!L) return;
    const int top = lua_gettop(L);
    try {
        // A pointer: the script value refers to the program's object and never deletes it.
        luabind::object value(L, object);
        value.push(L);
    } catch (const std::exception& e) {
        lua_settop(L, top);
        ReportQuietly(e.what());
        return;
    }
    // The assignment honours _G's __newindex, which may raise: it runs protected.
    AssignGlobalFromTop(name);
}
