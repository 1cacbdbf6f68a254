// The base of all effectors: an invisible entity that acts on its parent, its target. It is
// updated by the entity manager like any entity but never drawn.
#pragma once

#include "Framework/Entity.h"

namespace TessikFramework {

class CEffector : public CEntity {
public:
    CEffector();
    ~CEffector() override;

    // The parent; null while unattached.
    CEntity* GetTarget() const { return GetParent(); }
};

}  // namespace TessikFramework
