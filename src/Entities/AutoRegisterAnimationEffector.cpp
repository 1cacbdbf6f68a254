/*
 * Makes effectors that enter themselves in the entity manager on construction, so the caller need
 * not add them. One constructed while there is no manager is entered nowhere, which is why
 * CreateAnimationEffector checks first.
 */
#include "Entities/AutoRegisterAnimationEffector.h"

#include "Entities/EntityOwner.h"

#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

CAutoRegisterAnimationEffector::CAutoRegisterAnimationEffector() {
    if (EntityManager* manager = GetEntityManager()) manager->AddEntity(this);
}

CAutoRegisterAnimationEffector::~CAutoRegisterAnimationEffector() = default;

void CAutoRegisterAnimationEffector::AttachTo(const std::string& fullName) {
    EntityManager* manager = GetEntityManager();
    TessikFramework::CEntity* target = manager ? manager->FindEntity(fullName) : nullptr;
    if (!target) {
        GetGameLog()->Warning("Attaching to a NULL object");
        return;
    }
    CAnimationEffectorEx::AttachTo(target);
}

CAutoRegisterAnimationEffector* CreateAnimationEffector() {
    if (!CurrentEntityManager()) return nullptr;
    return new CAutoRegisterAnimationEffector();
}

void FadeOpacity(TessikFramework::CEntity* entity, float from, float to, float seconds) {
    CAutoRegisterAnimationEffector* effector = CreateAnimationEffector();
    if (!effector) return;
    effector->AttachTo(entity);
    effector->SetKey(TessikFramework::ET_OPACITY, 0.0f, from);
    // This key also stretches the timeline to reach seconds: a fade from 1 to 0 over 2 seconds
    // stands at 0.5 after 1. Play comes last because it needs the target and writes the first
    // key's value.
    effector->SetKey(TessikFramework::ET_OPACITY, seconds, to);
    effector->Play();
}
