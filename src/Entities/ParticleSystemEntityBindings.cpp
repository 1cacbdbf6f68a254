// The script class "CParticleSystemEntity". Scripts get particle entities from the objects that
// own them, never build one.
#include "Script/TrackedHolder.h"

#include "Entities/ParticleSystemEntity.h"
#include "Entities/ScriptClassCheck.h"
#include "Framework/Engine/hgeParticleSystem.h"

void RegisterCParticleSystemEntity(lua_State* L) {
    using luabind::class_;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CParticleSystemEntity, TessikFramework::CEntity>("CParticleSystemEntity")
            .def("GetParticleSystem", &CParticleSystemEntity::GetParticleSystem)
    ];
}
