#include "Script/ScriptAllocator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <luabind/open.hpp>

#include "Script/OperatorGuard.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

constexpr size_t kOffset = 8;

// An error outside any protected call: Lua ends the program after this returns.
int ScriptPanic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
    return 0;
}

}  // namespace

void* ScriptAllocate(void*, void* block, size_t, size_t newSize) {
    char* real = block ? static_cast<char*>(block) - kOffset : nullptr;
    if (newSize == 0) {
        std::free(real);
        return nullptr;
    }
    // Lua's own size checks let sizes within the offset of SIZE_MAX through; the sum would wrap
    // to a tiny block. Refusing them makes Lua raise "not enough memory".
    if (newSize > SIZE_MAX - kOffset) return nullptr;
    char* grown = static_cast<char*>(std::realloc(real, newSize + kOffset));
    return grown ? grown + kOffset : nullptr;
}

lua_State* NewScriptState() {
    lua_State* L = lua_newstate(&ScriptAllocate, nullptr);
    if (!L) return nullptr;
    lua_atpanic(L, &ScriptPanic);
    luaL_openlibs(L);
    luabind::open(L);
    GuardOperators(L);
    return L;
}
