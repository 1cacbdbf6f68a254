// A sprite that steps through frames of equal size laid out left to right in its texture, wrapping
// into the following rows (which start at the texture's left edge).
#pragma once

#include "Framework/Engine/hgeSprite.h"

// Mode bits: direction, ping-pong and looping combine with |.
#define HGEANIM_FWD 0
#define HGEANIM_REV 1
#define HGEANIM_PINGPONG 2
#define HGEANIM_NOPINGPONG 0
#define HGEANIM_LOOP 4
#define HGEANIM_NOLOOP 0

class hgeAnimation : public hgeSprite {
public:
    // nframes frames of w x h, the first at (x, y); FPS frames per second. Starts stopped, forward and looping.
    hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h);

    // From the first frame of the direction (the last one in reverse).
    void Play();
    void Stop() { bPlaying = false; }
    void Resume() { bPlaying = true; }
    void Update(float fDeltaTime);
    bool IsPlaying() const { return bPlaying; }

    void SetTexture(HTEXTURE tex);
    // The rectangle of the first frame; the current frame is shown again from it.
    void SetTextureRect(float x, float y, float w, float h);
    // Also rewinds to the first frame of the new direction.
    void SetMode(int mode);
    void SetSpeed(float FPS) { fSpeed = 1.0f / FPS; }
    // Taken modulo the frame count (negative counts from the end).
    void SetFrame(int n);
    void SetFrames(int n) { nFrames = n; }

    int GetMode() const { return Mode; }
    float GetSpeed() const { return 1.0f / fSpeed; }
    int GetFrame() const { return nCurFrame; }
    int GetFrames() const { return nFrames; }

private:
    // The last frame, 0 when there are none.
    int LastFrame() const { return nFrames > 0 ? nFrames - 1 : 0; }
    // One period's step, with what each mode does at the ends; false when the animation stops.
    bool Step();
    // Takes the steps of that many periods at once; answers how many were taken (fewer when the
    // animation stopped).
    double Advance(double steps);

    int orig_width;
    bool bPlaying;
    float fSpeed;
    float fSinceLastFrame;
    int Mode;
    int nDelta;
    int nFrames;
    int nCurFrame;
};
