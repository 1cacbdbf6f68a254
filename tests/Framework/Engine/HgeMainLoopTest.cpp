// The main loop: nesting with the depth rule, frame pacing through FrameTimeSmoother, closing.
#include <gtest/gtest.h>

#include "Framework/Engine/FrameTimeSmoother.h"
#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;

TEST(HgeFrameTimeSmoother, WholeRatePeriods) {
    struct Case {
        int ms, period;
    } cases[] = {{0, 0}, {1, 1}, {30, 30}, {40, 40}, {44, 45}, {45, 45}, {400, 500}, {600, 1000},
                 {1000, 1000}, {1001, 1001}, {5000, 5000}};
    for (const Case& c : cases) EXPECT_EQ(FrameTimeSmoother::WholeRatePeriod(c.ms), c.period) << c.ms;
}

TEST(HgeFrameTimeSmoother, SettlesOnSteadyWorkAndSurvivesLongFrames) {
    struct Case {
        unsigned work;
        int fixed;
        int lowest, highest;  // extra delay after settling
    } cases[] = {
        {40, 0, 40, 40},        // 1000 / 25
        {45, 0, 45, 45},        // 1000 / 22, truncated
        {45, 16, 29, 29},       // the fixed frame time counts towards the period
        {10, 16, 0, 0},         // faster than the fixed frame time: no delay
        {1500, 0, 1490, 1500},  // slower than one frame a second: no whole rate, no fault
        {4000000000u, 0, 1999000000, 2000000000},
    };
    for (const Case& c : cases) {
        FrameTimeSmoother s;
        int extra = 0;
        for (int i = 0; i < 3000; ++i) extra = s.ComputeExtraDelay(c.work, c.fixed);
        EXPECT_GE(extra, c.lowest) << c.work;
        EXPECT_LE(extra, c.highest) << c.work;
    }
}

TEST(HgeFrameTimeSmoother, FollowsSlowFramesQuicklyAndFastOnesSlowly) {
    FrameTimeSmoother s;
    for (int i = 0; i < 3000; ++i) s.ComputeExtraDelay(20, 0);
    ASSERT_NEAR(s.Smoothed(), 20.0f, 0.01f);
    s.ComputeExtraDelay(40, 0);  // clearly slower: weight 0.4
    EXPECT_NEAR(s.Smoothed(), 28.0f, 0.01f);
    FrameTimeSmoother t;
    for (int i = 0; i < 3000; ++i) t.ComputeExtraDelay(20, 0);
    t.ComputeExtraDelay(18, 0);  // somewhat faster: weight 0.001
    EXPECT_NEAR(t.Smoothed(), 19.998f, 0.001f);
}

// Frame pacing in the real loop: frames whose work takes a steady time settle to a whole rate.
TEST(HgeFramePacing, SteadyWorkSettlesToAWholeFramePeriod) {
    struct Case {
        double work;
        double period;
    } cases[] = {{40, 40}, {45, 45}};
    for (const Case& c : cases) {
        NullEngine::Options o;
        o.fps = HGEFPS_UNLIMITED;
        NullEngine engine(o);
        engine.hge()->System_SetState(HGE_FRAMEPACING, true);
        std::vector<double> starts;
        engine.RunFrames(400, [&](int) {
            starts.push_back(engine.backend().TimeMs());
            engine.AdvanceTime(c.work);
        });
        ASSERT_EQ(starts.size(), 400u);
        EXPECT_DOUBLE_EQ(starts[399] - starts[398], c.period) << c.work;
        EXPECT_EQ(engine.impl()->PacingExtraDelay(), int(c.period)) << c.work;
        EXPECT_FALSE(engine.hge()->System_GetState(HGE_FRAMEPACING));

        engine.hge()->System_SetState(HGE_FRAMEPACING, false);
        EXPECT_EQ(engine.impl()->PacingExtraDelay(), 0);
    }
}

// --- nested loops

struct Nesting {
    static NullEngine* engine;
    static int innerFrames;
    static int depthInside;
    static bool activeAfterInner;
    static float deltaBefore, deltaAfter;
    static hgeCallback outer;

    static bool Inner() {
        depthInside = engine->impl()->MainLoopDepth();
        engine->AdvanceTime(3);
        if (++innerFrames < 3) return false;
        engine->hge()->System_SetState(HGE_FRAMEFUNC, outer);
        return true;
    }
};
NullEngine* Nesting::engine = nullptr;
int Nesting::innerFrames = 0;
int Nesting::depthInside = 0;
bool Nesting::activeAfterInner = false;
float Nesting::deltaBefore = 0, Nesting::deltaAfter = 0;
hgeCallback Nesting::outer = nullptr;

