/*
 * Builds up a transform in place; rotation, scaling and translation all go through Multiply, so
 * the order of the calls matters.
 */
#include "Framework/AffineMatrix.h"

#include <cmath>

#include "Framework/Engine/hge.h"

void AffineMatrix::Set(float pa, float pb, float pc, float pd, float ptx, float pty) {
    a = pa;
    b = pb;
    c = pc;
    d = pd;
    tx = ptx;
    ty = pty;
}

void AffineMatrix::Multiply(const AffineMatrix& o) {
    // The new fields mix several old ones, so the old values must stay readable while they are
    // overwritten.
    const AffineMatrix m = *this;
    a = m.a * o.a + m.b * o.c;
    b = m.a * o.b + m.b * o.d;
    c = m.c * o.a + m.d * o.c;
    d = m.c * o.b + m.d * o.d;
    tx = m.tx * o.a + m.ty * o.c + o.tx;
    ty = m.tx * o.b + m.ty * o.d + o.ty;
}

void AffineMatrix::Rotate(float angle) {
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    // A quarter turn gives cs 0 and sn 1, which takes (1, 0) to (0, 1).
    Multiply(AffineMatrix(cs, sn, -sn, cs, 0, 0));
}

void AffineMatrix::Scale(float sx, float sy) { Multiply(AffineMatrix(sx, 0, 0, sy, 0, 0)); }

void AffineMatrix::Translate(float dx, float dy) { Multiply(AffineMatrix(1, 0, 0, 1, dx, dy)); }

void AffineMatrix::TransformPoint(float& x, float& y) const {
    const float px = x;
    const float py = y;
    x = a * px + c * py + tx;
    y = b * px + d * py + ty;
}

void AffineMatrix::TransformQuad(hgeQuad& quad) const {
    for (hgeVertex& v : quad.v) TransformPoint(v.x, v.y);
}
