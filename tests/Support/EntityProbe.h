// Entity test helpers: an engine object that owns an EntityManager without starting the engine
// interface, and an entity that records its hooks into a shared journal.
//
//   EntityTestEngine engine;                 // the global engine, with its entity manager
//   std::vector<std::string> journal;
//   auto* a = engine.Add(new ProbeEntity("a", &journal));
//   engine.Frame(0.01f);                     // EntityManager::Update, then Render
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Entity.h"
#include "Framework/EntityManager.h"

namespace TestSupport {

class EntityTestEngine : public TessikFramework::CEngine {
public:
    explicit EntityTestEngine(bool withManager = true) {
        if (withManager) CreateManager();
    }
    // An interface lent with UseInterface stays the test's: the test shuts it down.
    ~EntityTestEngine() override {
        if (m_lentInterface) m_hge = nullptr;
    }
    // The engine interface the test started, for what reads input or draws through the engine
    // object (GUI entities read the mouse buttons there); null takes it back.
    void UseInterface(HGE* hge) {
        m_hge = hge;
        m_lentInterface = hge != nullptr;
    }
    EntityManager* CreateManager() {
        if (!m_entityManager) m_entityManager = new EntityManager();
        return m_entityManager;
    }
    void DeleteManager() {
        EntityManager* manager = m_entityManager;
        delete manager;
        m_entityManager = nullptr;
    }
    EntityManager& Manager() const { return *m_entityManager; }
    // A resource script of the test's own, read through the engine interface the test started.
    void UseResources(const std::string& script) {
        delete m_resourceManager;
        m_resourceManager = new hgeResourceManager(script.c_str());
    }

    template <class T>
    T* Add(T* entity) {
        m_entityManager->AddEntity(entity);
        return entity;
    }
    // One update and one render pass of the entity manager.
    void Frame(float dt = 0.01f) {
        m_entityManager->Update(dt);
        m_entityManager->Render();
    }

private:
    bool m_lentInterface = false;
};

// The entity test engine with an audio manager, opened at its first use on whatever default
// device the test has installed by then.
class AudioTestEngine : public EntityTestEngine {
public:
    AudioManager& Audio() {
        if (!m_audioManager) {
            m_audioManager = new AudioManager();
            m_audioManager->OpenDevice();
        }
        return *m_audioManager;
    }
};

// Records "update:<name>", "render:<name>", "gain:<name>", "lose:<name>", "added:<name>",
// "attached:<name>", "moved:<name>", "scaled:<name>" and "delete:<name>" in its journal.
class ProbeEntity : public TessikFramework::CEntity {
public:
    ProbeEntity(const std::string& name, std::vector<std::string>* journal) : m_journal(journal) { SetName(name); }
    ~ProbeEntity() override {
        if (onDelete) onDelete(this);
        Note("delete");
    }

    void Update(float dt) override {
        Note("update");
        if (onUpdate) onUpdate(dt);
    }
    void Render() override {
        Note("render");
        if (onRender) onRender();
    }
    void GainFocus() override { Note("gain"); }
    void LoseFocus() override { Note("lose"); }
    void OnAdded() override { Note("added"); }
    void OnAttached() override { Note("attached"); }
    void OnPositionChanged() override {
        Note("moved");
        CEntity::OnPositionChanged();
    }
    void OnScaleChanged() override {
        Note("scaled");
        CEntity::OnScaleChanged();
    }

    std::function<void(float)> onUpdate;
    std::function<void()> onRender;
    std::function<void(ProbeEntity*)> onDelete;

private:
    void Note(const char* what) {
        if (m_journal) m_journal->push_back(std::string(what) + ":" + GetName());
    }
    std::vector<std::string>* m_journal;
};

// A screen as the game's screen base keeps it: its destructor leaves the focus stack.
class ProbeScreen : public ProbeEntity {
public:
    using ProbeEntity::ProbeEntity;
    ~ProbeScreen() override {
        if (EntityManager* manager = GetEntityManager()) manager->RemoveScreen(this);
    }
};

// An entity of class T that sets *deleted when it is deleted. A test asks such a flag (or the
// classes and names the manager still lists, below) whether an entity it handed over is gone,
// never the lists for the pointer: once freed, the address may belong to a later entity.
//
//   bool logoDeleted = false;
//   auto* logo = new Watched<CLogo>(&logoDeleted, "Logo");
template <class T>
class Watched : public T {
public:
    template <class... Args>
    explicit Watched(bool* deleted, Args&&... args) : T(std::forward<Args>(args)...), m_deleted(deleted) {
        *m_deleted = false;
    }
    ~Watched() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// The entities of class T that the manager lists (adopted or pending, dead or not), only those
// of that name when one is given.
template <class T = TessikFramework::CEntity>
int CountListed(const EntityManager& manager, const std::string& name = std::string()) {
    int count = 0;
    for (const std::vector<TessikFramework::CEntity*>* list : {&manager.GetEntities(), &manager.GetPending()})
        for (TessikFramework::CEntity* e : *list)
            if (e && dynamic_cast<T*>(e) && (name.empty() || e->GetName() == name)) ++count;
    return count;
}

// Destroys every root entity the manager lists and deletes them with two updates, so what a test
// left goes before its engine.
inline void DestroyEveryRoot(EntityManager& manager) {
    for (const std::vector<TessikFramework::CEntity*>* list : {&manager.GetEntities(), &manager.GetPending()})
        for (TessikFramework::CEntity* entity : *list)
            if (entity && !entity->GetParent()) entity->Destroy();
    manager.Update(0);
    manager.Update(0);
}

}  // namespace TestSupport
