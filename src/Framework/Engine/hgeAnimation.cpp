#include "Framework/Engine/hgeAnimation.h"

#include <cmath>

namespace {

const double kCountedPeriods = 1024;

void TakePeriod(float& since, float period) {
    // A period too small to change the leftover time (an absurd frame rate) would never end.
    const float left = since - period;
    since = left < since ? left : 0.0f;
}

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
        SetFrame(LastFrame());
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
        SetFrame(LastFrame());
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
    if (!(fSinceLastFrame >= fSpeed)) return;

    // Ordinary frames hold a few periods: they are counted off as the leftover time has always
    // been kept, so that frames change exactly where they did. A script's absurd speed makes
    // millions in one frame: those are counted by division.
    const float start = fSinceLastFrame;
    const bool counted = double(start) / double(fSpeed) <= kCountedPeriods;
    float since = start;
    double periods = 1;
    if (!std::isfinite(start)) {
        since = 0;
    } else if (counted) {
        for (periods = 0; since >= fSpeed; ++periods) TakePeriod(since, fSpeed);
    } else {
        const double rest = std::fmod(double(start), double(fSpeed));
        periods = std::round((double(start) - rest) / double(fSpeed));
        since = static_cast<float>(rest);
    }
    const double used = Advance(periods);
    if (used < periods) {
        // Stopped on the way: the time of the periods not taken stays.
        if (counted) {
            since = start;
            for (double i = 0; i < used; ++i) TakePeriod(since, fSpeed);
        } else {
            since = static_cast<float>(double(start) - used * double(fSpeed));
        }
    }
    fSinceLastFrame = since;
}

namespace {

enum EndAction { END_WRAP, END_STOP, END_BOUNCE };

// What a step past the last frame (top) or before the first does in each mode.
EndAction EndActionOf(int mode, bool top) {
    switch (mode) {
        case HGEANIM_FWD:
            return top ? END_STOP : END_WRAP;
        case HGEANIM_REV:
            return top ? END_WRAP : END_STOP;
        case HGEANIM_FWD | HGEANIM_PINGPONG:
            return top ? END_BOUNCE : END_STOP;
        case HGEANIM_REV | HGEANIM_PINGPONG:
            return top ? END_STOP : END_BOUNCE;
        case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
        case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
            return END_BOUNCE;
        default:
            return END_WRAP;
    }
}

}  // namespace

bool hgeAnimation::Step() {
    EndAction action = END_WRAP;
    if (nCurFrame + nDelta == nFrames)
        action = EndActionOf(Mode, true);
    else if (nCurFrame + nDelta < 0)
        action = EndActionOf(Mode, false);
    if (action == END_STOP) {
        bPlaying = false;
        return false;
    }
    if (action == END_BOUNCE) nDelta = -nDelta;
    SetFrame(nCurFrame + nDelta);
    return true;
}

double hgeAnimation::Advance(double steps) {
    double left = steps;
    // No frames: the frame never changes and the direction repeats every two steps at most.
    if (nFrames <= 0) {
        const int taken = static_cast<int>(steps < 3 ? steps : 2 + std::fmod(steps, 2));
        for (int i = 0; i < taken; ++i)
            if (!Step()) return i + 1;
        return steps;
    }
    // A frame left past a lowered frame count comes back into range at its first step.
    if (nCurFrame >= nFrames) {
        if (!Step()) return 1;
        left -= 1;
    }
    // From an end on, the steps repeat: the states just after each end are remembered with the
    // steps taken until then, and a state seen again gives the length of the cycle.
    struct Seen {
        int frame, delta;
        long long taken;
    } seen[4];
    int seenCount = 0;
    long long taken = 0;
    while (left > 0) {
        const int toEnd = nDelta > 0 ? nFrames - 1 - nCurFrame : nCurFrame;
        if (left <= toEnd) {
            SetFrame(nCurFrame + nDelta * static_cast<int>(left));
            return steps;
        }
        SetFrame(nCurFrame + nDelta * toEnd);
        left -= toEnd;
        if (!Step()) return steps - left + 1;
        left -= 1;
        taken += static_cast<long long>(toEnd) + 1;
        for (int i = 0; i < seenCount; ++i) {
            if (seen[i].frame == nCurFrame && seen[i].delta == nDelta) {
                left = std::fmod(left, static_cast<double>(taken - seen[i].taken));
                seenCount = 0;
                break;
            }
        }
        if (seenCount < 4) seen[seenCount++] = Seen{nCurFrame, nDelta, taken};
    }
    return steps;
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
