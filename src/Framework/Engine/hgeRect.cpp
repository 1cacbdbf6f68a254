/*
 * Grows a bounding box point by point and tests it against points and other boxes.
 */
#include "Framework/Engine/hgeRect.h"

#include <cmath>

void hgeRect::Encapsulate(float x, float y) {
    if (bClean) {
        x1 = x2 = x;
        y1 = y2 = y;
        bClean = false;
        return;
    }
    if (x < x1) x1 = x;
    if (x > x2) x2 = x;
    if (y < y1) y1 = y;
    if (y > y2) y2 = y;
}

bool hgeRect::TestPoint(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }

// Both sides are doubled to avoid halving. Touching edges do not count: 0..2 and 2..4 compare 4 <
// 4.
bool hgeRect::Intersect(const hgeRect* rect) const {
    // Centres closer than the sum of half sizes, on both axes.
    return std::fabs(x1 + x2 - rect->x1 - rect->x2) < (x2 - x1 + rect->x2 - rect->x1) &&
           std::fabs(y1 + y2 - rect->y1 - rect->y2) < (y2 - y1 + rect->y2 - rect->y1);
}
