/*
 * Draws plain shapes by turning rectangles and points into engine lines or a single quad. Both
 * outline functions build four corners and pass them to RenderClosedOutline, which joins them in
 * order. Code that calls the engine holds an EngineRef meanwhile and draws nothing when hgeCreate
 * gives null.
 */
#include "Framework/DebugDraw.h"

namespace {

const float kLineDepth = 0.5f;

// Every use of the engine interface holds a reference for its length.
class EngineRef {
public:
    EngineRef() : m_hge(hgeCreate(HGE_VERSION)) {}
    ~EngineRef() {
        if (m_hge) m_hge->Release();
    }
    HGE* operator->() const { return m_hge; }
    explicit operator bool() const { return m_hge != nullptr; }

private:
    HGE* m_hge;
};

void RenderClosedOutline(const Point corners[4], DWORD color) {
    EngineRef hge;
    if (!hge) return;
    for (int i = 0; i < 4; ++i) {
        const Point& a = corners[i];
        // The modulo closes the shape: the last edge runs from corner 3 back to corner 0.
        const Point& b = corners[(i + 1) % 4];
        hge->Gfx_RenderLine(a.x, a.y, b.x, b.y, color, kLineDepth);
    }
}

}  // namespace

void RectCorners(const hgeRect& rect, Point corners[4]) {
    const float x1 = RectMinX(rect), y1 = RectMinY(rect), x2 = RectMaxX(rect), y2 = RectMaxY(rect);
    corners[0] = Point(x1, y1);
    corners[1] = Point(x2, y1);
    corners[2] = Point(x2, y2);
    corners[3] = Point(x1, y2);
}

// A negative width or height is kept, unlike in RectCorners: x = 10 with w = -4 puts v[1].x at 6,
// left of v[0].x.
void RectToQuad(const Rect& rect, hgeQuad& quad) {
    quad.v[0].x = rect.x;
    quad.v[0].y = rect.y;
    quad.v[1].x = RectRight(rect);
    quad.v[1].y = rect.y;
    quad.v[2].x = RectRight(rect);
    quad.v[2].y = RectBottom(rect);
    quad.v[3].x = rect.x;
    quad.v[3].y = RectBottom(rect);
}

void SetQuadColor(hgeQuad& quad, DWORD color) {
    for (hgeVertex& v : quad.v) v.col = color;
}

Point TransformPoint(const AffineMatrix& matrix, const Point& point) {
    // The matrix call changes its arguments in place, so it works on a copy.
    Point out = point;
    matrix.TransformPoint(out.x, out.y);
    return out;
}

void RenderFilledRect(const Rect& rect, DWORD color) {
    EngineRef hge;
    if (!hge) return;
    hgeQuad quad;
    RectToQuad(rect, quad);
    SetQuadColor(quad, color);
    for (hgeVertex& v : quad.v) v.z = 0.0f;
    quad.tex = 0;
    quad.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
    hge->Gfx_RenderQuad(&quad);
}

void RenderRectOutline(const Rect& rect, DWORD color) {
    const Point corners[4] = {Point(rect.x, rect.y), Point(RectRight(rect), rect.y),
                              Point(RectRight(rect), RectBottom(rect)), Point(rect.x, RectBottom(rect))};
    RenderClosedOutline(corners, color);
}

void RenderTransformedRectOutline(const AffineMatrix& matrix, const hgeRect& rect, DWORD color) {
    Point corners[4];
    RectCorners(rect, corners);
    // Each corner is transformed by itself, so a turned rectangle keeps its slant instead of
    // becoming an upright bounding box.
    for (Point& p : corners) p = TransformPoint(matrix, p);
    RenderClosedOutline(corners, color);
}

void RenderPointMarker(const Point& point, DWORD color) {
    EngineRef hge;
    if (!hge) return;
    // For the point (100, 50) the strokes run from (90, 40) to (110, 60) and from (90, 60) to
    // (110, 40).
    hge->Gfx_RenderLine(point.x - 10, point.y - 10, point.x + 10, point.y + 10, color, kLineDepth);
    hge->Gfx_RenderLine(point.x - 10, point.y + 10, point.x + 10, point.y - 10, color, kLineDepth);
}
