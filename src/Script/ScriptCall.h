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

// Pushes the arguments with the binding library's own conversions, as its calls do.
inline void PushArguments(lua_State*) {}
template <class A, class... Rest>
inline void PushArguments(lua_State* L, const A& first, const Rest&... rest) {
    luabind::detail::convert_to_lua(L, first);
    PushArguments(L, rest...);
}

// The value on top of the stack as R, converted as the binding library converts a result; the
// default when it is of another type.
template <class R>
inline R TopAs(lua_State* L) {
    typename boost::mpl::apply_wrap2<luabind::detail::default_policy, R, luabind::detail::lua_to_cpp>::type converter;
    if (converter.match(L, LUABIND_DECORATE_TYPE(R), -1) < 0) return DefaultResult<R>();
    return converter.apply(L, LUABIND_DECORATE_TYPE(R), -1);
}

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

template <class R>
R CScriptManager::ProtectedCall(int handler, int nargs) {
    lua_State* L = m_state;
    // A failure has been reported by the handler; its message goes with the rest.
    if (lua_pcall(L, nargs, std::is_void<R>::value ? 0 : 1, handler) != 0) {
        lua_settop(L, handler - 1);
        return ScriptCallDetail::DefaultResult<R>();
    }
    if constexpr (std::is_void<R>::value) {
        lua_settop(L, handler - 1);
    } else {
        R result = ScriptCallDetail::TopAs<R>(L);
        lua_settop(L, handler - 1);
        return result;
    }
}

template <class R, class... A>
R CScriptManager::CallFunction(const std::string& name, const A&... args) {
    return GuardedCall<R>([&](lua_State* L) -> R {
        const int handler = PushErrorHandler();
        int nargs = static_cast<int>(sizeof...(A));
        // Anything but a function held by _G itself is looked up inside the protected call,
        // where a raising __index is an ordinary script error.
        if (!PushGlobalFunction(name)) {
            PushGlobalCaller();
            lua_pushlstring(L, name.data(), name.size());
            ++nargs;
        }
        ScriptCallDetail::PushArguments(L, args...);
        return ProtectedCall<R>(handler, nargs);
    });
}

template <class R, class... A>
R CScriptManager::CallMethod(const luabind::object& self, const std::string& name, const A&... args) {
    return GuardedCall<R>([&](lua_State* L) -> R {
        const int handler = PushErrorHandler();
        PushMethodCaller();
        ScriptCallDetail::PushArguments(L, self, name, args...);
        return ProtectedCall<R>(handler, static_cast<int>(2 + sizeof...(A)));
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
