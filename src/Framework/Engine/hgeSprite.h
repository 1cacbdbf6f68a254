// A textured rectangle drawn as one engine quad: a rectangle of a texture, a hot spot that the
// position refers to, flips, per-vertex colour and depth, a blend mode, and an optional second
// texture multiplied over the first.
#pragma once

#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/LifeLink.h"
#include "Framework/ScriptTracked.h"

class hgeSprite : public ScriptTracking::CScriptTracked {
public:
    // A w x h rectangle at (x, y) of the texture, in its pixels; tex 0 draws the vertex colour.
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& spr);
    hgeSprite& operator=(const hgeSprite& spr) = default;
    virtual ~hgeSprite();

    // The hot spot goes to (x, y).
    void Render(float x, float y);
    // Turned by rot radians about the hot spot and scaled; vscale 0 means the same as hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    // Over the rectangle (x1, y1)-(x2, y2), ignoring the hot spot.
    void RenderStretch(float x1, float y1, float x2, float y2);
    // Corners top-left, top-right, bottom-right, bottom-left.
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    // Keeps the rectangle in pixels when the new texture has another size.
    void SetTexture(HTEXTURE tex);
    // adjSize false keeps the drawn size.
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    // i -1: all four vertices.
    void SetColor(DWORD col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { quad.blend = blend; }
    void SetHotSpot(float x, float y) {
        hotX = x;
        hotY = y;
    }
    // bHotSpot: the hot spot is mirrored along with the flipped axes.
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);

    // Second texture: the rectangle x, y, w, h in its pixels maps over the sprite.
    void SetTexture2(HTEXTURE tex, float x, float y, float w, float h);
    void SetTexture2Offset(float x, float y) {
        tex2OffsetX = x;
        tex2OffsetY = y;
    }
    void GetTexture2Offset(float* x, float* y) const {
        *x = tex2OffsetX;
        *y = tex2OffsetY;
    }
    HTEXTURE GetTexture2() const { return quad.tex2; }

    HTEXTURE GetTexture() const { return quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const {
        *x = tx;
        *y = ty;
        *w = width;
        *h = height;
    }
    DWORD GetColor(int i = 0) const { return ValidVertex(i) ? quad.v[i].col : 0; }
    float GetZ(int i = 0) const { return ValidVertex(i) ? quad.v[i].z : 0.0f; }
    int GetBlendMode() const { return quad.blend; }
    void GetHotSpot(float* x, float* y) const {
        *x = hotX;
        *y = hotY;
    }
    void GetFlip(bool* bX, bool* bY) const {
        *bX = bXFlip;
        *bY = bYFlip;
    }

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    // The box Render(x, y) covers.
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;
    // The box around what RenderEx with the same arguments covers.
    hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const;

    // Clears the links of those who borrow the sprite when it is deleted; copies have their own.
    TessikFramework::CLifeAnchor& GetLifeAnchor() { return lifeAnchor; }

protected:
    // Writes the first texture's coordinates for the rectangle (in texture units) with the flips applied.
    void SetTexCoords(float tx1, float ty1, float tx2, float ty2);
    // Surface size of a texture, 1 for none (so coordinates stay finite).
    static void SurfaceSize(HTEXTURE tex, float* w, float* h);
    static bool ValidVertex(int i) { return i >= 0 && i < 4; }

    static HGE* hge;

    hgeQuad quad;
    float tx, ty, width, height;
    float tex_width, tex_height;
    float hotX, hotY;
    bool bXFlip, bYFlip, bHSFlip;
    float tex2OriginX, tex2OriginY;
    float tex2OffsetX, tex2OffsetY;

private:
    TessikFramework::CLifeAnchor lifeAnchor;

    // quad.offsetX/Y from the second texture's offset (already scaled to the drawn quad) in its units.
    void Tex2Offset(float ox, float oy);
    // Places the quad over the screen rectangle (x1, y1)-(x2, y2).
    void SetQuadRect(float x1, float y1, float x2, float y2);
};
