/*
 * Keeps a rectangle and a flag saying whether it counts, and hands the rectangle to the engine on
 * request. Applying it changes engine state that stays until cleared, so the two calls belong
 * around the drawing.
 */
#include "Entities/RenderClipper.h"

#include "Framework/Engine/hge.h"

CRenderClipper::CRenderClipper() = default;

CRenderClipper::~CRenderClipper() = default;

void CRenderClipper::SetClippingRect(float x, float y, float width, float height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_flags |= kHasRect;
}

void CRenderClipper::ResetClippingRect() { m_flags &= ~kHasRect; }

void CRenderClipper::AssignClippingRect(const CRenderClipper& other) {
    // Only the rectangle bit is taken over; an unset one in the source switches this one off too.
    m_flags = (m_flags & ~kHasRect) | (other.m_flags & kHasRect);
    m_x = other.m_x;
    m_y = other.m_y;
    m_width = other.m_width;
    m_height = other.m_height;
}

namespace {

// Cut toward zero; a value no int holds (a script's NaN or huge number) becomes 0 rather than
// reaching an undefined conversion.
int ClipValue(float value) {
    // Written as a negated range test because NaN fails every comparison. -3.7 passes and becomes
    // -3.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int>(value);
}

}  // namespace

void CRenderClipper::ApplyClipping() const {
    if (!HasClippingRect()) return;
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        hge->Gfx_SetClipping(ClipValue(m_x), ClipValue(m_y), ClipValue(m_width), ClipValue(m_height));
        // Gives back the reference that hgeCreate took.
        hge->Release();
    }
}

void CRenderClipper::ClearClipping() const {
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        hge->Gfx_SetClipping(0, 0, 0, 0);
        hge->Release();
    }
}
