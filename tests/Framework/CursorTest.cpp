/*
 * Runs the mouse cursor's drawing and updating on a null engine, which records quads so that the
 * tests can read back what was drawn. The drawing test clears the records before each scene, so a
 * case sees only its own quads. Animation updates go through the cursor, and their effect is read
 * from the animation itself.
 */
#include "Framework/Cursor.h"

#include <gtest/gtest.h>

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Point.h"
#include "Support/NullEngine.h"

using TestSupport::NullEngine;

TEST(CursorTest, EachModeDrawsWhatItShould) {
    NullEngine engine;
    hgeAnimation animation(0, 1, 1, 0, 0, 10, 10);
    CCursor cursor;
    cursor.SetAnimation(&animation);

    // The four edges count only where drawn is true. In the scaled row a 10 x 10 frame shrinks to
    // 7 x 7 and starts 20 right and 15 below the given point: 100 + 20 = 120, 120 + 7 = 127.
    struct Case {
        int mode;
        bool smallCopy;
        bool drawn;
        float left, top, right, bottom;
    } cases[] = {
        {0, true, false, 0, 0, 0, 0},
        {1, false, true, 100, 50, 110, 60},
        {2, true, false, 0, 0, 0, 0},
        {3, true, false, 0, 0, 0, 0},
        {4, false, false, 0, 0, 0, 0},
        {4, true, true, 120, 65, 127, 72},  // beside the system arrow, at 0.7 scale
        {5, true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        cursor.SetFlags(c.smallCopy ? uint32_t(CCursor::kDrawSmallCopy) : 0u);
        engine.ClearRecords();
        engine.DrawScene([&] { RenderAppCursor(c.mode, &cursor, 100, 50); });
        const auto quads = engine.Quads();
        // Has to be an ASSERT: the checks below index quads[0], which does not exist if nothing
        // was recorded.
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << "mode " << c.mode;
        if (!c.drawn) continue;
        EXPECT_NEAR(quads[0].v[0].x, c.left, 1e-4f) << "mode " << c.mode;
        EXPECT_NEAR(quads[0].v[0].y, c.top, 1e-4f) << "mode " << c.mode;
        EXPECT_NEAR(quads[0].v[2].x, c.right, 1e-4f) << "mode " << c.mode;
        EXPECT_NEAR(quads[0].v[2].y, c.bottom, 1e-4f) << "mode " << c.mode;
    }

    // Without an animation, or without a cursor, nothing is drawn.
    CCursor bare;
    engine.ClearRecords();
    engine.DrawScene([&] {
        RenderAppCursor(1, &bare, 0, 0);
        RenderAppCursor(1, nullptr, 0, 0);
    });
    EXPECT_TRUE(engine.Quads().empty());
}

TEST(CursorTest, UpdateAdvancesOnlyAPlayingAnimation) {
    NullEngine engine;
    hgeAnimation animation(0, 4, 10, 0, 0, 8, 8);
    CCursor cursor;
    cursor.Update(1);  // no animation: nothing to do
    cursor.SetAnimation(&animation);
    cursor.Update(0.25f);
    cursor.Update(0.25f);
    EXPECT_EQ(animation.GetFrame(), 0);
    animation.Play();
    cursor.Update(0.25f);  // the first update after Play only starts the clock
    // At 10 frames per second 0.25 s holds two whole periods, which stays short of wrapping the
    // four frames back to 0.
    cursor.Update(0.25f);
    EXPECT_NE(animation.GetFrame(), 0);
}

TEST(ElementMousePointTest, ReadsAndMovesTheEngineMouse) {
    NullEngine engine;
    SetMousePoint(Point(12, 34));
    EXPECT_EQ(GetMousePoint(), Point(12, 34));
}
