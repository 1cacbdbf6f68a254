// The script class "Profiler" and "GetProfiler", which hands out the one profiler (the scripts
// never own it).
#include "Script/TrackedHolder.h"

#include "Script/Profiler.h"

namespace {
void EndSection(Profiler& profiler) { profiler.End(); }
}  // namespace

void RegisterProfiler(lua_State* L) {
    using namespace luabind;
    module(L)[class_<Profiler>("Profiler").def("Begin", &Profiler::Begin).def("End", &EndSection),
              def("GetProfiler", &Profiler::GetInstance)];
}
