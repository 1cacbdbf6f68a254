// Owns every entity of the running game: adopts new ones at the end of the update, updates the
// live ones once per frame, deletes the dead ones at the start of the next update, keeps the render
// list sorted by layer and depth (stable, so equal keys keep their order), and keeps the stack of
// screens that decides the input focus.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "Framework/Entity.h"

// a is drawn before (behind) b: by effective layer, then by summed z, ascending. A NaN layer or z
// sorts after every number and equal to another NaN, so a script's NaN cannot break the sort.
bool CompareEntityOrder(const TessikFramework::CEntity* a, const TessikFramework::CEntity* b);

class EntityManager {
public:
    using CEntity = TessikFramework::CEntity;

    EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;
    ~EntityManager();

    // Queues the entity; it takes part from the end of the next Update on.
    void AddEntity(CEntity* entity);
    // Purge the dead, update the live ones counted at the start, adopt the pending ones.
    void Update(float dt);
    void Render();

    // Only CEntity::UpdateVisibility calls these two.
    void AddToRenderList(CEntity* entity);
    void RemoveFromRenderList(CEntity* entity);
    void SortRenderList();
    void SetResortFlag() { m_resort = true; }
    bool GetResortFlag() const { return m_resort; }

    void PushScreen(CEntity* screen);
    void RemoveScreen(CEntity* screen);

    // First adopted entity with that full name; pending ones are not found.
    CEntity* FindEntity(const std::string& fullName) const;
    void DestroyEntity(CEntity* entity);
    void DestroyEntityByName(const std::string& fullName);

    // Takes an entity that is being deleted out of every list (all, pending, render list, focus
    // stack). The entity's destructor calls it, so one freed elsewhere (by Lua's collector) leaves
    // nothing behind; a focused screen leaving the stack hands the focus on, as in the purge.
    // It also hands a live entity to another owner: the manager no longer updates, draws or
    // deletes it.
    void ForgetEntity(CEntity* entity);

    // Whether the entity is in the list of all entities or waiting to join it. Compares addresses
    // only, so a pointer to an entity deleted long ago may be asked.
    bool Holds(const CEntity* entity) const;

    // While the manager is updating or being destroyed, entries already deleted read as null.
    const std::vector<CEntity*>& GetEntities() const { return m_all; }
    const std::vector<CEntity*>& GetRenderList() const { return m_renderList; }
    const std::vector<CEntity*>& GetPending() const { return m_pending; }
    const std::list<CEntity*>& GetScreenStack() const { return m_screenStack; }

private:
    struct SortEntry {
        float layer;
        float z;
        CEntity* entity;
    };

    void Purge();
    void Merge();
    // Takes a dying entity out of the focus stack (every occurrence) and the render list.
    // Off the focus stack; the screen below gains the focus when this one was on top.
    void LeaveScreenStack(CEntity* entity);
    void Unlist(CEntity* entity);
    void EraseFromRenderList(CEntity* entity);
    // Takes entity out of list: erased, or cleared to null while a walk over the list runs.
    void Drop(std::vector<CEntity*>& list, CEntity* entity);

    std::vector<CEntity*> m_all;
    std::vector<CEntity*> m_renderList;
    std::vector<CEntity*> m_pending;
    std::list<CEntity*> m_screenStack;
    bool m_resort = false;
    std::vector<SortEntry> m_sortScratch;
    std::vector<CEntity*> m_renderWalk;
    std::vector<std::vector<CEntity*>*> m_renderWalks;  // the copies Render is walking now
    int m_walking = 0;  // Update or the destructor walks all and pending by position
};
