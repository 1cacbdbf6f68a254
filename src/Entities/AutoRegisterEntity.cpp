/*
 * Puts a new entity under the game manager's current screen, then hands it to the entity manager.
 * One function pointer, shared by the whole program, leads from a screen to its entity, so it has
 * to be set before entities are built that should be attached.
 */
#include "Entities/AutoRegisterEntity.h"

#include "Entities/EntityOwner.h"

#include "Base/GameManager/GameManager.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

namespace {

CAutoRegisterEntity::ScreenEntityAccess g_screenEntityAccess = nullptr;

}  // namespace

CAutoRegisterEntity::CAutoRegisterEntity() {
    SetScreen(GameManager::GetInstance()->GetCurrentScreen());
    if (EntityManager* manager = GetEntityManager()) manager->AddEntity(this);
}

CAutoRegisterEntity::~CAutoRegisterEntity() = default;

void CAutoRegisterEntity::SetScreen(CScreenEx* screen) {
    m_screen = screen;
    if (TessikFramework::CEntity* entity = GetScreenEntity(screen)) AttachTo(entity);
}

void CAutoRegisterEntity::SetScreenEntityAccess(ScreenEntityAccess access) { g_screenEntityAccess = access; }

TessikFramework::CEntity* CAutoRegisterEntity::GetScreenEntity(CScreenEx* screen) {
    return screen && g_screenEntityAccess ? g_screenEntityAccess(screen) : nullptr;
}

CAutoRegisterEntity* CreateAutoRegisterEntity() {
    // Checked before the new, since the constructor skips registration without a manager and the
    // entity would have no owner.
    if (!OwningEntityManager("CreateAutoRegisterEntity")) return nullptr;
    return new CAutoRegisterEntity();
}
