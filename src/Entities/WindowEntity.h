// The framework's draggable window: a resource sprite drawn at the entity's place that the player
// drags with the left button. A drag frame whose new place would leave the screen (or touch its
// edge) leaves the window where it is; the next frame that allows a place inside moves it again.
#pragma once

#include <string>

#include "Entities/GUIEntity.h"

namespace TessikFramework {

class CWindowEntity : public CGUIEntity {
public:
    CWindowEntity();
    ~CWindowEntity() override;

    // Mouse processing, then the drag.
    void Update(float dt) override;
    // The named resource sprite; nothing without a name.
    void Render() override;
    // Starts or ends the drag, keeping where the window was grabbed.
    void OnLeftButton(bool down) override;

    // The engine resource manager's sprite of that name is drawn as the window.
    void SetSprite(const std::string& name) { m_spriteName = name; }
    const std::string& GetSprite() const { return m_spriteName; }
    bool IsDragging() const { return m_dragging; }
    float GetGrabOffsetX() const { return m_grabX; }
    float GetGrabOffsetY() const { return m_grabY; }

private:
    // The mouse position minus the screen position when the drag began.
    float m_grabX = 0;
    float m_grabY = 0;
    std::string m_spriteName;
    bool m_dragging = false;
    // The name reported missing already, so that the frame loop logs it once.
    std::string m_reportedSprite;
};

}  // namespace TessikFramework
