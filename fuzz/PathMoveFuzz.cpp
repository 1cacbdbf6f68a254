// The path description: the input is a path XML file read by name through the effector's file
// constructor, then walked for a few updates on a target. The walk stays on its path.
#include <cstdint>
#include <string>

#include "Entities/PathMoveEffector.h"
#include "Framework/Entity.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    const std::string path = FuzzSupport::WriteFile("path.xml", data, size);
    {
        TessikFramework::CEntity target;
        PathMoveEffector effector(path);
        effector.AttachTo(&target);
        for (int i = 0; i < 20 && !effector.IsPaused(); ++i) {
            effector.Update(0.05f);
            const size_t length = effector.GetSmoothType() == PathMoveEffector::PST_STRAIGHT
                                      ? effector.GetPoints().size()
                                      : effector.GetSmoothPoints().size();
            if (effector.GetSegment() < -1 || effector.GetSegment() > static_cast<int>(length))
                FuzzSupport::Fail("the walk left its path");
        }
        effector.GetPathLength();
        effector.Detach();
    }
    FuzzSupport::EndInput();
    return 0;
}
