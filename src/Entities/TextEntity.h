// An entity that draws a text with one of the registered fonts at its screen place, scale, angle
// and opacity: on one line at a point, or word-wrapped in a box. It can clip its drawing, override
// the font's tracking and line spacing, and tell a button listener about hover. It also measures
// texts and cuts long ones into pages that fit its box, keeping sentences together where they fit.
// The font belongs to the font registry; the entity only points at it.
#pragma once

#include <string>
#include <vector>

#include "Entities/GUIEntity.h"
#include "Framework/Engine/BitmapFont.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/XMLDocument.h"

class hgeFontEx;
struct lua_State;

namespace TessikFramework {
class CButtonListener;
}

class CTextEntity : public TessikFramework::CGUIEntity {
public:
    // Font "Main" with its colour (none while "Main" is not registered: nothing is drawn then).
    // Not added to the entity manager.
    CTextEntity(const std::string& name, TessikFramework::CButtonListener* listener);
    // The defaults, then position (0, 0), z 1, and what the element describes. Null: defaults.
    CTextEntity(XMLDocument::XMLElement* element, TessikFramework::CButtonListener* listener);
    ~CTextEntity() override;

    // Mouse processing, then the hit area follows the entity's present screen position.
    void Update(float dt) override;
    void Render() override;
    // Hover notices reach the listener only while neither the entity nor an ancestor is paused.
    void OnMouseOver(bool entered) override;

    void SetText(const std::string& text);
    std::string GetText() const { return m_text; }

    // A name the registry lacks, or a null font, changes nothing; otherwise the font's colour
    // becomes the entity's.
    void SetFont(const std::string& fontName);
    void SetFontObject(hgeFontEx* font);
    hgeFontEx* GetFont() const { return m_font; }

    // The colour text as the animation classes read it.
    void SetColor(const std::string& color);
    void SetColorValue(DWORD color) { m_color = color; }
    DWORD GetColor() const { return m_color; }

    // The wrapping box in the entity's own units; -1 for either size means none.
    void SetBorderSize(float w, float h);
    float GetBorderWidth() const { return m_borderWidth; }
    float GetBorderHeight() const { return m_borderHeight; }
    bool HasBorder() const;

    // The engine's HGETEXT_* bits.
    void SetTextAlignment(int alignment) { m_alignment = alignment; }
    int GetTextAlignment() const { return m_alignment; }

    // Override the font's values while this entity draws; once on, they stay on.
    void SetTracking(float tracking);
    void SetSpacing(float spacing);

    // The rectangle is taken relative to the parent's screen position at this call and kept in
    // screen pixels: it does not follow later moves.
    void EnableClipping(float x, float y, float w, float h);
    void DisableClipping() { m_clipping = false; }
    bool IsClipping() const { return m_clipping; }
    hgeRect GetClipRect() const { return hgeRect(m_clipX, m_clipY, m_clipX + m_clipW, m_clipY + m_clipH); }

    // The hit area relative to the screen position; the GUI hit rectangle is set at once.
    void SetRelativeHitRect(float x, float y, float w, float h);
    const hgeRect& GetRelativeHitRect() const { return m_relativeHitRect; }

    void SetBlendMode(int blendMode) { m_blendMode = blendMode; }
    int GetBlendMode() const { return m_blendMode; }

    // The text's first line as this entity draws it, times the screen scale once more (the
    // callers' layouts are built on that). 0 without a font.
    float GetWidth(const std::string& text);
    // The box width when there is a box, else the width of the entity's own text.
    float GetWidth();

    // The text cut at blanks into pages whose lines fill a box w wide and h high; every line
    // holds at least one word, so it always ends. At least one page.
    std::vector<std::string> WrapToPages(const std::string& text, float w, float h);
    // Pages of whole sentences wherever a sentence fits on one; a longer sentence is cut. An
    // empty text gives no pages.
    std::vector<std::string> ExplodeText(const std::string& text, float w, float h);

private:
    void ReadElement(XMLDocument::XMLElement* element);

    hgeFontEx* m_font = nullptr;
    // Cleared when the listener is deleted first: a line it never owned tells nobody then.
    TessikFramework::CLifeLink<TessikFramework::CButtonListener> m_listener;
    std::string m_text;
    int m_alignment = HGETEXT_CENTER;
    float m_borderWidth = -1.0f;
    float m_borderHeight = -1.0f;
    DWORD m_color = 0xFFFFFFFF;
    float m_clipX = 0, m_clipY = 0, m_clipW = 0, m_clipH = 0;
    float m_tracking = 0;
    float m_spacing = 1.0f;
    bool m_clipping = false;
    bool m_trackingOn = false;
    bool m_spacingOn = false;
    hgeRect m_relativeHitRect{0, 0, 0, 0};
    int m_blendMode = BLEND_DEFAULT;
};

// A new text entity with that font and text, handed to the entity manager, which owns it; the
// script function "CreateTextEntity". Null, with a Warning row, while there is no entity manager.
CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& text);

// The script class "CTextEntity" (script base "CEntity") and the function "CreateTextEntity".
void RegisterCTextEntity(lua_State* L);
