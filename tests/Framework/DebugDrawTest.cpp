/*
 * Compares the debug shapes, drawn through a null engine, with exact vertex positions, depths and
 * colours. A fixture clears the engine's records, draws one scene and hands back either its line
 * segments or its quads. Filled rectangles are read as quads; outlines and markers are read as
 * lines in drawing order, so the order and direction of the edges are part of what is tested. The
 * last test needs no engine and covers the rectangle and point arithmetic directly.
 */
#include "Framework/DebugDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Support/NullEngine.h"

namespace {

// One recorded line, with a single depth and colour for both ends. DrawLines takes these from the
// first vertex and checks that the second agrees.
struct Segment {
    float x1, y1, x2, y2, z;
    DWORD col;
};

// Exact float comparison works here because the expected coordinates are small whole numbers and
// the depth is 0.5, all of which a float holds without rounding.
bool operator==(const Segment& a, const Segment& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.z == b.z && a.col == b.col;
}

// Lets gtest print readable segments when a comparison fails. The hex setting sticks to the
// stream, so it is set back to decimal before the next coordinate is written.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") z " << s.z << " col "
              << std::hex << s.col << std::dec;
}

}  // namespace

class DebugDrawTest : public ::testing::Test {
protected:
    // Draws once and answers the lines the backend recorded.
    std::vector<Segment> DrawLines(const std::function<void()>& draw) {
        engine.ClearRecords();
        engine.DrawScene(draw);
        std::vector<Segment> out;
        for (const Video::NullBackend::Batch& b : engine.Batches()) {
            // Batches of other primitive types are passed over, so an empty result means no lines,
            // not that nothing was drawn.
            if (b.primType != HGEPRIM_LINES) continue;
            for (int i = 0; i < b.primCount; ++i) {
                const hgeVertex& a = b.vertices[size_t(i) * 2];
                const hgeVertex& c = b.vertices[size_t(i) * 2 + 1];
                out.push_back(Segment{a.x, a.y, c.x, c.y, a.z, a.col});
                EXPECT_EQ(a.z, c.z);
                EXPECT_EQ(a.col, c.col);
            }
        }
        return out;
    }

    std::vector<TestSupport::DrawnQuad> DrawQuads(const std::function<void()>& draw) {
        engine.ClearRecords();
        engine.DrawScene(draw);
        return engine.Quads();
    }

    TestSupport::NullEngine engine;
};

TEST_F(DebugDrawTest, FilledRectIsOneUntexturedColourAddQuad) {
    auto quads = DrawQuads([] { RenderFilledRect(Rect(10, 20, 30, 40), 0xAA00000F); });
    ASSERT_EQ(quads.size(), 1u);
    const TestSupport::DrawnQuad& q = quads[0];
    // Rect holds a position and a size, so the far corner is 10 + 30 = 40 and 20 + 40 = 60. The
    // corners run from the top left through the top right.
    const float corners[4][2] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(q.v[k].x, corners[k][0]) << k;
        EXPECT_EQ(q.v[k].y, corners[k][1]) << k;
        EXPECT_EQ(q.v[k].z, 0.0f) << k;
        EXPECT_EQ(q.v[k].col, 0xAA00000Fu) << k;
    }
    EXPECT_EQ(q.tex, 0u);
    EXPECT_EQ(q.tex2, 0u);
    // Blend word 3: colour add, alpha blending.
    EXPECT_EQ(q.stage0ColorOp, Video::OpAdd);
    EXPECT_EQ(q.srcBlend, Video::BlendSrcAlpha);
    EXPECT_EQ(q.destBlend, Video::BlendInvSrcAlpha);
}

// Sizes are neither rejected nor sorted: a zero width still yields one quad with coinciding
// corners, and a width of -30 from x 50 puts the second corner at 20, left of the first.
TEST_F(DebugDrawTest, FilledRectKeepsTheCornerOrderForEmptyAndMirroredSizes) {
    struct Case {
        Rect rect;
        float corners[4][2];
    } cases[] = {
        {Rect(5, 5, 0, 10), {{5, 5}, {5, 5}, {5, 15}, {5, 15}}},
        {Rect(5, 5, 10, 0), {{5, 5}, {15, 5}, {15, 5}, {5, 5}}},
        {Rect(50, 10, -30, 20), {{50, 10}, {20, 10}, {20, 30}, {50, 30}}},
    };
    for (const Case& c : cases) {
        auto quads = DrawQuads([&] { RenderFilledRect(c.rect, 0xDD000000); });
        ASSERT_EQ(quads.size(), 1u);
        hgeQuad quad;
        // The same table checks the conversion on its own, so the drawn quad and RectToQuad must
        // agree corner by corner.
        RectToQuad(c.rect, quad);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(quads[0].v[k].x, c.corners[k][0]) << k;
            EXPECT_EQ(quads[0].v[k].y, c.corners[k][1]) << k;
            EXPECT_EQ(quad.v[k].x, c.corners[k][0]) << k;
            EXPECT_EQ(quad.v[k].y, c.corners[k][1]) << k;
        }
    }
}

