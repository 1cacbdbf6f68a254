// The script class "Timer": scripts only hand timers to the delayed calls and clear them.
#include "Script/TrackedHolder.h"

#include "Extended/Timer/Timer.h"

void RegisterTimer(lua_State* L) {
    using namespace luabind;
    // Timers belong to their owners (screens, the game manager): scripts get plain references.
    module(L)[class_<Timer>("Timer").def("Clear", &Timer::Clear)];
}
