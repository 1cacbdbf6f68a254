// The entity that reacts to the mouse. Once a frame, in its update, it tests the mouse against
// its hit rectangle (screen pixels) and against every other live GUI entity: one that is hit,
// visible, not paused and above it (higher layer, or the same layer and a greater summed z)
// takes the mouse, and this one yields. Otherwise it reports hover changes and left and right
// button edges to itself through the hooks below. Equal layer and summed z is no precedence:
// both entities then act as on top.
#pragma once

#include <list>

#include "Framework/Engine/hgeRect.h"
#include "Framework/Entity.h"

namespace TessikFramework {

class CGUIEntity : public CEntity {
public:
    // Joins the GUI entity list; the creator hands it to the entity manager.
    CGUIEntity();
    // Leaves the GUI entity list.
    ~CGUIEntity() override;

    // Runs ProcessMouse.
    void Update(float dt) override;
    // The children first, then the hit rectangle is centred again on the new screen position,
    // keeping its size.
    void OnPositionChanged() override;

    virtual void OnMouseOver(bool entered);
    virtual void OnLeftButton(bool down);
    virtual void OnRightButton(bool down);
    // Left and top edges inside, right and bottom outside.
    virtual bool HitTest(float x, float y);

    // The rectangle (x, y) to (x + width, y + height) in screen pixels.
    void SetHitRect(float x, float y, float width, float height);
    // A rectangle of that size centred on the present screen position.
    void SetHitSize(float width, float height);
    const hgeRect& GetHitRect() const { return m_hitRect; }

    bool IsHovered() const { return m_hovered; }
    bool IsLeftDown() const { return m_leftDown; }
    bool IsRightDown() const { return m_rightDown; }

    // The frame's mouse processing: hover, presses while hit and on top, releases wherever the
    // mouse is unless this entity yields in that frame.
    void ProcessMouse();

private:
    // True when another GUI entity is hit at (x, y) and lies above this one.
    bool IsCovered(float x, float y);

    // (0, 0, 0, 0), which no point hits.
    hgeRect m_hitRect{0, 0, 0, 0};
    bool m_hovered = false;
    bool m_leftDown = false;
    bool m_rightDown = false;
};

// Every GUI entity constructed and not yet destroyed (those marked dead included), in
// construction order. It owns nothing.
extern std::list<CGUIEntity*> g_GUIEntities;

}  // namespace TessikFramework
