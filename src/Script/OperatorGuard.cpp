/*
 * Puts a guard in front of the operator metamethods that luabind's C++ instances share.
 * GuardOperators swaps each entry for a GuardedOperator closure that keeps luabind's function as
 * an upvalue. When a script uses an operator, the closure first answers for destroyed objects,
 * then refuses operands without a matching operator, and otherwise forwards the call unchanged.
 */
#include "Script/OperatorGuard.h"

#include <cstring>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include "Script/TrackedHolder.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// The metamethods luabind's instance metatable dispatches (its own list, Lua 5.1 names).
const char* const kOperators[] = {"__add", "__sub", "__mul", "__div", "__mod", "__pow", "__lt",
                                  "__le", "__eq", "__call", "__unm", "__tostring", "__concat",
                                  "__len"};

// The index must be absolute: the pushed name would shift a negative one. lua_gettable honours
// "__index", so the lookup is not limited to raw fields.
bool DefinesOperator(lua_State* L, int index, const char* name) {
    if (!luabind::detail::get_instance(L, index)) return false;
    lua_pushstring(L, name);
    lua_gettable(L, index);
    const bool defined = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return defined;
}

// luabind's own equality and text read the objects themselves: a destroyed one equals only
// itself and reads as destroyed.
bool AnswerForDestroyed(lua_State* L, const char* name) {
    if (!name) return false;
    if (std::strcmp(name, "__eq") == 0) {
        if (!ScriptTracking::IsDestroyedValue(L, 1) && !ScriptTracking::IsDestroyedValue(L, 2)) return false;
        lua_pushboolean(L, lua_rawequal(L, 1, 2));
        return true;
    }
    if (std::strcmp(name, "__tostring") == 0 && ScriptTracking::IsDestroyedValue(L, 1)) {
        lua_pushfstring(L, "%s object (destroyed)", luabind::detail::get_instance(L, 1)->crep()->name());
        return true;
    }
    return false;
}

// Upvalues: luabind's dispatch function and the operator's name.
int GuardedOperator(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    if (AnswerForDestroyed(L, name)) return 1;
    // With "2 * obj" the number is operand 1, so the operator has to come from obj; without
    // "__mul" there the script gets the error below.
    if (!luabind::detail::get_instance(L, 1) && !DefinesOperator(L, 2, name)) {
        // Only the right operand is an object, and it has no such operator.
        if (name && std::strcmp(name, "__eq") == 0) {
            lua_pushboolean(L, 0);
            return 1;
        }
        return luaL_error(L, "no %s operator defined for these operands", name ? name : "?");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    // The arguments a, b with the function on top become function, a, b, so the top of 3 less one
    // gives 2 arguments.
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

}  // namespace

void GuardOperators(lua_State* L) {
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    if (!registry) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, registry->cpp_instance());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    for (const char* name : kOperators) {
        lua_pushstring(L, name);
        lua_rawget(L, -2);
        if (!lua_iscfunction(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushstring(L, name);
        // The closure takes luabind's function and the name off the stack as upvalues 1 and 2, so
        // the name is pushed again as the key for lua_rawset.
        lua_pushcclosure(L, &GuardedOperator, 2);
        lua_pushstring(L, name);
        lua_insert(L, -2);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}
