// An optional clip rectangle applied around drawing. The composition sequence is one (its second
// base); scripts reach it as "CRenderClipper".
#pragma once

#include <cstdint>

struct lua_State;

class CRenderClipper {
public:
    // No rectangle.
    CRenderClipper();
    virtual ~CRenderClipper();

    virtual void SetClippingRect(float x, float y, float width, float height);
    // The stored values stay; only the flag goes.
    virtual void ResetClippingRect();
    virtual void AssignClippingRect(const CRenderClipper& other);

    // With a rectangle: the engine's clipping to it, each value cut toward zero. Without: nothing.
    void ApplyClipping() const;
    // The whole render target again.
    void ClearClipping() const;

    bool HasClippingRect() const { return (m_flags & kHasRect) != 0; }
    float GetClipX() const { return m_x; }
    float GetClipY() const { return m_y; }
    float GetClipWidth() const { return m_width; }
    float GetClipHeight() const { return m_height; }

private:
    enum { kHasRect = 1 };

    uint32_t m_flags = 0;
    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
};

// "CRenderClipper": no constructor, scripts reach it through the composition sequence.
void RegisterRenderClipper(lua_State* L);
