// The animation entity as scripts see it (script class "AnimEntity"), and the game's custom mouse
// cursor. The operations that act on the shown animation do nothing while it shows none.
#pragma once

#include <string>

#include "Entities/AnimEntity.h"

struct lua_State;

class CAnimExEntity : public TessikFramework::CAnimEntity {
public:
    CAnimExEntity();
    ~CAnimExEntity() override;

    // Shows the engine resource manager's animation of that name, borrowed; an unknown name
    // (or no resource manager) leaves the entity without animation.
    void SetAnimRef(const std::string& name);
    void SetHotSpot(float x, float y);
    void Play();
    void SetFrame(int frame);
    void SetFlip(bool flipX, bool flipY, bool flipHotSpot);
};

// A new animation entity handed to the entity manager, which owns it; the script function
// "CreateAnimationEntity". Null, with a Warning row, while there is no entity manager yet.
CAnimExEntity* CreateAnimationEntity();

// The script class "AnimEntity" (script base "CEntity") and the function "CreateAnimationEntity".
void RegisterAnimEntity(lua_State* L);
