// Registration guard for script classes with a script base from another registration: the
// binding library cannot derive from a class it has not registered, so a missing base becomes
// the registration's error instead of a crash. Include only in binding files (pulls in luabind).
#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

template <class Base>
void RequireScriptClass(lua_State* L, const char* scriptName) {
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    if (!registry || !registry->find_class(typeid(Base)))
        throw std::runtime_error(std::string("the script base class \"") + scriptName + "\" is not registered");
}
