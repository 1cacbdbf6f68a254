// An extended key-frame effector that adds itself to the entity manager when it is built, so
// scripts and screens can make a free-standing effector, attach it to any entity by pointer or
// by full name, and play it. The entity manager owns it; it ends with Destroy (its own or its
// target's).
#pragma once

#include <string>

#include "Entities/AnimationEffectorEx.h"

struct lua_State;

class CAutoRegisterAnimationEffector : public CAnimationEffectorEx {
public:
    // Registers with the engine's entity manager; without one (before the engine starts) it
    // stays unregistered and owned by its creator.
    CAutoRegisterAnimationEffector();
    ~CAutoRegisterAnimationEffector() override;

    using CAnimationEffectorEx::AttachTo;
    // The entity whose full name (dot-joined from the root) is the text becomes the target. An
    // unknown name logs a Warning and leaves the present target.
    void AttachTo(const std::string& fullName);
};

// A new effector owned by the entity manager; null when there is no entity manager yet.
CAutoRegisterAnimationEffector* CreateAnimationEffector();

// A new effector that takes the entity's opacity from one value to the other in the given
// seconds, played at once; nothing when there is no entity manager yet.
void FadeOpacity(TessikFramework::CEntity* entity, float from, float to, float seconds);

// "AutoRegAnimationEffector" and the global function "CreateAnimationEffector".
void RegisterAutoRegAnimationEffector(lua_State* L);
