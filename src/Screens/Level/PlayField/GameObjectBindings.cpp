// The script class "CGameObject". Scene objects belong to the entity manager; scripts get them
// from the screens and hold plain references.
#include <stdexcept>

#include "Script/TrackedHolder.h"

#include "Entities/ParticleSystemEntity.h"
#include "Entities/ScriptClassCheck.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Screens/Level/PlayField/GameObject.h"

namespace {

// The script gets a reference here, which cannot stand for "none", so a missing animation becomes
// an exception that names the object. GetAnimationPtr is bound beside it and passes the null
// through for scripts that want to test for it.
hgeAnimation& GetAnimation(const CGameObject& object) {
    hgeAnimation* animation = object.GetAnimationPtr();
    if (!animation) throw std::runtime_error("GetAnimation: \"" + object.GetName() + "\" has no animation");
    return *animation;
}

// The particle system keeps the sprite without freeing it.
void AddParticleSystem(CGameObject& object, const std::string& fileName, hgeSprite* sprite) {
    object.AddParticleSystem(fileName, ScriptTracking::KeptByProgram(sprite));
}

}  // namespace

// The two free functions above are bound as if they were methods: luabind passes the script's
// object as their first argument.
void RegisterGameObject(lua_State* L) {
    using luabind::class_;

    // The class is declared with CAutoRegisterEntity as its base, so that class has to be
    // registered in this Lua state before the declaration runs.
    RequireScriptClass<CAutoRegisterEntity>(L, "CAutoRegisterEntity");
    luabind::module(L)[
        class_<CGameObject, CAutoRegisterEntity>("CGameObject")
            .def("GetName", &CGameObject::GetName)
            .def("GetAnimation", &GetAnimation)
            .def("GetAnimationPtr", &CGameObject::GetAnimationPtr)
            .def("AddParticleSystem", &AddParticleSystem)
            .def("RemoveParticleSystem", &CGameObject::RemoveParticleSystem)
            .def("GetParticleSystem", &CGameObject::GetParticleSystem)
            .def("DestroyChildren", &CGameObject::DestroyChildren)
            .def("SetClipping", &CGameObject::SetClipping)
            .def("ClearClipping", &CGameObject::ClearClipping)
            .def("Set4V", &CGameObject::Set4V)
            .def("HighlightWithStars", &CGameObject::HighlightWithStars)
    ];
}
