// An axis-aligned rectangle by its corners, as the engine keeps bounding boxes. A clean rectangle
// holds no point yet: the first Encapsulate sets it to that point.
#pragma once

class hgeRect {
public:
    float x1, y1, x2, y2;

    hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}
    hgeRect() : x1(0), y1(0), x2(0), y2(0), bClean(true) {}

    void Clear() { bClean = true; }
    bool IsClean() const { return bClean; }
    void Set(float _x1, float _y1, float _x2, float _y2) {
        x1 = _x1;
        y1 = _y1;
        x2 = _x2;
        y2 = _y2;
        bClean = false;
    }
    // The square of half side r around (x, y).
    void SetRadius(float x, float y, float r) { Set(x - r, y - r, x + r, y + r); }
    // Grows the rectangle to hold the point.
    void Encapsulate(float x, float y);
    // Left and top edges inside, right and bottom outside.
    bool TestPoint(float x, float y) const;
    bool Intersect(const hgeRect* rect) const;

private:
    bool bClean;
};
