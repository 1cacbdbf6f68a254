/*
 * Builds a textured quad and hands it to the engine to draw. The constructor and setters keep
 * texture coordinates, colour and depth ready in the quad, so a render call only fills in corner
 * positions and, when a second texture is set, its offset. Corners run top-left, top-right,
 * bottom-right, bottom-left throughout. A flip lives in two places, the swapped texture
 * coordinates and the flags, and code that rewrites either must keep them in agreement.
 */
#include "Framework/Engine/hgeSprite.h"

#include <cmath>
#include <utility>

// Shared by all sprites and set by both constructors.
HGE* hgeSprite::hge = 0;

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : tx(x),
      ty(y),
      width(w),
      height(h),
      hotX(0),
      hotY(0),
      bXFlip(false),
      bYFlip(false),
      bHSFlip(false),
      tex2OriginX(0),
      tex2OriginY(0),
      tex2OffsetX(0),
      tex2OffsetY(0) {
    // Must come before SurfaceSize, which asks the engine for the dimensions and falls back to 1
    // by 1 while the pointer is null.
    hge = hgeCreate(HGE_VERSION);
    SurfaceSize(tex, &tex_width, &tex_height);

    quad.tex = tex;
    // Turns pixels into fractions of the surface: x = 64, w = 32 on a 256-wide texture gives 0.25
    // to 0.375. With no texture the size is 1 by 1, so the values stay in pixels until SetTexture
    // rescales them.
    SetTexCoords(x / tex_width, y / tex_height, (x + w) / tex_width, (y + h) / tex_height);
    for (int i = 0; i < 4; i++) {
        quad.v[i].z = 0.5f;
        quad.v[i].col = 0xFFFFFFFF;
    }
    quad.blend = BLEND_DEFAULT;
}

hgeSprite::hgeSprite(const hgeSprite& spr)
    : ScriptTracking::CScriptTracked(spr),
      quad(spr.quad),
      tx(spr.tx),
      ty(spr.ty),
      width(spr.width),
      height(spr.height),
      tex_width(spr.tex_width),
      tex_height(spr.tex_height),
      hotX(spr.hotX),
      hotY(spr.hotY),
      bXFlip(spr.bXFlip),
      bYFlip(spr.bYFlip),
      bHSFlip(spr.bHSFlip),
      tex2OriginX(spr.tex2OriginX),
      tex2OriginY(spr.tex2OriginY),
      tex2OffsetX(spr.tex2OffsetX),
      tex2OffsetY(spr.tex2OffsetY) {
    // Every sprite holds one reference to the engine.
    hge = hgeCreate(HGE_VERSION);
}

hgeSprite::~hgeSprite() {
    // Gives back the one reference taken by whichever constructor made this sprite.
    if (hge) hge->Release();
}

// Both results are at least 1, so callers divide by them without a zero check.
void hgeSprite::SurfaceSize(HTEXTURE tex, float* w, float* h) {
    *w = 1.0f;
    *h = 1.0f;
    if (!tex || !hge) return;
    int tw = hge->Texture_GetWidth(tex);
    int th = hge->Texture_GetHeight(tex);
    // A handle the engine does not know answers 0; treat it as no texture for the arithmetic.
    if (tw > 0 && th > 0) {
        *w = float(tw);
        *h = float(th);
    }
}

// Takes the unflipped rectangle and applies the current flip flags itself; passing coordinates
// that are already swapped would undo the flip.
void hgeSprite::SetTexCoords(float tx1, float ty1, float tx2, float ty2) {
    if (bXFlip) std::swap(tx1, tx2);
    if (bYFlip) std::swap(ty1, ty2);
    quad.v[0].tx = tx1;
    quad.v[0].ty = ty1;
    quad.v[1].tx = tx2;
    quad.v[1].ty = ty1;
    quad.v[2].tx = tx2;
    quad.v[2].ty = ty2;
    quad.v[3].tx = tx1;
    quad.v[3].ty = ty2;
}

// Converts a texel offset, less the origin, to a fraction of the second texture: 16 with origin 0
// on a 64-wide texture gives 0.25.
void hgeSprite::Tex2Offset(float ox, float oy) {
    float w2, h2;
    SurfaceSize(quad.tex2, &w2, &h2);
    quad.offsetX = (ox - tex2OriginX) / w2;
    quad.offsetY = (oy - tex2OriginY) / h2;
}

void hgeSprite::SetQuadRect(float x1, float y1, float x2, float y2) {
    quad.v[0].x = x1;
    quad.v[0].y = y1;
    quad.v[1].x = x2;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x1;
    quad.v[3].y = y2;
}

