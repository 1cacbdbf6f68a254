// The effectors' script classes: "TessikAnimationEffector", "AnimationEffector" (owned by the
// script that constructs it) and "AutoRegAnimationEffector" (owned by the entity manager however
// it is made, so the script's value only refers to it), and "CreateAnimationEffector".
//
// "TessikAnimationEffector" has no script base, so the entity operations are bound as free
// functions of the effector: the binding library could not reach them through CEntity.
#include <stdexcept>
#include <string>

#include "Script/TrackedHolder.h"

#include "Entities/EntityOwner.h"
#include "Entities/AnimationEffectorEx.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/ScriptClassCheck.h"
#include "Framework/CEngine.h"

namespace {

using TessikFramework::CAnimationEffector;
using TessikFramework::CEntity;

void AttachTo(CAnimationEffectorEx& effector, CEntity* target) { effector.AttachTo(target); }
void AttachToByName(CAutoRegisterAnimationEffector& effector, const std::string& fullName) { effector.AttachTo(fullName); }
void Stop(CAnimationEffectorEx& effector) { effector.Stop(); }
bool IsPaused(const CAnimationEffectorEx& effector) { return effector.IsPaused(); }
void Destroy(CAnimationEffectorEx& effector) { effector.Destroy(); }
void SetToStart(CAnimationEffectorEx& effector) { effector.SetToStart(); }
void SetToFinish(CAnimationEffectorEx& effector) { effector.SetToFinish(); }

bool HaveEntityManager() { return CurrentEntityManager() != nullptr; }

// The script constructor of "AutoRegAnimationEffector": the script's value is a plain reference,
// since the entity manager owns the effector. Without a manager there would be no owner at all.
void ConstructAutoRegistered(const luabind::argument& self) {
    if (!HaveEntityManager()) throw std::runtime_error("AutoRegAnimationEffector: no entity manager yet");
    ScriptTracking::ConstructForProgram<CAutoRegisterAnimationEffector>(self);
}

CAutoRegisterAnimationEffector* ScriptCreateAnimationEffector() {
    CAutoRegisterAnimationEffector* effector = CreateAnimationEffector();
    if (!effector) throw std::runtime_error("CreateAnimationEffector: no entity manager yet");
    return effector;
}

}  // namespace

void RegisterAnimationEffector(lua_State* L) {
    using namespace luabind;
    module(L)[
        class_<CAnimationEffector>("TessikAnimationEffector")
            .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime),
        class_<CAnimationEffectorEx, bases<CAnimationEffector>>("AnimationEffector")
            .def(constructor<>())
            .def("AttachTo", &AttachTo)
            .def("SetMode", &CAnimationEffector::SetMode)
            .def("SetKey", &CAnimationEffector::SetKey)
            .def("Play", &CAnimationEffector::Play)
            .def("Stop", &Stop)
            .def("IsPaused", &IsPaused)
            .def("Destroy", &Destroy)
            .def("SetLifeTime", &CAnimationEffectorEx::SetLifeTime)
            .def("SetAnimationTime", &CAnimationEffector::SetAnimationTime)
            .def("PlayAt", &CAnimationEffectorEx::PlayAt)
            .def("SetToStart", &SetToStart)
            .def("SetToFinish", &SetToFinish)
    ];
}

void RegisterAutoRegAnimationEffector(lua_State* L) {
    using namespace luabind;
    RequireScriptClass<CAnimationEffectorEx>(L, "AnimationEffector");
    module(L)[
        class_<CAutoRegisterAnimationEffector, bases<CAnimationEffectorEx>>("AutoRegAnimationEffector")
            .def("__init", &ConstructAutoRegistered)
            .def("AttachTo", &AttachTo)
            .def("AttachTo", &AttachToByName),
        def("CreateAnimationEffector", &ScriptCreateAnimationEffector)
    ];
}
