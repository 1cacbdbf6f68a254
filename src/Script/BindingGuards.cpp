// The binding layer's guards over every registered class (see TrackedHolder.h).
//
// - A script value of a deleted object is a script error "<position>: the <class> object was
//   destroyed"; the holder throws, the binding library's exception handler below adds the
//   position.
// - "__init" sits in the class table, where every instance finds it too. Each class's "__init"
//   is wrapped so that it runs only on the fresh object that the class call makes: reached
//   through an instance, or handed an object that already has one, it is a script error.
// - A method bound to a free function that takes its self as a pointer would be handed null for
//   a nil self ("e.AddElement(nil, child)"). Each such method (found by the first parameter of
//   its signatures) is wrapped to refuse a nil self. Methods whose self is a reference already
//   refuse nil in the binding library's overload match and are left as they are.
#include <cstring>
#include <string>

#include "Script/TrackedHolder.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

extern "C" {
#include <lauxlib.h>
}

namespace ScriptTracking {

namespace {

using luabind::detail::class_rep;
using luabind::detail::object_rep;

// Upvalue 2 of the wrappers: tells a wrapper from luabind's own functions on later runs.
char g_wrapperTag;

void PushDestroyedError(lua_State* L, const ScriptObjectDestroyed& error) {
    luaL_where(L, 1);
    lua_pushstring(L, error.what());
    lua_concat(L, 2);
}

luabind::detail::class_id ClassIdOf(const class_rep* cls) { return cls->classes().get(cls->type()); }

// A luabind object without its C++ object: the one a class call has just made.
bool IsFreshInstance(lua_State* L, int index) {
    object_rep* instance = luabind::detail::get_instance(L, index);
    if (!instance) return false;
    try {
        const std::pair<void*, int> held = instance->get_instance(ClassIdOf(instance->crep()));
        return held.first == nullptr && held.second < 0;
    } catch (const ScriptObjectDestroyed&) {
        return false;
    }
}

// Upvalues: luabind's constructor, the tag, the class's name.
int GuardedConstructor(lua_State* L) {
    if (!IsFreshInstance(L, 1))
        return luaL_error(L, "%s.__init: a constructor runs through its class only, as %s(...)",
                          lua_tostring(L, lua_upvalueindex(3)), lua_tostring(L, lua_upvalueindex(3)));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Upvalues: luabind's function, the tag, "Class.Method".
int GuardedPointerSelf(lua_State* L) {
    if (lua_isnoneornil(L, 1))
        return luaL_error(L, "%s: called without its object (nil self)", lua_tostring(L, lua_upvalueindex(3)));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

bool IsWrapper(lua_State* L, int index) {
    if (!lua_iscfunction(L, index) || !lua_getupvalue(L, index, 2)) return false;
    const bool wrapper = lua_touserdata(L, -1) == &g_wrapperTag;
    lua_pop(L, 1);
    return wrapper;
}

// Whether one of the overloads of the luabind function at index takes its first argument as a
// pointer: its signature reads "R name(T*,...)" or "R name(T const*,...)".
bool TakesPointerFirst(lua_State* L, int index, const std::string& name) {
    if (!lua_getupvalue(L, index, 1)) return false;
    const auto* const* slot = static_cast<luabind::detail::function_object* const*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!slot) return false;
    for (const luabind::detail::function_object* f = *slot; f; f = f->next) {
        f->format_signature(L, name.c_str());
        const std::string signature = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        const size_t open = signature.find(name + "(");
        if (open == std::string::npos) continue;
        const size_t begin = open + name.size() + 1;
        const size_t end = signature.find_first_of(",)", begin);
        if (end != std::string::npos && end > begin && signature[end - 1] == '*') return true;
    }
    return false;
}

void PushWrapper(lua_State* L, int function, lua_CFunction wrapper, const std::string& text) {
    lua_pushvalue(L, function);
    lua_pushlightuserdata(L, &g_wrapperTag);
    lua_pushlstring(L, text.data(), text.size());
    lua_pushcclosure(L, wrapper, 3);
}

// The class table (what instances see) and the default table (what the class value sees) each
// hold an "__init".
void GuardClassTable(lua_State* L, const class_rep* cls, bool defaults) {
    if (defaults)
        cls->get_default_table(L);
    else
        cls->get_table(L);
    const int table = lua_gettop(L);
    // Keys are collected first: the table is not changed while it is walked.
    std::vector<std::pair<std::string, bool>> wrap;  // name, constructor
    lua_pushnil(L);
    while (lua_next(L, table)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1) && !IsWrapper(L, -1) &&
            luabind::detail::is_luabind_function(L, -1)) {
            const std::string key = lua_tostring(L, -2);
            if (key == "__init")
                wrap.emplace_back(key, true);
            else if (!defaults && key.compare(0, 2, "__") != 0 && TakesPointerFirst(L, lua_gettop(L), key))
                wrap.emplace_back(key, false);
        }
        lua_pop(L, 1);
    }
    for (const auto& entry : wrap) {
        lua_pushlstring(L, entry.first.data(), entry.first.size());
        lua_pushvalue(L, -1);
        lua_rawget(L, table);
        const int function = lua_gettop(L);
        if (entry.second)
            PushWrapper(L, function, &GuardedConstructor, cls->name());
        else
            PushWrapper(L, function, &GuardedPointerSelf, std::string(cls->name()) + "." + entry.first);
        lua_remove(L, function);
        lua_rawset(L, table);
    }
    lua_pop(L, 1);
}

}  // namespace

bool IsDestroyedValue(lua_State* L, int index) {
    object_rep* instance = luabind::detail::get_instance(L, index);
    if (!instance) return false;
    try {
        instance->get_instance(ClassIdOf(instance->crep()));
    } catch (const ScriptObjectDestroyed&) {
        return true;
    }
    return false;
}

void GuardScriptClasses(lua_State* L) {
    static bool handlerRegistered = false;
    if (!handlerRegistered) {
        handlerRegistered = true;
        luabind::register_exception_handler<ScriptObjectDestroyed>(&PushDestroyedError);
    }
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    if (!registry) return;
    for (const auto& entry : registry->get_classes()) {
        GuardClassTable(L, entry.second, false);
        GuardClassTable(L, entry.second, true);
    }
}

}  // namespace ScriptTracking
