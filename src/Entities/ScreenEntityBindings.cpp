// The script class "ScreenEntity": a name only. The screen operations reach the scripts through
// the screen base's class, which does not name this one as its base.
#include "Script/TrackedHolder.h"

#include "Entities/ScreenEntity.h"

void RegisterScreenEntity(lua_State* L) {
    luabind::module(L)[luabind::class_<CScreenEntity>("ScreenEntity")];
}
