#include "Framework/Engine/hgeAnimation.h"

#include <cmath>

namespace {

// Rectangles come from scripts; a float past the integer range must not reach a conversion.
long long ToWholePixels(float v) {
    if (std::isnan(v)) return 0;
    const float limit = 1e15f;
    if (v > limit) return static_cast<long long>(limit);
    if (v < -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(v);
}

}  // namespace

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h),
      orig_width(tex ? hge->Texture_GetWidth(tex, true) : 0),
      bPlaying(false),
      fSpeed(1.0f / FPS),
      fSinceLastFrame(-1.0f),
      Mode(HGEANIM_FWD | HGEANIM_LOOP),
      nDelta(1),
      nFrames(nframes),
      nCurFrame(0) {
    SetFrame(0);
}

void hgeAnimation::SetTexture(HTEXTURE tex) {
    hgeSprite::SetTexture(tex);
    orig_width = tex ? hge->Texture_GetWidth(tex, true) : 0;
}

void hgeAnimation::SetTextureRect(float x, float y, float w, float h) {
    hgeSprite::SetTextureRect(x, y, w, h);
    SetFrame(nCurFrame);
}

void hgeAnimation::SetMode(int mode) {
    Mode = mode;
    if (mode & HGEANIM_REV) {
        nDelta = -1;
        SetFrame(nFrames - 1);
    } else {
        nDelta = 1;
        SetFrame(0);
    }
}

void hgeAnimation::Play() {
    bPlaying = true;
    fSinceLastFrame = -1.0f;
    if (Mode & HGEANIM_REV) {
        nDelta = -1;
        SetFrame(nFrames - 1);
    } else {
        nDelta = 1;
        SetFrame(0);
    }
}

void hgeAnimation::Update(float fDeltaTime) {
    if (!bPlaying) return;
    // A speed that is not positive (0 or negative frames per second) never reaches a next frame.
    if (!(fSpeed > 0.0f)) return;

    // The first update after Play only starts the clock, so frame 0 is shown for a whole period.
    if (fSinceLastFrame == -1.0f)
        fSinceLastFrame = 0.0f;
    else
        fSinceLastFrame += fDeltaTime;

    while (fSinceLastFrame >= fSpeed) {
        // A period too small to change the leftover time (an absurd frame rate) would never end.
        float left = fSinceLastFrame - fSpeed;
        fSinceLastFrame = left < fSinceLastFrame ? left : 0.0f;

        if (nCurFrame + nDelta == nFrames) {
            switch (Mode) {
                case HGEANIM_FWD:
                case HGEANIM_REV | HGEANIM_PINGPONG:
                    bPlaying = false;
                    break;
                case HGEANIM_FWD | HGEANIM_PINGPONG:
                case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
                case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
                    nDelta = -nDelta;
                    break;
            }
        } else if (nCurFrame + nDelta < 0) {
            switch (Mode) {
                case HGEANIM_REV:
                case HGEANIM_FWD | HGEANIM_PINGPONG:
                    bPlaying = false;
                    break;
                case HGEANIM_REV | HGEANIM_PINGPONG:
                case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
                case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
                    nDelta = -nDelta;
                    break;
            }
        }

        if (!bPlaying) break;
        SetFrame(nCurFrame + nDelta);
    }
}

void hgeAnimation::SetFrame(int n) {
    if (nFrames <= 0) return;
    n %= nFrames;
    if (n < 0) n += nFrames;
    nCurFrame = n;

    float x1 = tx + n * width, y1 = ty;
    long long frameW = ToWholePixels(width);
    // Frames past the right edge continue in the rows below, from the texture's left edge.
    if (frameW > 0 && x1 > orig_width - width) {
        long long ncols = orig_width / frameW;
        if (ncols < 1) ncols = 1;
        long long k = n - ToWholePixels(orig_width - tx) / frameW;
        x1 = width * float(k % ncols);
        y1 += height * float(1 + k / ncols);
    }
    SetTexCoords(x1 / tex_width, y1 / tex_height, (x1 + width) / tex_width, (y1 + height) / tex_height);
}
