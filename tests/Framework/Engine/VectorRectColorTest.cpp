// The engine's small value classes: vectors, rectangles and colours.
#include <gtest/gtest.h>

#include <cmath>

#include "Framework/Engine/hgeColor.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/Engine/hgeVector.h"

namespace {

// Rounded to float this lies slightly above the true pi, so a rotation by kPi / 2 gives an x of
// about -4e-8 and not exact zero. Checks built on it therefore need a tolerance or
// EXPECT_FLOAT_EQ.
const float kPi = 3.14159265358979f;

TEST(hgeVectorTest, Operators) {
    // The pair gives results that are easy to check by hand: a has length 5, and the dot product
    // is 3 * 1 + 4 * -2 = -5.
    hgeVector a(3, 4), b(1, -2);
    EXPECT_EQ(a + b, hgeVector(4, 2));
    EXPECT_EQ(a - b, hgeVector(2, 6));
    EXPECT_EQ(-a, hgeVector(-3, -4));
    EXPECT_EQ(a * 2, hgeVector(6, 8));
    EXPECT_EQ(2 * a, hgeVector(6, 8));
    EXPECT_EQ(a / 2, hgeVector(1.5f, 2));
    EXPECT_NE(a, b);
    hgeVector c = a;
    c += b;
    EXPECT_EQ(c, hgeVector(4, 2));
    // Taking b off again brings c back to (3, 4), and tripling that gives (9, 12).
    c -= b;
    c *= 3;
    EXPECT_EQ(c, hgeVector(9, 12));
    EXPECT_FLOAT_EQ(a.Dot(&b), -5);
    EXPECT_FLOAT_EQ(a % b, -5);
    EXPECT_FLOAT_EQ(a.Length(), 5);
    EXPECT_EQ(hgeVector(), hgeVector(0, 0));
}

TEST(hgeVectorTest, AngleAloneIsTheDirectionAndWithAnotherTheAngleBetween) {
    EXPECT_FLOAT_EQ(hgeVector(1, 0).Angle(), 0);
    EXPECT_FLOAT_EQ(hgeVector(0, 1).Angle(), kPi / 2);
    EXPECT_FLOAT_EQ(hgeVector(-1, 0).Angle(), kPi);
    EXPECT_FLOAT_EQ(hgeVector(0, -1).Angle(), -kPi / 2);

    hgeVector x(2, 0), diag(5, 5), down(0, -3);
    // The dot product is 10 and the lengths are 2 and about 7.071, so the cosine is about 0.7071,
    // the cosine of pi / 4.
    EXPECT_NEAR(x.Angle(&diag), kPi / 4, 1e-6);
    EXPECT_NEAR(x.Angle(&down), kPi / 2, 1e-6);  // unsigned
    EXPECT_NEAR(x ^ down, kPi / 2, 1e-6);
    // Parallel vectors whose normalised dot product rounds past 1 still give 0, not NaN.
    hgeVector p(0.1f, 0.3f), q(0.2f, 0.6f);
    // The tolerance is wide because the arc cosine is steep near 1: a cosine too small by 6e-8
    // already gives an angle of about 3.5e-4.
    EXPECT_NEAR(p.Angle(&q), 0, 1e-3);
    EXPECT_NEAR(p.Angle(&p), 0, 1e-3);
}

TEST(hgeVectorTest, RotateTurnsCounterClockwiseInMathematicalAxes) {
    hgeVector v(1, 0);
    v.Rotate(kPi / 2);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    hgeVector w(3, 4);
    // Rotate hands back a pointer to a vector, so calls can be chained. Turning must not change
    // the length, whatever the angle.
    EXPECT_NEAR(w.Rotate(1.234f)->Length(), 5, 1e-5);
}

TEST(hgeVectorTest, NormalizeAndClamp) {
    hgeVector v(3, 4);
    // The returned pointer is the vector itself: the change is made in place, with 3 / 5 and 4 / 5
    // as the new components.
    EXPECT_EQ(v.Normalize(), &v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    hgeVector zero;
    zero.Normalize();
    EXPECT_EQ(zero, hgeVector(0, 0));  // stays zero, no NaN

    hgeVector longer(30, 40), shorter(3, 4);
    // Length 50 is above the limit, so both components shrink by 10 / 50 and (30, 40) becomes (6,
    // 8). The shorter vector has length 5 and must come through untouched, which is why it is
    // compared exactly.
    longer.Clamp(10);
    shorter.Clamp(10);
    EXPECT_NEAR(longer.x, 6, 1e-5);
    EXPECT_NEAR(longer.y, 8, 1e-5);
    EXPECT_EQ(shorter, hgeVector(3, 4));
}

TEST(hgeRectTest, CleanRectangleTakesTheFirstPointThenGrows) {
    hgeRect r;
    EXPECT_TRUE(r.IsClean());
    // The first point sets both corners, so the rectangle is empty at (5, 6). If the clean state
    // were ignored and the point merely widened a rectangle at the origin, x1 would be 0.
    r.Encapsulate(5, 6);
    EXPECT_FALSE(r.IsClean());
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.y2, 6);
    r.Encapsulate(-1, 10);
    // This point lies within the x range -1 to 5 already, so y1 alone moves, from 6 to 2.
    r.Encapsulate(3, 2);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.y1, 2);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(r.y2, 10);
    r.Clear();
    EXPECT_TRUE(r.IsClean());
    // Old bounds must not leak through Clear: if they did, x1 would still be -1 here.
    r.Encapsulate(100, 100);
    EXPECT_EQ(r.x1, 100);
    EXPECT_EQ(r.x2, 100);
}

