// The script class "AnimEntity". Its constructor gives the garbage collector an entity of its
// own, which leaves the render list when it is collected; "CreateAnimationEntity" gives the
// script a plain reference to an entity that the entity manager owns.
#include <typeinfo>

#include "Script/TrackedHolder.h"

#include "Entities/AnimExEntity.h"
#include "Entities/ScriptClassCheck.h"

void RegisterAnimEntity(lua_State* L) {
    using luabind::class_;
    using luabind::constructor;
    using luabind::def;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CAnimExEntity, TessikFramework::CEntity>("AnimEntity")
            .def(constructor<>())
            .def("SetAnimRef", &CAnimExEntity::SetAnimRef)
            .def("SetHotSpot", &CAnimExEntity::SetHotSpot)
            .def("Play", &CAnimExEntity::Play)
            .def("SetFrame", &CAnimExEntity::SetFrame)
            .def("SetFlip", &CAnimExEntity::SetFlip),
        def("CreateAnimationEntity", &CreateAnimationEntity)
    ];
}
