#include "Framework/Engine/hgeVector.h"

float hgeVector::Angle(const hgeVector* v) const {
    if (!v) return std::atan2(y, x);
    hgeVector s = *this, t = *v;
    s.Normalize();
    t.Normalize();
    // Rounding can push the dot product of unit vectors just past 1, where acos has no value.
    float d = s.Dot(&t);
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    return std::acos(d);
}

void hgeVector::Clamp(const float max) {
    if (Length() > max) {
        Normalize();
        x *= max;
        y *= max;
    }
}

hgeVector* hgeVector::Normalize() {
    float len = Length();
    if (len > 0.0f) {
        x /= len;
        y /= len;
    }
    return this;
}

hgeVector* hgeVector::Rotate(float a) {
    float c = std::cos(a), s = std::sin(a);
    float nx = x * c - y * s;
    float ny = x * s + y * c;
    x = nx;
    y = ny;
    return this;
}
