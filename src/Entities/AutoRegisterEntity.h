// An entity that belongs to whatever screen is current when it is built: its constructor
// attaches it under the game manager's current screen and hands it to the entity manager, so its
// creator neither places it in the tree nor registers it. Scene objects, the task list and the
// effect entities derive from it.
#pragma once

#include "Framework/Entity.h"

class CScreenEx;
struct lua_State;

class CAutoRegisterEntity : public TessikFramework::CEntity {
public:
    CAutoRegisterEntity();
    ~CAutoRegisterEntity() override;

    // Records the screen and, when there is one, attaches under it. Null only clears the record:
    // the entity keeps its parent. A screen that goes calls it with null for its objects.
    void SetScreen(CScreenEx* screen);
    // The screen it was built under, or null. Not owned.
    CScreenEx* GetScreen() const { return m_screen; }

    // The screen class lives above this library: it tells how one of its screens is reached as
    // the entity it is. Until it does, an entity records its screen but cannot attach under it.
    typedef TessikFramework::CEntity* (*ScreenEntityAccess)(CScreenEx* screen);
    static void SetScreenEntityAccess(ScreenEntityAccess access);
    static TessikFramework::CEntity* GetScreenEntity(CScreenEx* screen);

private:
    CScreenEx* m_screen = nullptr;
};

// A new auto-registering entity, owned by the entity manager like every entity; the script
// function of the same name. Null, with a Warning row, while there is no entity manager to own
// it (the start-up script runs before the engine has one).
CAutoRegisterEntity* CreateAutoRegisterEntity();

// The script classes "CEntity" (every entity's script face) and "CAutoRegisterEntity", and the
// function "CreateAutoRegisterEntity".
void RegisterEntityBindings(lua_State* L);
