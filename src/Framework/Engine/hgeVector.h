// A 2D vector with the engine's operators. Angles are in radians.
#pragma once

#include <cmath>

class hgeVector {
public:
    float x, y;

    hgeVector(float _x, float _y) : x(_x), y(_y) {}
    hgeVector() : x(0), y(0) {}

    hgeVector operator-() const { return hgeVector(-x, -y); }
    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector& operator-=(const hgeVector& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    hgeVector& operator+=(const hgeVector& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const hgeVector& v) const { return !(*this == v); }

    hgeVector operator/(float scalar) const { return hgeVector(x / scalar, y / scalar); }
    hgeVector operator*(float scalar) const { return hgeVector(x * scalar, y * scalar); }
    hgeVector& operator*=(float scalar) {
        x *= scalar;
        y *= scalar;
        return *this;
    }

    float Dot(const hgeVector* v) const { return x * v->x + y * v->y; }
    float Length() const { return std::sqrt(Dot(this)); }
    // Without an argument: the direction of this vector; with one: the unsigned angle between them.
    float Angle(const hgeVector* v = 0) const;

    // Shortens the vector to at most max.
    void Clamp(const float max);
    // A zero vector stays zero.
    hgeVector* Normalize();
    hgeVector* Rotate(float a);
};

inline hgeVector operator*(const float s, const hgeVector& v) { return v * s; }
inline float operator^(const hgeVector& v, const hgeVector& u) { return v.Angle(&u); }
inline float operator%(const hgeVector& v, const hgeVector& u) { return v.Dot(&u); }
