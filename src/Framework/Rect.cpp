/*
 * Computes unions and intersections of rectangles from their edges, with the all-zero rectangle
 * standing for none.
 */
#include "Framework/Rect.h"

#include <algorithm>

// All four fields count: (5, 0, 0, 0) has no area but is not empty here.
bool RectIsEmpty(const Rect& r) { return r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0; }

Rect RectUnion(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a)) return b;
    if (RectIsEmpty(b)) return a;
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.w, b.x + b.w);
    const float bottom = std::max(a.y + a.h, b.y + b.h);
    return Rect(left, top, right - left, bottom - top);
}

Rect RectIntersect(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a)) return b;
    if (RectIsEmpty(b)) return a;
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float width = std::min(a.x + a.w, b.x + b.w) - left;
    const float height = std::min(a.y + a.h, b.y + b.h) - top;
    // Zero width passes: (0, 0, 10, 10) and (10, 0, 5, 5) give (10, 0, 0, 5), which RectIntersects
    // counts as an overlap.
    if (width < 0 || height < 0) return Rect();
    return Rect(left, top, width, height);
}

bool RectIntersects(const Rect& a, const Rect& b) { return !RectIsEmpty(RectIntersect(a, b)); }
