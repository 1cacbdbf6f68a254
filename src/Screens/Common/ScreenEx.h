// The base of every screen of the game. While it lives it is the game manager's current screen
// and the top of the entity manager's focus stack; buttons on it report to it as their listener;
// it ticks a timer of its own for delayed work; and it keeps two name indexes of scene objects:
// the ones its CreateObject made and the ones that registered themselves with it when built.
// The objects are entities owned by the entity manager, never by the screen.
#pragma once

#include <list>
#include <map>
#include <string>

#include "Entities/ButtonListener.h"
#include "Entities/ScreenEntity.h"
#include "Extended/Timer/Timer.h"

class CGameObject;
class hgeAnimation;
struct lua_State;

class CScreenEx : public CScreenEntity, public TessikFramework::CButtonListener {
public:
    typedef std::list<CGameObject*> ObjectList;

    // Current screen and top of the focus stack from here on. The focus gained now is the base
    // class's: no derived constructor has run yet.
    explicit CScreenEx(const std::string& name);
    // Leaves the focus stack after the derived destructors have run, so the loss is the base's.
    ~CScreenEx() override;

    void Update(float dt) override;

    // Where derived screens route their button presses.
    virtual void OnButtonPress(const std::string& name);

    Timer& GetTimer() { return m_timer; }

    // The angle is in degrees. The object becomes a child of this screen and the one its name
    // answers; an older object of the same name stays in the list.
    CGameObject* CreateObject(const std::string& name, hgeAnimation* animation, float x, float y, float z,
                              float angle, float scaleX, float scaleY);
    CGameObject* GetObject(const std::string& name) const;
    bool HasObject(const std::string& name) const;
    // Out of the tree and of the created indexes; alive and registered still.
    void RemoveObject(const std::string& name);
    // As RemoveObject, then destroyed, and out of the registered index.
    void DeleteObject(const std::string& name);
    // In creation order.
    const ObjectList& GetCreatedObjects() const { return m_createdObjects; }

    // The first object of a name keeps the index entry.
    void RegisterGameObject(CGameObject* object);
    void UnregisterGameObject(CGameObject* object);
    CGameObject* FindRegisteredObject(const std::string& name) const;
    const ObjectList& GetRegisteredObjects() const { return m_registeredObjects; }

    // Called by a created object that is being deleted, however it died.
    void ForgetCreatedObject(CGameObject* object);

private:
    typedef std::map<std::string, ObjectList::iterator> CreatedNames;

    void EraseCreated(ObjectList::iterator at);
    void EraseRegisteredName(CGameObject* object);

    ObjectList m_createdObjects;
    CreatedNames m_createdNames;
    Timer m_timer;
    ObjectList m_registeredObjects;
    std::map<std::string, CGameObject*> m_registeredNames;
};

// The script classes "ButtonListener" and "CScreenEx", and the functions "SetFocusTo" and
// "ReleaseFocus".
void RegisterScreenEx(lua_State* L);
