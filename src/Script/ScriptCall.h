// The calls into scripts with typed arguments and results. This pulls in luabind: include it only
// in the translation units that call scripts or bind classes.
#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include <luabind/luabind.hpp>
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
        if constexpr (std::is_void<R>::value)
            luabind::call_function<void>(L, name.c_str(), args...);
        else
            return luabind::call_function<R>(L, name.c_str(), args...);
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
        luabind::globals(L)[name] = object;
    } catch (const std::exception& e) {
        lua_settop(L, top);
        ReportQuietly(e.what());
    }
}
