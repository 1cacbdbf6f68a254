// The element toolkit's rectangle (position and size) and its set operations. The empty rectangle
// is (0, 0, 0, 0) exactly; it is treated as "no rectangle", so it is the neutral operand of both
// the union and the intersection.
#pragma once

struct Rect {
    float x;
    float y;
    float w;
    float h;
    Rect() : x(0), y(0), w(0), h(0) {}
    Rect(float px, float py, float pw, float ph) : x(px), y(py), w(pw), h(ph) {}
};

inline bool operator==(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

bool RectIsEmpty(const Rect& r);
// An empty operand yields the other; otherwise the smallest rectangle holding both.
Rect RectUnion(const Rect& a, const Rect& b);
// An empty operand yields the other operand; otherwise the overlap, or the empty rectangle when
// they do not overlap.
Rect RectIntersect(const Rect& a, const Rect& b);
bool RectIntersects(const Rect& a, const Rect& b);
