#include "Screens/Common/ScreenEx.h"

#include <utility>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/AutoRegisterEntity.h"
#include "Entities/EntityOwner.h"
#include "Framework/Engine/hge.h"
#include "Framework/EntityManager.h"
#include "Screens/Level/PlayField/GameObject.h"

namespace {

TessikFramework::CEntity* ScreenAsEntity(CScreenEx* screen) { return screen; }

}  // namespace

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name) {
    // Entities below this library attach under the current screen through this.
    CAutoRegisterEntity::SetScreenEntityAccess(&ScreenAsEntity);
    SetAllowInput(true);
    GameManager::GetInstance()->AddScreen(this);
    if (EntityManager* manager = OwningEntityManager("CScreenEx")) {
        manager->AddEntity(this);
        manager->PushScreen(this);
    }
}

CScreenEx::~CScreenEx() {
    while (!m_registeredObjects.empty()) {
        CGameObject* object = m_registeredObjects.back();
        UnregisterGameObject(object);
        object->SetScreen(nullptr);
    }
    // Created objects that outlive the screen (moved elsewhere in the tree) must not call back.
    for (CGameObject* object : m_createdObjects) object->SetCreatingScreen(nullptr);
    m_createdObjects.clear();
    m_createdNames.clear();
    // The entity manager's purge may have taken the screen off the stack already; then this
    // finds it gone and the screen below is not told twice.
    if (EntityManager* manager = GetEntityManager()) manager->RemoveScreen(this);
    GameManager::GetInstance()->RemoveScreen(this);
}

void CScreenEx::Update(float dt) {
    CScreenEntity::Update(dt);
    if (!GetKeyBindings().empty()) {
        HGE* hge = hgeCreate(HGE_VERSION);
        // A press may change the table: collect first.
        std::vector<std::string> pressed;
        for (const auto& binding : GetKeyBindings())
            if (hge->Input_KeyDown(binding.first) && IsFocused()) pressed.push_back(binding.second);
        hge->Release();
        for (const std::string& name : pressed) ButtonPress(name);
    }
    m_timer.Update(dt);
}

void CScreenEx::OnButtonPress(const std::string&) {}

CGameObject* CScreenEx::CreateObject(const std::string& name, hgeAnimation* animation, float x, float y, float z,
                                     float angle, float scaleX, float scaleY) {
    CGameObject* object = new CGameObject(name, animation, x, y, z, angle * 3.1415927f / 180.0f, scaleX, scaleY);
    object->AttachTo(this);
    m_createdObjects.push_back(object);
    m_createdNames[name] = std::prev(m_createdObjects.end());
    object->SetCreatingScreen(this);
    return object;
}

CGameObject* CScreenEx::GetObject(const std::string& name) const {
    auto at = m_createdNames.find(name);
    return at == m_createdNames.end() ? nullptr : *at->second;
}

bool CScreenEx::HasObject(const std::string& name) const { return m_createdNames.count(name) != 0; }

void CScreenEx::RemoveObject(const std::string& name) {
    auto at = m_createdNames.find(name);
    if (at == m_createdNames.end()) return;
    CGameObject* object = *at->second;
    object->Detach();
    EraseCreated(at->second);
}

void CScreenEx::DeleteObject(const std::string& name) {
    CGameObject* object = GetObject(name);
    if (!object) return;
    RemoveObject(name);
    object->Destroy();
    EraseRegisteredName(object);
}

void CScreenEx::EraseCreated(ObjectList::iterator at) {
    // Every name entry that leads to it: a renamed object may sit under its old name only.
    for (auto entry = m_createdNames.begin(); entry != m_createdNames.end();) {
        if (entry->second == at)
            entry = m_createdNames.erase(entry);
        else
            ++entry;
    }
    (*at)->SetCreatingScreen(nullptr);
    m_createdObjects.erase(at);
}

void CScreenEx::ForgetCreatedObject(CGameObject* object) {
    for (auto at = m_createdObjects.begin(); at != m_createdObjects.end(); ++at) {
        if (*at == object) {
            EraseCreated(at);
            return;
        }
    }
}

void CScreenEx::RegisterGameObject(CGameObject* object) {
    if (!object) return;
    m_registeredNames.emplace(object->GetName(), object);
    m_registeredObjects.push_back(object);
}

void CScreenEx::EraseRegisteredName(CGameObject* object) {
    // Only its own entry: an object of the same name that came later is listed but not indexed,
    // and must not take the first one's entry with it.
    auto entry = m_registeredNames.find(object->GetName());
    if (entry != m_registeredNames.end() && entry->second == object) {
        m_registeredNames.erase(entry);
        return;
    }
    // Renamed since it registered: its entry is under the old name.
    for (entry = m_registeredNames.begin(); entry != m_registeredNames.end(); ++entry) {
        if (entry->second == object) {
            m_registeredNames.erase(entry);
            return;
        }
    }
}

void CScreenEx::UnregisterGameObject(CGameObject* object) {
    if (!object) return;
    EraseRegisteredName(object);
    for (auto at = m_registeredObjects.begin(); at != m_registeredObjects.end(); ++at) {
        if (*at == object) {
            m_registeredObjects.erase(at);
            break;
        }
    }
}

CGameObject* CScreenEx::FindRegisteredObject(const std::string& name) const {
    auto at = m_registeredNames.find(name);
    return at == m_registeredNames.end() ? nullptr : at->second;
}
