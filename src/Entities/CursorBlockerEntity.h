// The wrong-click punishment: takes the pointer away from the player and drags it along one of
// eight turned copies of a fixed scribble path, for 2.28 seconds. Between punishments the blocker
// follows the free pointer, so the next drag starts where the pointer is. Draws nothing.
#pragma once

#include <vector>

#include "Entities/AutoRegisterEntity.h"
#include "Framework/Engine/hgeVector.h"

class CAutoRegisterAnimationEffector;

// An offset from the blocker's position, in pixels, and seconds from the start of the path.
struct CursorPathPoint {
    float x;
    float y;
    float time;
};

typedef std::vector<CursorPathPoint> CursorPath;

class CursorBlockerEntity : public CAutoRegisterEntity {
public:
    // Attached to the current screen and handed to the entity manager, as every auto-registering
    // entity is.
    CursorBlockerEntity();
    // A blocker that goes in the middle of a drag gives the pointer back.
    ~CursorBlockerEntity() override;

    void Update(float dt) override;
    void Render() override;
    // Ends a drag under way and gives the pointer back.
    void Stop() override;

    // Drags the pointer along a path picked with rand() among those that stay on the screen;
    // none fitting leaves the pointer free.
    void Start();

    // The base path turned by angle (radians), times unchanged.
    static CursorPath MakePath(float angle);
    // Every point offset by origin lies on the screen; the screen size is read once.
    bool PathFitsScreen(const CursorPath& path, const hgeVector& origin);

    // The base path turned by 0, pi/4, ..., 7pi/4, in that order.
    const std::vector<CursorPath>& GetPaths() const { return m_paths; }
    // The effector of the last drag; null before the first. The entity manager owns it.
    CAutoRegisterAnimationEffector* GetEffector() const { return m_effector; }

private:
    void ReleasePointer();

    CAutoRegisterAnimationEffector* m_effector = nullptr;
    std::vector<CursorPath> m_paths;
    float m_screenWidth = 0;
    float m_screenHeight = 0;
    bool m_screenKnown = false;
    // Set while this blocker holds the pointer pinned.
    bool m_pinning = false;
};
