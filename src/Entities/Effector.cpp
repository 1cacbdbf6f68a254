#include "Entities/Effector.h"

namespace TessikFramework {

CEffector::CEffector() {
    SetActive(true);
    SetVisible(false);
}

CEffector::~CEffector() = default;

}  // namespace TessikFramework
