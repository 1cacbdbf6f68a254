// What the script targets share to keep each input bounded on the game's own script state: a
// count hook that raises an error after a number of instructions (and again every thousand
// after that, so a pcall in a loop cannot outlast it), an allocator that refuses memory past a
// cap, guards on the library functions that would leave the process, start programs, touch
// files or read standard input, and a snapshot that puts the globals, the tables among them and
// the metatables of the value types back as they were after each input.
#pragma once

#include <cstddef>

struct lua_State;

namespace FuzzSupport {

// Installs the guards, takes the snapshot and caps the allocator. Call once, after everything
// the inputs may rely on is in the state.
void SandboxScriptState(lua_State* L, long maxThousandInstructions);

// Around each input: the counts start again and the hook runs from Begin to End; End collects
// the input's garbage, puts the globals back and collects again.
void BeginScriptInput(lua_State* L);
void EndScriptInput(lua_State* L);

// Runs code as a chunk with args arguments on the stack; false (message on the stack) when it
// does not compile or raises an error.
bool RunScriptChunk(lua_State* L, const char* code, int args, int results);

}  // namespace FuzzSupport
