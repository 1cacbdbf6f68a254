// Script values of the program's objects on the two hot paths: a script calling a method of an
// entity (the self converted back, which asks whether the entity lives), and the program calling
// a script function with an entity (a new script value made for it). Each iteration is one call.
#include <benchmark/benchmark.h>

#include "Framework/Entity.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"

extern "C" {
#include <lua.h>
}

namespace {

TessikFramework::CEntity* PreparedEntity() {
    static TessikFramework::CEntity* entity = nullptr;
    if (!entity) {
        RunScriptRegistrations();
        entity = new TessikFramework::CEntity;
        CScriptManager* host = CScriptManager::GetInstance();
        host->SetGlobal("e", entity);
        host->DoString("function Touch(n) local x = 0 for i = 1, n do x = x + e:GetX() end return x end\n"
                       "function OnEntity(entity) return entity end");
    }
    return entity;
}

void BM_ScriptMethodCallOnEntity(benchmark::State& state) {
    PreparedEntity();
    lua_State* L = CScriptManager::GetInstance()->GetState();
    const int perRun = 1000;
    for (auto _ : state) {
        lua_getglobal(L, "Touch");
        lua_pushinteger(L, perRun);
        if (lua_pcall(L, 1, 1, 0) != 0) state.SkipWithError("Touch failed");
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * perRun);
}
BENCHMARK(BM_ScriptMethodCallOnEntity);

void BM_CallFunctionWithEntity(benchmark::State& state) {
    TessikFramework::CEntity* entity = PreparedEntity();
    CScriptManager* host = CScriptManager::GetInstance();
    for (auto _ : state) host->CallFunction("OnEntity", entity);
    lua_gc(host->GetState(), LUA_GCCOLLECT, 0);
}
BENCHMARK(BM_CallFunctionWithEntity);

}  // namespace
