// A point of the element toolkit, and the engine's mouse position as one.
#pragma once

struct Point {
    float x;
    float y;
    Point() : x(0), y(0) {}
    Point(float px, float py) : x(px), y(py) {}
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }
inline bool PointIsZero(const Point& p) { return p.x == 0 && p.y == 0; }

// The point turned about the centre, in the sense of AffineMatrix::Rotate.
Point RotatePointAround(const Point& point, const Point& centre, float angle);

// The engine's mouse position; (0, 0) while there is no engine.
Point GetMousePoint();
void SetMousePoint(const Point& point);