void hgeSprite::Render(float x, float y) {
    float x1 = x - hotX, y1 = y - hotY;
    float x2 = x1 + width, y2 = y1 + height;
    SetQuadRect(x1, y1, x2, y2);
    // Only the offset is divided by the quad's scale, not the origin: offset 16, scaleX 2, origin
    // 0 and a 64-wide texture give 0.125.
    if (quad.tex2) Tex2Offset(tex2OffsetX / quad.scaleX, tex2OffsetY / quad.scaleY);
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale) {
    // Zero means "same as hscale", so a vertical scale of zero cannot be asked for on its own.
    if (vscale == 0.0f) vscale = hscale;
    // Corners are measured from the hot spot, which makes it the pivot for scaling and rotation
    // and puts it at (x, y). Width 32, hotX 8 and hscale 2 give -16 to 48.
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;

    if (rot != 0.0f) {
        float c = std::cos(rot), s = std::sin(rot);
        quad.v[0].x = x1 * c - y1 * s + x;
        quad.v[0].y = x1 * s + y1 * c + y;
        quad.v[1].x = x2 * c - y1 * s + x;
        quad.v[1].y = x2 * s + y1 * c + y;
        quad.v[2].x = x2 * c - y2 * s + x;
        quad.v[2].y = x2 * s + y2 * c + y;
        quad.v[3].x = x1 * c - y2 * s + x;
        quad.v[3].y = x1 * s + y2 * c + y;
    } else {
        SetQuadRect(x1 + x, y1 + y, x2 + x, y2 + y);
    }

    if (quad.tex2) {
        Tex2Offset(tex2OffsetX / quad.scaleX, tex2OffsetY / quad.scaleY);
        if (rot != 0.0f) {
            float c = std::cos(rot), s = std::sin(rot);
            float ox = quad.offsetX, oy = quad.offsetY;
            // Both parts use the saved ox and oy, because the first assignment already overwrites
            // quad.offsetX.
            quad.offsetX = ox * c - oy * s;
            quad.offsetY = ox * s + oy * c;
        }
    }
    hge->Gfx_RenderQuad(&quad);
}

// The corners are taken as given; the hot spot plays no part.
void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2) {
    SetQuadRect(x1, y1, x2, y2);
    if (quad.tex2) {
        // Texels of the first texture per screen pixel; a zero-size target has none.
        float kx = x2 != x1 ? tex_width * (quad.v[1].tx - quad.v[0].tx) / (x2 - x1) : 0.0f;
        float ky = y2 != y1 ? tex_height * (quad.v[2].ty - quad.v[1].ty) / (y2 - y1) : 0.0f;
        // A 32-texel rectangle drawn 64 pixels wide gives kx = 0.5, so an offset of 10 becomes 5.
        // A horizontal flip makes kx negative, because the coordinates of corners 0 and 1 are
        // swapped.
        Tex2Offset(kx * tex2OffsetX, ky * tex2OffsetY);
    }
    hge->Gfx_RenderQuad(&quad);
}

// Corners must come in the quad's own order, or the texture is drawn twisted.
void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    quad.v[0].x = x0;
    quad.v[0].y = y0;
    quad.v[1].x = x1;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x3;
    quad.v[3].y = y3;
    if (quad.tex2) Tex2Offset(tex2OffsetX, tex2OffsetY);
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::SetTexture(HTEXTURE tex) {
    quad.tex = tex;
    float tw, th;
    SurfaceSize(tex, &tw, &th);
    if (tw == tex_width && th == tex_height) return;
    // Same rectangle in pixels over the new surface size.
    float x1 = quad.v[0].tx * tex_width, y1 = quad.v[0].ty * tex_height;
    // Corners 0 and 2 are read as they stand, flips included, so the results are written back
    // directly; SetTexCoords would swap them again. Pixel 32 is 0.5 on a 64-wide surface and 0.25
    // on a 128-wide one.
    float x2 = quad.v[2].tx * tex_width, y2 = quad.v[2].ty * tex_height;
    tex_width = tw;
    tex_height = th;
    quad.v[0].tx = x1 / tw;
    quad.v[0].ty = y1 / th;
    quad.v[1].tx = x2 / tw;
    quad.v[1].ty = y1 / th;
    quad.v[2].tx = x2 / tw;
    quad.v[2].ty = y2 / th;
    quad.v[3].tx = x1 / tw;
    quad.v[3].ty = y2 / th;
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize) {
    // A mirrored hot spot is mirrored about the old size; take it back before the size changes.
    bool bHS = bHSFlip;
    if (bHSFlip && bXFlip) hotX = width - hotX;
    if (bHSFlip && bYFlip) hotY = height - hotY;

    tx = x;
    ty = y;
    // Without adjSize the drawn size stays, and the new rectangle is stretched or shrunk to fit
    // it.
    if (adjSize) {
        width = w;
        height = h;
    }
    SetTexCoords(tx / tex_width, ty / tex_height, (tx + w) / tex_width, (ty + h) / tex_height);

    // Mirrors again about the new width: a true hot spot of 8 is held as 24 at width 32 and
    // becomes 56 at width 64.
    if (bHS && bXFlip) hotX = width - hotX;
    if (bHS && bYFlip) hotY = height - hotY;
}

