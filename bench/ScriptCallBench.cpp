// The per-frame "OnUpdate" path: one call of a global Lua function with the frame time, through
// the script host (name lookup, luabind's protected call with the error handler, result and
// stack clean-up) against the same call made with the plain Lua C API. The script function does
// a little work so that both include a real call.
#include <benchmark/benchmark.h>

#include "Script/ScriptCall.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

lua_State* PreparedState() {
    CScriptManager* host = CScriptManager::GetInstance();
    host->DoString("elapsed = 0 function OnUpdate(dt) elapsed = elapsed + dt end");
    return host->GetState();
}

void BM_CallFunctionWithFloat(benchmark::State& state) {
    lua_State* L = PreparedState();
    CScriptManager* host = CScriptManager::GetInstance();
    for (auto _ : state) host->CallFunction("OnUpdate", 0.016f);
    benchmark::DoNotOptimize(lua_gettop(L));
}
BENCHMARK(BM_CallFunctionWithFloat);

void BM_PlainLuaCallWithFloat(benchmark::State& state) {
    lua_State* L = PreparedState();
    for (auto _ : state) {
        lua_getglobal(L, "OnUpdate");
        lua_pushnumber(L, 0.016f);
        if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(lua_gettop(L));
}
BENCHMARK(BM_PlainLuaCallWithFloat);

// A callback that fails every frame: reported each time (to the log's pending rows here), the
// stack left as it was.
void BM_CallFunctionThatFails(benchmark::State& state) {
    lua_State* L = PreparedState();
    CScriptManager* host = CScriptManager::GetInstance();
    host->DoString("function Broken(dt) error('broken') end");
    for (auto _ : state) host->CallFunction("Broken", 0.016f);
    if (lua_gettop(L) != 0) state.SkipWithError("the stack grew");
}
BENCHMARK(BM_CallFunctionThatFails);

}  // namespace
