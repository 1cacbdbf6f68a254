/*
 * Rotates points about a centre and reads or sets the engine's mouse position, holding an engine
 * reference just for each call.
 */
#include "Framework/Point.h"

#include <cmath>

#include "Framework/Engine/hge.h"

Point RotatePointAround(const Point& point, const Point& centre, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    // The angle is in radians: pi/2 about the origin takes (1, 0) to (0, 1).
    return Point(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

Point GetMousePoint() {
    Point p;
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        hge->Input_GetMousePos(&p.x, &p.y);
        hge->Release();
    }
    return p;
}

void SetMousePoint(const Point& point) {
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        hge->Input_SetMousePos(point.x, point.y);
        hge->Release();
    }
}