// Each edge starts where the one before ended and the last returns to the first corner. Outlines
// lie at depth 0.5, while the filled rectangle is at 0.
TEST_F(DebugDrawTest, RectOutlineIsFourEdgesAtHalfDepth) {
    auto lines = DrawLines([] { RenderRectOutline(Rect(10, 20, 30, 40), 0xFF00FF00); });
    std::vector<Segment> expected = {
        {10, 20, 40, 20, 0.5f, 0xFF00FF00},
        {40, 20, 40, 60, 0.5f, 0xFF00FF00},
        {40, 60, 10, 60, 0.5f, 0xFF00FF00},
        {10, 60, 10, 20, 0.5f, 0xFF00FF00},
    };
    EXPECT_EQ(lines, expected);
}

// Unlike Rect, hgeRect is given two opposite corners. They are sorted first and mapped afterwards,
// so the mapped corners may run backwards: the quarter turn sends (4, 2) to (-2, 4). With scale
// and move, (1, 1) becomes (2 + 5, 3 + 7) = (7, 10).
TEST_F(DebugDrawTest, TransformedOutlineMapsTheSortedCorners) {
    struct Case {
        const char* name;
        AffineMatrix matrix;
        hgeRect rect;
        std::vector<Segment> expected;
    } cases[] = {
        {"identity, corners given backwards", AffineMatrix(), hgeRect(10, 20, 0, 0),
         {{0, 0, 10, 0, 0.5f, 0xFFFFFFFF},
          {10, 0, 10, 20, 0.5f, 0xFFFFFFFF},
          {10, 20, 0, 20, 0.5f, 0xFFFFFFFF},
          {0, 20, 0, 0, 0.5f, 0xFFFFFFFF}}},
        {"scale and move", AffineMatrix(2, 0, 0, 3, 5, 7), hgeRect(0, 0, 1, 1),
         {{5, 7, 7, 7, 0.5f, 0xFFFFFFFF},
          {7, 7, 7, 10, 0.5f, 0xFFFFFFFF},
          {7, 10, 5, 10, 0.5f, 0xFFFFFFFF},
          {5, 10, 5, 7, 0.5f, 0xFFFFFFFF}}},
        // (x, y) -> (-y, x): a quarter turn.
        {"quarter turn", AffineMatrix(0, 1, -1, 0, 0, 0), hgeRect(0, 0, 4, 2),
         {{0, 0, 0, 4, 0.5f, 0xFFFFFFFF},
          {0, 4, -2, 4, 0.5f, 0xFFFFFFFF},
          {-2, 4, -2, 0, 0.5f, 0xFFFFFFFF},
          {-2, 0, 0, 0, 0.5f, 0xFFFFFFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DrawLines([&] { RenderTransformedRectOutline(c.matrix, c.rect, 0xFFFFFFFF); });
        EXPECT_EQ(lines, c.expected);
    }
}

// Both diagonals reach 10 units to each side of the point, hence 90 to 110 across and 40 to 60
// down.
TEST_F(DebugDrawTest, PointMarkerIsACrossOfTwoDiagonals) {
    auto lines = DrawLines([] { RenderPointMarker(Point(100, 50), 0x80FF0000); });
    std::vector<Segment> expected = {
        {90, 40, 110, 60, 0.5f, 0x80FF0000},
        {90, 60, 110, 40, 0.5f, 0x80FF0000},
    };
    EXPECT_EQ(lines, expected);
}

TEST(DebugDrawRectTest, RectangleOperations) {
    // A negative width is added as it stands: the right edge is 10 - 4 = 6, left of x.
    Rect r(10, 20, -4, 6);
    EXPECT_EQ(RectRight(r), 6.0f);
    EXPECT_EQ(RectBottom(r), 26.0f);

    hgeRect corners(8, 3, -2, 9);
    EXPECT_EQ(RectMinX(corners), -2.0f);
    EXPECT_EQ(RectMaxX(corners), 8.0f);
    EXPECT_EQ(RectMinY(corners), 3.0f);
    EXPECT_EQ(RectMaxY(corners), 9.0f);
    Point p[4];
    RectCorners(corners, p);
    EXPECT_EQ(p[0], Point(-2, 3));
    EXPECT_EQ(p[1], Point(8, 3));
    EXPECT_EQ(p[2], Point(8, 9));
    EXPECT_EQ(p[3], Point(-2, 9));

    hgeQuad quad;
    SetQuadColor(quad, 0x12345678);
    for (const hgeVertex& v : quad.v) EXPECT_EQ(v.col, 0x12345678u);

    EXPECT_EQ(TransformPoint(AffineMatrix(2, 0, 0, 3, 5, 7), Point(1, 1)), Point(7, 10));
    // Six different coefficients show up any swapped pair: x = 1 + 3 + 5 = 9 and y = 2 + 4 + 6 =
    // 12.
    EXPECT_EQ(TransformPoint(AffineMatrix(1, 2, 3, 4, 5, 6), Point(1, 1)), Point(9, 12));
}
