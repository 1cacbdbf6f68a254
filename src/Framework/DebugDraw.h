// Untextured shapes through the engine's quad and line primitives. The filled rectangle darkens
// the screen behind the developer console and while the game is inactive; the outlines and the
// point marker are debugging aids.
#pragma once

#include "Framework/AffineMatrix.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/Point.h"
#include "Framework/Rect.h"

// One quad in the colour at depth 0, alpha blended with colour add.
void RenderFilledRect(const Rect& rect, DWORD color);
// The four edges as lines at depth 0.5.
void RenderRectOutline(const Rect& rect, DWORD color);
// The rectangle's corners (its corners may come in any order) through the matrix, as a closed
// outline of four lines at depth 0.5.
void RenderTransformedRectOutline(const AffineMatrix& matrix, const hgeRect& rect, DWORD color);
// A cross of two 20-pixel diagonals centred on the point, at depth 0.5.
void RenderPointMarker(const Point& point, DWORD color);

// Rectangle operations.
inline float RectRight(const Rect& r) { return r.x + r.w; }
inline float RectBottom(const Rect& r) { return r.y + r.h; }
inline float RectMinX(const hgeRect& r) { return r.x1 < r.x2 ? r.x1 : r.x2; }
inline float RectMinY(const hgeRect& r) { return r.y1 < r.y2 ? r.y1 : r.y2; }
inline float RectMaxX(const hgeRect& r) { return r.x1 > r.x2 ? r.x1 : r.x2; }
inline float RectMaxY(const hgeRect& r) { return r.y1 > r.y2 ? r.y1 : r.y2; }
// (min x, min y), (max x, min y), (max x, max y), (min x, max y).
void RectCorners(const hgeRect& rect, Point corners[4]);
// The corner positions of a quad: (x, y), (x + w, y), (x + w, y + h), (x, y + h).
void RectToQuad(const Rect& rect, hgeQuad& quad);
void SetQuadColor(hgeQuad& quad, DWORD color);
Point TransformPoint(const AffineMatrix& matrix, const Point& point);