TEST(hgeRectTest, SetAndSetRadius) {
    hgeRect r;
    r.SetRadius(10, 20, 5);
    EXPECT_FALSE(r.IsClean());
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.y1, 15);
    EXPECT_EQ(r.x2, 15);
    EXPECT_EQ(r.y2, 25);
    r.Clear();
    // Set follows a Clear so that the check shows Set itself ends the clean state.
    r.Set(1, 2, 3, 4);
    EXPECT_FALSE(r.IsClean());
    EXPECT_FALSE(hgeRect(1, 2, 3, 4).IsClean());
}

TEST(hgeRectTest, TestPointIncludesTheTopLeftEdgesOnly) {
    // The ranges are half open, 10 <= x < 30 and 20 <= y < 40, so two rectangles that share an
    // edge never both claim a point on it.
    hgeRect r(10, 20, 30, 40);
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {29.9f, 39.9f, true}, {30, 25, false}, {15, 40, false}, {9.9f, 25, false},
                 {15, 19.9f, false}, {20, 30, true}};
    for (const Case& c : cases) EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(hgeRectTest, IntersectNeedsOverlapOnBothAxes) {
    hgeRect a(0, 0, 10, 10);
    hgeRect overlapping(5, 5, 15, 15), inside(2, 2, 3, 3), right(11, 0, 20, 10), below(0, 11, 10, 20),
        touching(10, 0, 20, 10), diagonal(11, 11, 20, 20);
    EXPECT_TRUE(a.Intersect(&overlapping));
    // The answer must not depend on which rectangle is asked.
    EXPECT_TRUE(overlapping.Intersect(&a));
    EXPECT_TRUE(a.Intersect(&inside));
    EXPECT_FALSE(a.Intersect(&right));
    EXPECT_FALSE(a.Intersect(&below));
    EXPECT_FALSE(a.Intersect(&touching));  // sharing an edge is not overlapping
    EXPECT_FALSE(a.Intersect(&diagonal));
}

TEST(hgeColorTest, RgbRoundTripsTheHardwareColour) {
    // Each byte becomes a fraction of 255 and must come back as the same byte, including alpha in
    // the top eight bits.
    for (DWORD col : {0x00000000u, 0xFFFFFFFFu, 0x80FF4010u, 0x12345678u}) {
        hgeColorRGB c(col);
        EXPECT_EQ(c.GetHWColor(), col);
    }
    hgeColorRGB c(0xFF800000);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_NEAR(c.r, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.g, 0);
    // hgeColor is the RGB form.
    hgeColor same(0xFF800000);
    EXPECT_EQ(same, c);
}

