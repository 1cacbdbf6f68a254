// A 2x3 affine transform: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty). The operations compose
// on the right, so each one is applied after what the matrix already does.
#pragma once

struct hgeQuad;

struct AffineMatrix {
    float a, b, c, d, tx, ty;

    AffineMatrix() : a(1), b(0), c(0), d(1), tx(0), ty(0) {}
    AffineMatrix(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    void Set(float pa, float pb, float pc, float pd, float ptx, float pty);
    void SetIdentity() { Set(1, 0, 0, 1, 0, 0); }
    // This becomes "this first, then other".
    void Multiply(const AffineMatrix& other);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void Translate(float dx, float dy);

    void TransformPoint(float& x, float& y) const;
    // Maps the positions of the quad's four vertices in place.
    void TransformQuad(hgeQuad& quad) const;
};
