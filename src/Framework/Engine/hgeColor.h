// Colours with float channels (0..1) for smooth arithmetic, converted to and from the 32-bit ARGB
// words the engine draws with. hgeColor is the RGB form.
#pragma once

#include "Framework/Engine/hge.h"

class hgeColorRGB {
public:
    float r, g, b, a;

    hgeColorRGB(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
    // Not explicit, so a packed ARGB word can stand wherever a colour is expected.
    hgeColorRGB(DWORD col) { SetHWColor(col); }
    // Transparent black, which is also the neutral value for adding.
    hgeColorRGB() : r(0), g(0), b(0), a(0) {}

    // Arithmetic works on each channel, alpha included, and does not clamp. Differences may be
    // negative and sums above 1, which lets a colour also serve as a rate of change, as the
    // particle system uses it.
    hgeColorRGB operator-(const hgeColorRGB& c) const { return hgeColorRGB(r - c.r, g - c.g, b - c.b, a - c.a); }
    hgeColorRGB operator+(const hgeColorRGB& c) const { return hgeColorRGB(r + c.r, g + c.g, b + c.b, a + c.a); }
    hgeColorRGB operator*(const hgeColorRGB& c) const { return hgeColorRGB(r * c.r, g * c.g, b * c.b, a * c.a); }
    hgeColorRGB& operator-=(const hgeColorRGB& c) { return *this = *this - c; }
    hgeColorRGB& operator+=(const hgeColorRGB& c) { return *this = *this + c; }
    // Exact float comparison: two colours that pack to the same word can still differ here.
    bool operator==(const hgeColorRGB& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const hgeColorRGB& c) const { return !(*this == c); }

    hgeColorRGB operator/(const float scalar) const { return hgeColorRGB(r / scalar, g / scalar, b / scalar, a / scalar); }
    hgeColorRGB operator*(const float scalar) const { return hgeColorRGB(r * scalar, g * scalar, b * scalar, a * scalar); }
    hgeColorRGB& operator*=(const float scalar) { return *this = *this * scalar; }

    // Brings every channel into 0..1.
    void Clamp();
    void SetHWColor(DWORD col);
    // Channels outside 0..1 are clamped first; each converts to the nearest byte.
    DWORD GetHWColor() const;
};

inline hgeColorRGB operator*(const float sc, const hgeColorRGB& c) { return c * sc; }

// Hue, saturation, value and alpha, all 0..1 (hue 0 and 1 are both red).
class hgeColorHSV {
public:
    float h, s, v, a;

    hgeColorHSV(float _h, float _s, float _v, float _a) : h(_h), s(_s), v(_v), a(_a) {}
    hgeColorHSV(DWORD col) { SetHWColor(col); }
    hgeColorHSV() : h(0), s(0), v(0), a(0) {}

    // Hue is treated as a plain number and does not wrap. Hues 0.9 and 0.2 add up to 1.1, which
    // packs as 1 (red) and not as 0.1.
    hgeColorHSV operator-(const hgeColorHSV& c) const { return hgeColorHSV(h - c.h, s - c.s, v - c.v, a - c.a); }
    hgeColorHSV operator+(const hgeColorHSV& c) const { return hgeColorHSV(h + c.h, s + c.s, v + c.v, a + c.a); }
    hgeColorHSV operator*(const hgeColorHSV& c) const { return hgeColorHSV(h * c.h, s * c.s, v * c.v, a * c.a); }
    hgeColorHSV& operator-=(const hgeColorHSV& c) { return *this = *this - c; }
    hgeColorHSV& operator+=(const hgeColorHSV& c) { return *this = *this + c; }
    bool operator==(const hgeColorHSV& c) const { return h == c.h && s == c.s && v == c.v && a == c.a; }
    bool operator!=(const hgeColorHSV& c) const { return !(*this == c); }

    hgeColorHSV operator/(const float scalar) const { return hgeColorHSV(h / scalar, s / scalar, v / scalar, a / scalar); }
    hgeColorHSV operator*(const float scalar) const { return hgeColorHSV(h * scalar, s * scalar, v * scalar, a * scalar); }
    // Scales alpha along with the other channels, so halving a colour also halves its opacity.
    hgeColorHSV& operator*=(const float scalar) { return *this = *this * scalar; }

    // Cuts every channel to 0..1, hue included: 1.2 becomes 1 and not 0.2.
    void Clamp();
    // A grey word sets hue and saturation to 0, so the hue held before is lost.
    void SetHWColor(DWORD col);
    // Works on clamped copies; the object keeps its values even when they lie outside 0..1.
    DWORD GetHWColor() const;
};

inline hgeColorHSV operator*(const float sc, const hgeColorHSV& c) { return c * sc; }

// Code that says hgeColor gets the RGB arithmetic; the HSV form has to be named.
typedef hgeColorRGB hgeColor;
