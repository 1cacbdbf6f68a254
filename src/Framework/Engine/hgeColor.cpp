/*
 * Converts float colours to and from packed ARGB words, in an RGB form and a hue-saturation-value
 * form. Unpacking divides each byte by 255. Packing clamps and rounds copies of the channels, so
 * it leaves the object as it is, while the Clamp methods change it in place.
 */
#include "Framework/Engine/hgeColor.h"

#include <cmath>

namespace {

float Clamp01(float x) {
    // Also maps NaN to 0, so the byte conversion below is always defined.
    if (!(x > 0.0f)) return 0.0f;
    if (x > 1.0f) return 1.0f;
    return x;
}

// Nearest byte, so a channel that float arithmetic left a hair below 1 still gives 255.
DWORD ToByte(float x) { return DWORD(Clamp01(x) * 255.0f + 0.5f); }

}  // namespace

void hgeColorRGB::Clamp() {
    r = Clamp01(r);
    g = Clamp01(g);
    b = Clamp01(b);
    a = Clamp01(a);
}

void hgeColorRGB::SetHWColor(DWORD col) {
    a = GETA(col) / 255.0f;
    r = GETR(col) / 255.0f;
    g = GETG(col) / 255.0f;
    b = GETB(col) / 255.0f;
}

DWORD hgeColorRGB::GetHWColor() const { return (ToByte(a) << 24) + (ToByte(r) << 16) + (ToByte(g) << 8) + ToByte(b); }

void hgeColorHSV::Clamp() {
    h = Clamp01(h);
    s = Clamp01(s);
    v = Clamp01(v);
    a = Clamp01(a);
}

void hgeColorHSV::SetHWColor(DWORD col) {
    a = GETA(col) / 255.0f;
    float r = GETR(col) / 255.0f;
    float g = GETG(col) / 255.0f;
    float b = GETB(col) / 255.0f;

    float minv = std::fmin(r, std::fmin(g, b));
    float maxv = std::fmax(r, std::fmax(g, b));
    float delta = maxv - minv;

    v = maxv;
    // A grey has no hue, and both divisions below would be by zero. Black ends here too, so maxv
    // is above 0 afterwards.
    if (delta == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxv;
    float dr = (((maxv - r) / 6.0f) + (delta / 2.0f)) / delta;
    float dg = (((maxv - g) / 6.0f) + (delta / 2.0f)) / delta;
    float db = (((maxv - b) / 6.0f) + (delta / 2.0f)) / delta;
    // The strongest channel picks the third of the colour circle. Pure green has dr = db = 2/3, so
    // its hue is 1/3 + 2/3 - 2/3 = 1/3.
    if (r == maxv)
        h = db - dg;
    else if (g == maxv)
        h = (1.0f / 3.0f) + dr - db;
    else
        h = (2.0f / 3.0f) + dg - dr;
    if (h < 0.0f) h += 1.0f;
    if (h > 1.0f) h -= 1.0f;
}

DWORD hgeColorHSV::GetHWColor() const {
    float r, g, b;
    float sat = Clamp01(s), val = Clamp01(v);
    if (sat == 0.0f) {
        r = g = b = val;
    } else {
        float xh = Clamp01(h) * 6.0f;
        // Hue 1 is red again. Left at 6 it would take the default branch with f = 0 and come out
        // magenta.
        if (xh >= 6.0f) xh = 0.0f;
        int i = int(std::floor(xh));
        float f = xh - float(i);
        float p1 = val * (1.0f - sat);
        float p2 = val * (1.0f - sat * f);
        float p3 = val * (1.0f - sat * (1.0f - f));
        // One case per sixth of the circle. Hue 0.5 with full saturation and value gives xh = 3, f
        // = 0, p1 = 0 and p2 = 1, which is cyan.
        switch (i) {
            case 0: r = val; g = p3; b = p1; break;
            case 1: r = p2; g = val; b = p1; break;
            case 2: r = p1; g = val; b = p3; break;
            case 3: r = p1; g = p2; b = val; break;
            case 4: r = p3; g = p1; b = val; break;
            default: r = val; g = p1; b = p2; break;
        }
    }
    return (ToByte(a) << 24) + (ToByte(r) << 16) + (ToByte(g) << 8) + ToByte(b);
}
