// The credits' scrolling list: the maker's small logo, the game's small logo and the sections of
// the people who made the game, moving upward through a clip rectangle and starting again from
// the bottom once the last line has gone.
#pragma once

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Entity.h"

struct lua_State;

class CCreditsText : public TessikFramework::CEntity {
public:
    // Not added to the entity manager: the caller decides who owns it.
    CCreditsText();
    ~CCreditsText() override;

    // 30 pixels per second upward; below -1700 the list starts again from the start.
    void Update(float dt) override;
    void Render() override;

    // The list's horizontal centre and vertical origin, relative to the entity; the origin is
    // also where each pass starts.
    void SetTextPosXY(float x, float y);
    // Not owned; null draws no game logo, and so does a logo deleted meanwhile (the animation of
    // a scene object that went).
    void SetLogoMini(hgeAnimation* logo) { m_logoMini = logo; }
    hgeAnimation* GetLogoMini() const { return m_logoMini.Get(); }
    void SetClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }

    float GetTextX() const { return m_textX; }
    float GetTextY() const { return m_textY; }
    float GetStartY() const { return m_startY; }

private:
    float m_textX = 0;
    float m_textY = 0;
    float m_startY = 0;
    TessikFramework::CLifeLink<hgeAnimation, hgeSprite> m_logoMini;
    bool m_clippingEnabled = true;
};

// A credits text with the logo, owned by the entity manager and attached to nothing. Null, with
// a Warning row, while there is no entity manager.
CCreditsText* CreateCreditsText(hgeAnimation* logo);

// The script class "CreditsText" and the function "CreateCreditsText".
void RegisterCreditsText(lua_State* L);
