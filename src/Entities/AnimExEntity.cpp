/*
 * Lets a script show an animation by name and then control it through the entity. The other
 * setters ask GetAnimation anew on each call and act on the animation itself, so a hot spot or
 * frame set before SetAnimRef is lost, not remembered for later. CreateAnimationEntity makes such
 * an entity and hands it to the entity manager in one step.
 */
#include "Entities/AnimExEntity.h"

#include "Entities/EntityOwner.h"

#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

CAnimExEntity::CAnimExEntity() {}

// A script-made entity is deleted by the garbage collector, not by the entity manager; the
// entity base takes it out of the manager's lists.
CAnimExEntity::~CAnimExEntity() {}

void CAnimExEntity::SetAnimRef(const std::string& name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    SetAnimation(resources ? resources->GetAnimation(name.c_str()) : nullptr);
}

void CAnimExEntity::SetHotSpot(float x, float y) {
    if (hgeAnimation* animation = GetAnimation()) animation->SetHotSpot(x, y);
}

void CAnimExEntity::Play() {
    if (hgeAnimation* animation = GetAnimation()) animation->Play();
}

void CAnimExEntity::SetFrame(int frame) {
    if (hgeAnimation* animation = GetAnimation()) animation->SetFrame(frame);
}

void CAnimExEntity::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
    if (hgeAnimation* animation = GetAnimation()) animation->SetFlip(flipX, flipY, flipHotSpot);
}

CAnimExEntity* CreateAnimationEntity() {
    EntityManager* manager = OwningEntityManager("CreateAnimationEntity");
    // The manager is looked up before anything is allocated, so the null return leaves no entity
    // behind without an owner.
    if (!manager) return nullptr;
    CAnimExEntity* entity = new CAnimExEntity();
    manager->AddEntity(entity);
    return entity;
}
