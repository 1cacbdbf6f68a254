// The script class "SoundEntity". It has no constructor: "CreateSoundEntity" gives the script a
// plain reference to an entity that the entity manager owns.
#include "Script/TrackedHolder.h"

#include "Entities/ScriptClassCheck.h"
#include "Entities/SoundEntity.h"

void RegisterSoundEntity(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CSoundEntity, TessikFramework::CEntity>("SoundEntity")
            .def("Play", &CSoundEntity::Play)
            .def("StopSound", &CSoundEntity::StopSound)
            .def("SetVolume", &CSoundEntity::SetVolume)
            .def("IsPlaying", &CSoundEntity::IsPlaying),
        def("CreateSoundEntity", &CreateSoundEntity)
    ];
}
