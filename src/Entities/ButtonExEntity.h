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
#include "Framework/Engine/hgeSprite.h"
#include "Entities/ButtonListener.h"
#include "Framework/XMLDocument.h"

class CTextEntity;
struct lua_State;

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
    TessikFramework::CButtonListener* GetListener() const { return m_listener.Get(); }

    void SetUpSprite(hgeSprite* sprite) { m_upSprite = sprite; }
    void SetOverSprite(hgeSprite* sprite) { m_overSprite = sprite; }
    void SetDownSprite(hgeSprite* sprite) { m_downSprite = sprite; }
    hgeSprite* GetUpSprite() const { return m_upSprite.Get(); }
    hgeSprite* GetOverSprite() const { return m_overSprite.Get(); }
    hgeSprite* GetDownSprite() const { return m_downSprite.Get(); }
    // The sprite of the last drawing; null before the first and once it is deleted.
    hgeSprite* GetCurrentSprite() const { return m_currentSprite.Get(); }

private:
    void Init(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
              TessikFramework::CButtonListener* listener);
    void ReadElement(XMLDocument::XMLElement* element);
    // The alpha of the current sprite's pixel under (x, y).
    bool PixelHit(float x, float y) const;
    // The listener is told only while it allows input and the button is enabled.
    bool MaySend() const;

    // The listener and the sprites may be deleted before the button (a screen the script never
    // attached it to, an animation of a scene object): the links are cleared then, and a button
    // without its listener sends nothing, one without its three sprites draws nothing.
    TessikFramework::CLifeLink<TessikFramework::CButtonListener> m_listener;
    TessikFramework::CLifeLink<CTextEntity, TessikFramework::CEntity> m_caption;
    TessikFramework::CLifeLink<hgeSprite> m_upSprite;
    TessikFramework::CLifeLink<hgeSprite> m_overSprite;
    TessikFramework::CLifeLink<hgeSprite> m_downSprite;
    TessikFramework::CLifeLink<hgeSprite> m_currentSprite;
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
