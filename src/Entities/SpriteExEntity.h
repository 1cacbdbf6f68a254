// A sprite entity with a colour of its own and an optional clip rectangle (the panel's hint cigar
// burns down through one). It is placed without the ancestors' rotation: their angles turn the
// sprite but not its position.
#pragma once

#include "Entities/SpriteEntity.h"

class SpriteExEntity : public TessikFramework::CSpriteEntity {
public:
    SpriteExEntity();
    ~SpriteExEntity() override;

    void Render() override;

    // The own colour; the inherited colour field is not used for drawing.
    void SetColor(DWORD color) { m_ownColor = color; }
    DWORD GetColor() const { return m_ownColor; }

    // (x, y) relative to the parent's present screen position, fixed in screen space from now on.
    void SetClipRect(int x, int y, int width, int height);
    void ClearClipping() { m_clipping = false; }
    bool IsClipping() const { return m_clipping; }
    void GetClipRect(int* x, int* y, int* width, int* height) const;

private:
    DWORD m_ownColor = 0xFFFFFFFF;
    bool m_clipping = false;
    int m_clipX = 0;
    int m_clipY = 0;
    int m_clipWidth = 0;
    int m_clipHeight = 0;
};