TEST(hgeColorTest, RgbArithmeticAndClamp) {
    hgeColorRGB a(0.5f, 0.25f, 1, 1), b(0.25f, 0.25f, 0.5f, 0.5f);
    // Arithmetic does not limit the channels: 1 + 0.5 stays 1.5 until Clamp or the conversion to a
    // hardware colour.
    EXPECT_EQ(a + b, hgeColorRGB(0.75f, 0.5f, 1.5f, 1.5f));
    EXPECT_EQ(a - b, hgeColorRGB(0.25f, 0, 0.5f, 0.5f));
    EXPECT_EQ(a * b, hgeColorRGB(0.125f, 0.0625f, 0.5f, 0.5f));
    EXPECT_EQ(a * 2, hgeColorRGB(1, 0.5f, 2, 2));
    EXPECT_EQ(2 * a, a * 2);
    EXPECT_EQ(a / 2, hgeColorRGB(0.25f, 0.125f, 0.5f, 0.5f));
    hgeColorRGB c = a;
    // The channels are exact binary fractions, so adding and then removing b leaves no rounding
    // error and an exact comparison with a holds.
    c += b;
    c -= b;
    EXPECT_EQ(c, a);
    c *= 0.5f;
    EXPECT_NE(c, a);

    // Red -0.5 converts to 0, green 2 and alpha 1.5 to 255, and blue 0.5 * 255 = 127.5 rounds up
    // to 128.
    hgeColorRGB out(-0.5f, 2, 0.5f, 1.5f);
    // Out of range channels convert as their nearest limit; the rest to the nearest byte.
    EXPECT_EQ(out.GetHWColor(), ARGB(255, 0, 255, 128));
    out.Clamp();
    EXPECT_EQ(out, hgeColorRGB(0, 1, 0.5f, 1));
}

TEST(hgeColorTest, HsvOfPrimaryAndGreyColours) {
    // Hue is a fraction of a full turn, so yellow, between red and green, sits at 1/6. Greys and
    // black have no hue of their own and report 0 for both hue and saturation.
    struct Case {
        DWORD col;
        float h, s, v;
    } cases[] = {
        {0xFFFF0000, 0, 1, 1},          {0xFF00FF00, 1 / 3.0f, 1, 1}, {0xFF0000FF, 2 / 3.0f, 1, 1},
        {0xFFFFFF00, 1 / 6.0f, 1, 1},   {0xFFFF00FF, 5 / 6.0f, 1, 1}, {0xFF808080, 0, 0, 128 / 255.0f},
        {0x80000000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        hgeColorHSV hsv(c.col);
        EXPECT_NEAR(hsv.h, c.h, 1e-5) << std::hex << c.col;
        EXPECT_NEAR(hsv.s, c.s, 1e-5) << std::hex << c.col;
        EXPECT_NEAR(hsv.v, c.v, 1e-5) << std::hex << c.col;
        EXPECT_EQ(hsv.GetHWColor(), c.col);
    }
}

TEST(hgeColorTest, HsvRoundTripsEveryHue) {
    for (DWORD col : {0xFF123456u, 0xC0FE8001u, 0xFF00C0FFu, 0x40FF8080u, 0xFF7F0000u}) {
        hgeColorHSV hsv(col);
        DWORD back = hsv.GetHWColor();
        // Float rounding may cost one step per channel.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((back >> shift) & 0xFF), int((col >> shift) & 0xFF), 1) << std::hex << col;
    }
    // Hue 1 is red again.
    EXPECT_EQ(hgeColorHSV(1, 1, 1, 1).GetHWColor(), 0xFFFF0000u);
    // Hue is cut to its limit like the other channels and not wrapped round: 1.5 becomes 1, not
    // 0.5.
    hgeColorHSV wild(1.5f, -1, 2, 0.5f);
    wild.Clamp();
    EXPECT_EQ(wild, hgeColorHSV(1, 0, 1, 0.5f));
}

}  // namespace