void hgeSprite::SetColor(DWORD col, int i) {
    // -1 addresses all four corners; an index that ValidVertex rejects changes nothing.
    if (i == -1) {
        for (int j = 0; j < 4; j++) quad.v[j].col = col;
    } else if (ValidVertex(i)) {
        quad.v[i].col = col;
    }
}

void hgeSprite::SetZ(float z, int i) {
    if (i == -1) {
        for (int j = 0; j < 4; j++) quad.v[j].z = z;
    } else if (ValidVertex(i)) {
        quad.v[i].z = z;
    }
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot) {
    // Undo the present mirroring of the hot spot, then apply the new one.
    if (bHSFlip && bXFlip) hotX = width - hotX;
    if (bHSFlip && bYFlip) hotY = height - hotY;

    // Swaps only on a change of flag, so repeating a call does not toggle the flip.
    if (bX != bXFlip) {
        std::swap(quad.v[0].tx, quad.v[1].tx);
        std::swap(quad.v[3].tx, quad.v[2].tx);
        bXFlip = bX;
    }
    if (bY != bYFlip) {
        std::swap(quad.v[0].ty, quad.v[3].ty);
        std::swap(quad.v[1].ty, quad.v[2].ty);
        bYFlip = bY;
    }
    // Changes between the two steps: undoing needs the old flag, applying needs the new one.
    bHSFlip = bHotSpot;

    if (bHSFlip && bXFlip) hotX = width - hotX;
    if (bHSFlip && bYFlip) hotY = height - hotY;
}

void hgeSprite::SetTexture2(HTEXTURE tex, float x, float y, float w, float h) {
    quad.tex2 = tex;
    quad.blend2 = 2;
    // An offset set for an earlier second texture does not carry over.
    tex2OriginX = tex2OriginY = 0;
    tex2OffsetX = tex2OffsetY = 0;
    float w2, h2;
    SurfaceSize(tex, &w2, &h2);
    // These coordinates ignore the flip flags, and SetFlip leaves them alone, so the second
    // texture is not mirrored with the first.
    quad.v[0].tx2 = x / w2;
    quad.v[0].ty2 = y / h2;
    quad.v[1].tx2 = (x + w) / w2;
    quad.v[1].ty2 = y / h2;
    quad.v[2].tx2 = (x + w) / w2;
    quad.v[2].ty2 = (y + h) / h2;
    quad.v[3].tx2 = x / w2;
    quad.v[3].ty2 = (y + h) / h2;
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const {
    // The same corners Render draws, without scale or rotation.
    rect->Set(x - hotX, y - hotY, x - hotX + width, y - hotY + height);
    return rect;
}

// Repeats the corner arithmetic of RenderEx, so a change to one must be made in the other. The
// result is the upright box around the turned sprite: 10 by 10 with hot spot 0,0 at 45 degrees
// spans about -7.07 to 7.07 across and 0 to 14.14 down from (x, y).
hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const {
    if (vscale == 0.0f) vscale = hscale;
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    // Drops the rectangle's earlier contents, which Encapsulate would otherwise include.
    rect->Clear();
    if (rot != 0.0f) {
        float c = std::cos(rot), s = std::sin(rot);
        rect->Encapsulate(x1 * c - y1 * s + x, x1 * s + y1 * c + y);
        rect->Encapsulate(x2 * c - y1 * s + x, x2 * s + y1 * c + y);
        rect->Encapsulate(x2 * c - y2 * s + x, x2 * s + y2 * c + y);
        rect->Encapsulate(x1 * c - y2 * s + x, x1 * s + y2 * c + y);
    } else {
        // A negative scale puts x2 left of x1; adding corners one by one still gives an ordered
        // box.
        rect->Encapsulate(x1 + x, y1 + y);
        rect->Encapsulate(x2 + x, y1 + y);
        rect->Encapsulate(x2 + x, y2 + y);
        rect->Encapsulate(x1 + x, y2 + y);
    }
    return rect;
}
