/*
 * Cuts three state sprites from one texture and draws the one that m_pressed and m_hovered choose,
 * then a caption over it. Mouse presses and the hot key both end in OnLeftButton, which stores the
 * state and then tells the listener. SetSprites gives the button all three sprites or none, and
 * m_texture holds the texture for as long as they exist.
 */
#include "Entities/ButtonEntity.h"

#include <cmath>
#include <exception>

#include "Entities/ButtonListener.h"
#include "Entities/EntityColor.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeFont.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/GameLog.h"
#include "Framework/StringManager.h"

namespace TessikFramework {

CButtonEntity::CButtonEntity(const std::string& name, CButtonListener* listener) : m_listener(listener) {
    SetName(name);
}

CButtonEntity::~CButtonEntity() { FreeSprites(); }

void CButtonEntity::FreeSprites() {
    delete m_normalSprite;
    delete m_hoverSprite;
    delete m_pressedSprite;
    m_normalSprite = m_hoverSprite = m_pressedSprite = nullptr;
    // Only now that no sprite of ours draws it may the texture go.
    m_texture.Reset();
}

void CButtonEntity::SetSprites(const std::string& textureName, float x, float y, float width, float height) {
    // The old sprites go first, so a failure below leaves the button with no sprites and Render
    // draws only the caption.
    FreeSprites();
    // This local keeps the texture while the sprites are made; m_texture takes it over once they
    // exist.
    CResourceManager::TexturePointer texture;
    try {
        texture = CResourceManager::Instance()->GetTexture(textureName);
    } catch (const std::exception& e) {
        // The resource manager has logged the name.
        GetGameLog()->Warning("CButtonEntity \"" + GetName() + "\": " + e.what());
        return;
    }
    const HTEXTURE tex = static_cast<HTEXTURE>(texture.Get());
    if (!tex) {
        // Sprites over no texture would draw plain white boxes.
        GetGameLog()->Warning("CButtonEntity \"" + GetName() + "\": the texture \"" + textureName +
                              "\" could not be loaded");
        return;
    }
    // With y = 10 and height = 32 the sprites start at 10, 42 and 74 in the texture.
    hgeSprite** sprites[3] = {&m_normalSprite, &m_hoverSprite, &m_pressedSprite};
    for (int i = 0; i < 3; ++i) {
        *sprites[i] = new hgeSprite(tex, x, y + float(i) * height, width, height);
        (*sprites[i])->SetHotSpot(width * 0.5f, height * 0.5f);
    }
    m_texture = texture;
}

void CButtonEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    // Input_GetKey gives 0 in a frame without a key press, so a hot key of 0 must stop here or it
    // would press the button in each such frame.
    if (m_hotKey == 0) return;
    CEngine* engine = GetEngine();
    HGE* hge = engine ? engine->GetHGE() : nullptr;
    // Only the press is made here; m_pressed then stays set until a left button release or Go
    // clears it.
    if (hge && hge->Input_GetKey() == m_hotKey) OnLeftButton(true);
}

void CButtonEntity::Go() {
    CGUIEntity::Go();
    m_pressed = false;
}

void CButtonEntity::OnMouseOver(bool entered) {
    // Stored before the listener is looked at, so a button without one still changes its sprite;
    // OnLeftButton does the same.
    m_hovered = entered;
    if (!m_listener) return;
    if (entered)
        m_listener->ButtonMouseEnter(GetName());
    else
        m_listener->ButtonMouseLeave(GetName());
}

void CButtonEntity::OnLeftButton(bool down) {
    m_pressed = down;
    if (!m_listener) return;
    if (down)
        m_listener->ButtonPress(GetName());
    else
        m_listener->ButtonRelease(GetName());
}

hgeSprite* CButtonEntity::GetStateSprite() const {
    if (!m_pressed && !m_hovered) return m_normalSprite;
    if (m_pressed && m_pressedSprite) return m_pressedSprite;
    if (m_hovered && m_hoverSprite) return m_hoverSprite;
    return nullptr;
}

void CButtonEntity::Render() {
    if (hgeSprite* sprite = GetStateSprite()) {
        sprite->SetColor(FadeColor(m_color, GetScrOpacity()));
        sprite->RenderEx(GetScrX(), GetScrY(), 0, GetScrScaleX(), GetScrScaleY());
    }
    RenderCaption();
}

void CButtonEntity::RenderCaption() {
    if (m_captionKey.empty()) return;
    StringManager* strings = StringManager::Instance();
    if (!strings->HasString(m_captionKey)) {
        // Only the last missing key is remembered: changing from one missing key to another logs
        // again.
        if (m_reportedKey != m_captionKey) {
            m_reportedKey = m_captionKey;
            GetGameLog()->Warning("CButtonEntity \"" + GetName() + "\": the string table has no text \"" +
                                  m_captionKey + "\"");
        }
        return;
    }
    CEngine* engine = GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    hgeFont* font = resources ? resources->GetFont("Main") : nullptr;
    if (!font) {
        if (!m_reportedFont) {
            m_reportedFont = true;
            GetGameLog()->Warning("CButtonEntity \"" + GetName() + "\": there is no font \"Main\" for the caption");
        }
        return;
    }
    const std::string text = strings->GetString(m_captionKey);
    // The font belongs to the resource manager and others may draw with it, so its scale is saved
    // here and put back after drawing. The colour is not saved but set to opaque white.
    const float scale = font->GetScale();
    font->SetScale(GetScrScale());
    // An inactive button dims its caption; a stopped one (or one in a stopped window) does not.
    font->SetColor(FadeColor(GetActiveFlag() ? 0xFFFFFFFF : 0x78FFFFFF, GetScrOpacity()));
    const float x = GetScrX() + m_captionOffsetX;
    // Half the font height is cut to a whole number, so a height of 25 lifts the text by 12. The
    // offsets are added as they are, without the entity's scale.
    const float y = GetScrY() - std::trunc(font->GetHeight() * 0.5f) + m_captionOffsetY;
    // The text is data: drawn as it stands, never formatted.
    font->Render(x, y, HGETEXT_CENTER, text.c_str());
    font->SetColor(0xFFFFFFFF);
    font->SetScale(scale);
}

}  // namespace TessikFramework
