/*
 * Draws a sprite in the entity's own colour, faded by its screen opacity, inside a clip rectangle
 * when one is set. SetClipRect turns parent-relative coordinates into whole screen pixels once,
 * and Render uses them as stored. Render changes the sprite's colour and the engine's clipping
 * only around its draw, so later drawing does not inherit them.
 */
#include "Entities/SpriteExEntity.h"

#include <climits>

#include "Entities/EntityColor.h"

namespace {

// Toward zero, kept inside int so that a far-off parent cannot make the conversion undefined.
int TruncateToInt(float value) {
    // NaN alone differs from itself, and it would pass both range checks below.
    if (!(value == value)) return 0;
    // As a float INT_MAX rounds up to 2147483648, which no int holds, so equality must be caught
    // too.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

SpriteExEntity::SpriteExEntity() {}

SpriteExEntity::~SpriteExEntity() {}

void SpriteExEntity::SetClipRect(int x, int y, int width, int height) {
    const CEntity* parent = GetParent();
    m_clipX = TruncateToInt(static_cast<float>(x) + (parent ? parent->GetScrX() : 0.0f));
    m_clipY = TruncateToInt(static_cast<float>(y) + (parent ? parent->GetScrY() : 0.0f));
    m_clipWidth = width;
    m_clipHeight = height;
    m_clipping = true;
}

void SpriteExEntity::GetClipRect(int* x, int* y, int* width, int* height) const {
    *x = m_clipX;
    *y = m_clipY;
    *width = m_clipWidth;
    *height = m_clipHeight;
}

void SpriteExEntity::Render() {
    if (!m_sprite) return;
    const DWORD previous = m_sprite->GetColor(0);
    HGE* hge = m_clipping ? hgeCreate(HGE_VERSION) : nullptr;
    if (hge) hge->Gfx_SetClipping(m_clipX, m_clipY, m_clipWidth, m_clipHeight);
    DrawSprite(GetScrXUnrotated(), GetScrYUnrotated(), FadeColor(m_ownColor, GetScrOpacity()));
    if (hge) {
        hge->Gfx_SetClipping(0, 0, 1024, 768);
        hge->Release();
    }
    m_sprite->SetColor(previous);
}
