// The memory function of every script state. luabind keeps its objects in Lua userdata and needs
// them 16-byte aligned, but Lua 5.1 places userdata 40 bytes into a block, so plain malloc gives
// only 8. This allocator hands Lua blocks that start 8 bytes past malloc's 16-byte boundary,
// which puts every userdata on a 16-byte boundary.
#pragma once

#include <cstddef>

struct lua_State;

// lua_Alloc: a new size of 0 frees the block.
void* ScriptAllocate(void* userData, void* block, size_t oldSize, size_t newSize);

// A state on ScriptAllocate with the script library's own libraries and the binding library
// opened, and a panic function that says what happened. Null when memory runs out.
lua_State* NewScriptState();
