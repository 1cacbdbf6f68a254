// Running code on a script state of the test's own, with the Lua error as the answer.
#pragma once

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace TestSupport {

// Runs the code; the error message, or empty when it ran.
inline std::string RunChunk(lua_State* L, const std::string& code) {
    if (luaL_loadstring(L, code.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0) return std::string();
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    return message.empty() ? "(empty message)" : message;
}

// The value of a script expression as text (in the global "result"), or "error: " and the message.
inline std::string EvalChunk(lua_State* L, const std::string& expression) {
    const std::string error = RunChunk(L, "result = tostring(" + expression + ")");
    if (!error.empty()) return "error: " + error;
    lua_getglobal(L, "result");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

}  // namespace TestSupport
