#include "Framework/EntityManager.h"

#include <algorithm>
#include <cmath>

using TessikFramework::CEntity;

namespace {

const size_t kReserved = 2048;

// -1, 0 or 1; NaN is greater than every number and equal to itself, which keeps the order strict
// and weak whatever values scripts set.
int CompareKey(float a, float b) {
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

bool KeyLess(float layerA, float zA, float layerB, float zB) {
    const int byLayer = CompareKey(layerA, layerB);
    if (byLayer != 0) return byLayer < 0;
    return CompareKey(zA, zB) < 0;
}

}  // namespace

bool CompareEntityOrder(const CEntity* a, const CEntity* b) {
    return KeyLess(a->GetLayer(), a->GetScrPosZ(), b->GetLayer(), b->GetScrPosZ());
}

EntityManager::EntityManager() {
    m_all.reserve(kReserved);
    m_renderList.reserve(kReserved);
    m_renderWalk.reserve(kReserved);
    m_pending.reserve(kReserved);
}

EntityManager::~EntityManager() {
    ++m_walking;
    // No focus calls while tearing down: screens deleted here find the stack empty.
    m_screenStack.clear();
    for (CEntity* entity : m_renderList) entity->m_inRenderList = false;
    m_renderList.clear();
    // Each entity leaves every list before it is deleted, so no destructor that asks the manager
    // (FindEntity, the render list, the focus stack) meets an entity that is already freed. The
    // slot in all is cleared rather than erased to keep the deletion in adoption order.
    for (size_t i = 0; i < m_all.size(); ++i) {
        CEntity* entity = m_all[i];
        if (!entity) continue;
        m_all[i] = nullptr;
        Unlist(entity);
        delete entity;
    }
    m_all.clear();
    // Destructors may still have queued entities.
    while (!m_pending.empty()) {
        CEntity* entity = m_pending.front();
        m_pending.erase(m_pending.begin());
        if (!entity) continue;
        Unlist(entity);
        delete entity;
    }
}

void EntityManager::AddEntity(CEntity* entity) {
    if (!entity) return;
    // What a script made is the manager's from now on.
    entity->TakeFromScript();
    m_pending.push_back(entity);
    entity->OnAdded();
}

void EntityManager::Update(float dt) {
    ++m_walking;
    Purge();
    const size_t count = m_all.size();
    for (size_t i = 0; i < count && i < m_all.size(); ++i) {
        CEntity* entity = m_all[i];
        if (entity && entity->IsActive()) entity->Update(dt);
    }
    Merge();
    // Entities deleted from outside during the walk left null entries.
    if (--m_walking == 0) m_all.erase(std::remove(m_all.begin(), m_all.end(), nullptr), m_all.end());
}

void EntityManager::Purge() {
    for (size_t i = 0; i < m_all.size();) {
        CEntity* entity = m_all[i];
        if (!entity) {
            m_all.erase(m_all.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (entity->IsAlive()) {
            ++i;
            continue;
        }
        // No LoseFocus here: the screen's own destructor asks RemoveScreen for it.
        LeaveScreenStack(entity);
        // Out of every list before the delete: its destructor may ask the manager.
        Unlist(entity);
        m_all.erase(m_all.begin() + static_cast<std::ptrdiff_t>(i));
        delete entity;
    }
}

void EntityManager::Merge() {
    // Index walk: nothing below adds to pending, but stay safe if a derived hook does.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        CEntity* entity = m_pending[i];
        if (!entity) continue;
        m_all.push_back(entity);
        entity->UpdateVisibility();
    }
    m_pending.clear();
}

void EntityManager::LeaveScreenStack(CEntity* entity) {
    if (m_screenStack.empty()) return;
    const bool wasTop = m_screenStack.back() == entity;
    m_screenStack.remove(entity);
    if (wasTop && !m_screenStack.empty()) m_screenStack.back()->GainFocus();
}

void EntityManager::Unlist(CEntity* entity) {
    // Every occurrence: a screen pushed twice must not stay behind once it is freed.
    m_screenStack.remove(entity);
    if (entity->m_inRenderList) EraseFromRenderList(entity);
}

bool EntityManager::Holds(const CEntity* entity) const {
    return std::find(m_all.begin(), m_all.end(), entity) != m_all.end() ||
           std::find(m_pending.begin(), m_pending.end(), entity) != m_pending.end();
}

void EntityManager::ForgetEntity(CEntity* entity) {
    if (!entity) return;
    LeaveScreenStack(entity);
    Unlist(entity);
    for (std::vector<CEntity*>* walk : m_renderWalks) std::replace(walk->begin(), walk->end(), entity, static_cast<CEntity*>(nullptr));
    Drop(m_all, entity);
    Drop(m_pending, entity);
}

void EntityManager::Drop(std::vector<CEntity*>& list, CEntity* entity) {
    auto at = std::find(list.begin(), list.end(), entity);
    if (at == list.end()) return;
    if (m_walking > 0)
        *at = nullptr;
    else
        list.erase(at);
}

void EntityManager::EraseFromRenderList(CEntity* entity) {
    entity->m_inRenderList = false;
    auto at = std::find(m_renderList.begin(), m_renderList.end(), entity);
    if (at != m_renderList.end()) m_renderList.erase(at);
}

void EntityManager::Render() {
    if (m_resort) SortRenderList();
    // A Render may hide or show entities, which changes the list: walk a copy, and skip what
    // left the list on the way. Entities shown on the way are drawn from the next frame on.
    // An entity deleted on the way (by Lua's collector) is cleared from the copy.
    std::vector<CEntity*> walk;
    walk.swap(m_renderWalk);
    walk.assign(m_renderList.begin(), m_renderList.end());
    m_renderWalks.push_back(&walk);
    for (size_t i = 0; i < walk.size(); ++i) {
        CEntity* entity = walk[i];
        if (entity && entity->m_inRenderList && entity->IsAlive()) entity->Render();
    }
    m_renderWalks.pop_back();
    walk.clear();
    m_renderWalk.swap(walk);
}

void EntityManager::AddToRenderList(CEntity* entity) {
    if (entity->m_inRenderList) return;
    m_renderList.push_back(entity);
    entity->m_inRenderList = true;
    m_resort = true;
}

void EntityManager::RemoveFromRenderList(CEntity* entity) {
    if (entity->m_inRenderList) EraseFromRenderList(entity);
}

void EntityManager::SortRenderList() {
    // The keys walk the parent chains; take them once per entry rather than once per comparison.
    m_sortScratch.clear();
    m_sortScratch.reserve(m_renderList.size());
    for (CEntity* entity : m_renderList) m_sortScratch.push_back({entity->GetLayer(), entity->GetScrPosZ(), entity});
    const auto less = [](const SortEntry& a, const SortEntry& b) { return KeyLess(a.layer, a.z, b.layer, b.z); };
    // A raised flag mostly finds the list in order already; a stable sort would leave it as it is,
    // so skip the sort and its buffer.
    if (std::is_sorted(m_sortScratch.begin(), m_sortScratch.end(), less)) {
        m_resort = false;
        return;
    }
    // Stable, so entities with equal keys keep their order and do not swap places at each sort.
    std::stable_sort(m_sortScratch.begin(), m_sortScratch.end(), less);
    for (size_t i = 0; i < m_sortScratch.size(); ++i) m_renderList[i] = m_sortScratch[i].entity;
    m_resort = false;
}

void EntityManager::PushScreen(CEntity* screen) {
    // A null top would be called at every later focus change.
    if (!screen) return;
    if (!m_screenStack.empty()) m_screenStack.back()->LoseFocus();
    m_screenStack.push_back(screen);
    m_screenStack.back()->GainFocus();
}

void EntityManager::RemoveScreen(CEntity* screen) {
    if (!screen || m_screenStack.empty()) return;
    screen->LoseFocus();
    if (m_screenStack.empty()) return;
    if (m_screenStack.back() == screen) {
        m_screenStack.pop_back();
        if (!m_screenStack.empty()) m_screenStack.back()->GainFocus();
    } else {
        auto at = std::find(m_screenStack.begin(), m_screenStack.end(), screen);
        if (at != m_screenStack.end()) m_screenStack.erase(at);
    }
}

CEntity* EntityManager::FindEntity(const std::string& fullName) const {
    if (fullName.empty()) return nullptr;
    for (CEntity* entity : m_all)
        if (entity && entity->GetFullName() == fullName) return entity;
    return nullptr;
}

void EntityManager::DestroyEntity(CEntity* entity) {
    if (entity && std::find(m_all.begin(), m_all.end(), entity) != m_all.end()) entity->Destroy();
}

void EntityManager::DestroyEntityByName(const std::string& fullName) {
    if (CEntity* entity = FindEntity(fullName)) entity->Destroy();
}