TEST(HgeMainLoop, NestedLoopEndsWithoutDeactivatingTheOuterOne) {
    NullEngine engine;
    Nesting::engine = &engine;
    int outerFrames = 0;
    engine.RunFrames(4, [&](int frame) {
        ++outerFrames;
        EXPECT_EQ(engine.impl()->MainLoopDepth(), 1);
        if (frame != 1) return;
        Nesting::deltaBefore = engine.hge()->Timer_GetDelta();
        Nesting::outer = engine.hge()->System_GetState(HGE_FRAMEFUNC);
        engine.hge()->System_SetState(HGE_FRAMEFUNC, &Nesting::Inner);
        EXPECT_TRUE(engine.hge()->System_Start());  // returns when Inner answers true
        Nesting::activeAfterInner = engine.impl()->IsActive();
        Nesting::deltaAfter = engine.hge()->Timer_GetDelta();
    });
    EXPECT_EQ(outerFrames, 4);
    EXPECT_EQ(Nesting::innerFrames, 3);
    EXPECT_EQ(Nesting::depthInside, 2);
    EXPECT_TRUE(Nesting::activeAfterInner);
    EXPECT_EQ(Nesting::deltaAfter, Nesting::deltaBefore);
    EXPECT_EQ(engine.impl()->MainLoopDepth(), 0);
    EXPECT_FALSE(engine.impl()->IsActive());
}

int g_frames = 0, g_renders = 0, g_lost = 0, g_gained = 0;
struct F {
    static bool Frame() { return ++g_frames == 3; }
    static bool Render() { ++g_renders; return false; }
    static bool Lost() { ++g_lost; return false; }
    static bool Gained() { ++g_gained; return false; }
};

TEST(HgeMainLoop, FrameFunctionAnsweringTrueEndsTheLoopBeforeRendering) {
    NullEngine engine;
    g_frames = g_renders = 0;
    engine.hge()->System_SetState(HGE_FRAMEFUNC, &F::Frame);
    engine.hge()->System_SetState(HGE_RENDERFUNC, &F::Render);
    EXPECT_TRUE(engine.hge()->System_Start());
    EXPECT_EQ(g_frames, 3);
    EXPECT_EQ(g_renders, 2);

    engine.hge()->System_SetState(HGE_FRAMEFUNC, hgeCallback(nullptr));
    EXPECT_FALSE(engine.hge()->System_Start());
    EXPECT_TRUE(engine.LogContains("No frame function defined"));
}

struct Exit {
    static bool allow;
    static int asked;
    static bool Ask() {
        ++asked;
        return allow;
    }
};
bool Exit::allow = false;
int Exit::asked = 0;

TEST(HgeMainLoop, ClosingTheWindowAsksTheExitFunction) {
    NullEngine engine;
    engine.hge()->System_SetState(HGE_EXITFUNC, &Exit::Ask);
    Exit::asked = 0;
    Exit::allow = false;
    engine.CloseWindow(1);
    EXPECT_EQ(engine.RunFrames(5), 5);  // refused: the game goes on
    EXPECT_EQ(Exit::asked, 1);

    Exit::allow = true;
    engine.CloseWindow(1);
    EXPECT_EQ(engine.RunFrames(5), 1);  // allowed: the loop ends before the second frame
    EXPECT_EQ(Exit::asked, 2);
    EXPECT_EQ(engine.RunFrames(2), 2);  // a later loop runs again
}

TEST(HgeMainLoop, FocusCallbacksAndDontSuspend) {
    NullEngine engine;
    g_lost = g_gained = 0;
    engine.hge()->System_SetState(HGE_FOCUSLOSTFUNC, &F::Lost);
    engine.hge()->System_SetState(HGE_FOCUSGAINFUNC, &F::Gained);
    engine.hge()->System_SetState(HGE_DONTSUSPEND, true);
    engine.Focus(false, 0);
    bool activeInFrame = true;
    EXPECT_EQ(engine.RunFrames(2, [&](int f) {
        if (f == 0) activeInFrame = engine.impl()->IsActive();
    }), 2);  // frames go on without the focus
    EXPECT_FALSE(activeInFrame);
    EXPECT_EQ(g_lost, 1);
    engine.Focus(true, 0);
    engine.RunFrames(1);
    EXPECT_EQ(g_gained, 1);
}

}  // namespace
