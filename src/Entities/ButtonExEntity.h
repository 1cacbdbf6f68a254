// The button of the scripted screens: an up, an over and a down sprite, a caption text entity as
// its child, an optional hot key and an enabled flag. It tells its listener by its entity name
// about presses, releases and hover, and sends nothing while the listener does not allow input.
// Once drawn, it is hit only where the drawn sprite is not fully transparent; before that, and
// while its relative rectangle is reversed (x1 > x2), the GUI hit rectangle decides.
//
// The sprites are shared (resource manager or caller) and never freed here; drawing changes their
// colour. Button and caption belong to the entity manager from the constructor on.
#pragma once

#include <string>

#include "Entities/GUIEntity.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/XMLDocument.h"

class hgeSprite;
class CTextEntity;
struct lua_State;

namespace TessikFramework {
class CButtonListener;
}

class CButtonExEntity : public TessikFramework::CGUIEntity {
public:
    // Sprites by name from the engine's resource manager; a name it lacks gives no sprite.
    CButtonExEntity(const std::string& upName, const std::string& overName, const std::string& downName,
                    const std::string& message, TessikFramework::CButtonListener* listener);
    CButtonExEntity(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
                    TessikFramework::CButtonListener* listener);
    // Sprites, name, place and z from the attributes; "rect" and "caption" children. Without a
    // "caption" child the button has no caption.
    CButtonExEntity(XMLDocument::XMLElement* element, TessikFramework::CButtonListener* listener);
    ~CButtonExEntity() override;

    // Mouse processing, then the hot key (enabled or not, it sends only the press).
    void Update(float dt) override;
    // Nothing unless all three sprites are there.
    void Render() override;
    // The GUI entity's re-centring, then the hit rectangle from the relative rectangle.
    void OnPositionChanged() override;
    void OnMouseOver(bool entered) override;
    void OnLeftButton(bool down) override;
    bool HitTest(float x, float y) override;
    // Leaves the over and down states as they are.
    virtual void SetEnabled(bool enabled);

    // Relative to the screen position; the hit rectangle follows at the next move.
    void SetRect(float x, float y, float width, float height);
    const hgeRect& GetRect() const { return m_rect; }
    // The caption lives in the entity tree, where a script may destroy it: null once it is gone.
    CTextEntity* GetCaption() const { return m_caption.Get(); }
    bool IsCaptionGone() const { return m_caption.IsGone(); }
    void SetHotKey(int keyCode) { m_hotKey = keyCode; }
    int GetHotKey() const { return m_hotKey; }
    bool IsEnabled() const { return m_enabled; }
    bool IsOver() const { return m_over; }
    bool IsDown() const { return m_down; }
    TessikFramework::CButtonListener* GetListener() const { return m_listener; }

    void SetUpSprite(hgeSprite* sprite) { m_upSprite = sprite; }
    void SetOverSprite(hgeSprite* sprite) { m_overSprite = sprite; }
    void SetDownSprite(hgeSprite* sprite) { m_downSprite = sprite; }
    hgeSprite* GetUpSprite() const { return m_upSprite; }
    hgeSprite* GetOverSprite() const { return m_overSprite; }
    hgeSprite* GetDownSprite() const { return m_downSprite; }
    // The sprite of the last drawing; null before the first.
    hgeSprite* GetCurrentSprite() const { return m_currentSprite; }

private:
    void Init(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
              TessikFramework::CButtonListener* listener);
    void ReadElement(XMLDocument::XMLElement* element);
    // The alpha of the current sprite's pixel under (x, y).
    bool PixelHit(float x, float y) const;
    // The listener is told only while it allows input and the button is enabled.
    bool MaySend() const;

    TessikFramework::CButtonListener* m_listener = nullptr;
    ScriptTracking::CWeakTracked<CTextEntity> m_caption;
    hgeSprite* m_upSprite = nullptr;
    hgeSprite* m_overSprite = nullptr;
    hgeSprite* m_downSprite = nullptr;
    hgeSprite* m_currentSprite = nullptr;
    bool m_over = false;
    bool m_down = false;
    int m_hotKey = 0;
    hgeRect m_rect{0, 0, 0, 0};
    bool m_enabled = true;
};

// A new button of those sprites, owned by the entity manager; the script function "CreateButton".
// Null, with a Warning row, while there is no entity manager.
CButtonExEntity* CreateButton(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
                              TessikFramework::CButtonListener* listener);

// The script class "CButtonExEntity" (script base "CEntity") and the function "CreateButton".
void RegisterCButtonExEntity(lua_State* L);
