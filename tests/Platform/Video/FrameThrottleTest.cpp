// The frame throttle: at most its number of presented frames stay unfinished, the oldest is waited
// for first, a fence that never signals does not hang the game, and every fence is given back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Framework/Engine/HGE_Impl.h"
#include "Platform/Video/SdlGl/FrameThrottle.h"
#include "Support/OffscreenGl.h"

namespace {

using Video::FrameThrottle;

// Fences as numbered tokens; records what the throttle did with them.
struct FakeFences {
    static FakeFences* current;
    int made = 0;
    std::vector<int> waited, destroyed;
    bool signals = true;
    bool refuse = false;  // create gives no fence

    static void* Create() {
        if (current->refuse) return nullptr;
        return reinterpret_cast<void*>(intptr_t(++current->made));
    }
    static bool Wait(void* fence, unsigned long long timeoutNs) {
        EXPECT_GT(timeoutNs, 0ull);
        current->waited.push_back(int(reinterpret_cast<intptr_t>(fence)));
        return current->signals;
    }
    static void Destroy(void* fence) { current->destroyed.push_back(int(reinterpret_cast<intptr_t>(fence))); }

    FrameThrottle::Fences Table() const {
        FrameThrottle::Fences f;
        f.create = Create;
        f.wait = Wait;
        f.destroy = Destroy;
        return f;
    }
};
FakeFences* FakeFences::current = nullptr;

class FrameThrottleTest : public ::testing::Test {
protected:
    void SetUp() override { FakeFences::current = &fences; }
    void TearDown() override { FakeFences::current = nullptr; }
    FakeFences fences;
};

TEST_F(FrameThrottleTest, WaitsForTheOldestFrameOnceMoreThanItsNumberArePending) {
    FrameThrottle throttle(2);
    throttle.SetFences(fences.Table());
    ASSERT_TRUE(throttle.IsOn());
    throttle.FramePresented();
    throttle.FramePresented();
    EXPECT_TRUE(fences.waited.empty());
    EXPECT_EQ(throttle.Pending(), 2);
    for (int i = 0; i < 3; i++) throttle.FramePresented();
    EXPECT_EQ(fences.waited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fences.destroyed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(throttle.Pending(), 2);
}

TEST_F(FrameThrottleTest, NoFramesAheadWaitsForEachFrameAtOnce) {
    FrameThrottle throttle(0);
    throttle.SetFences(fences.Table());
    throttle.FramePresented();
    EXPECT_EQ(fences.waited, std::vector<int>{1});
    EXPECT_EQ(throttle.Pending(), 0);
}

TEST_F(FrameThrottleTest, AFenceEveryFewFramesStillHoldsTheDriverToItsFramesAhead) {
    FrameThrottle throttle(4, 4);
    throttle.SetFences(fences.Table());
    for (int i = 0; i < 3; i++) throttle.FramePresented();
    EXPECT_EQ(fences.made, 0);
    throttle.FramePresented();  // the fourth frame is marked
    EXPECT_EQ(fences.made, 1);
    for (int i = 0; i < 3; i++) throttle.FramePresented();
    EXPECT_TRUE(fences.waited.empty());
    // The eighth: eight frames would be queued, so the fourth is waited for.
    throttle.FramePresented();
    EXPECT_EQ(fences.made, 2);
    EXPECT_EQ(fences.waited, std::vector<int>{1});
    EXPECT_EQ(throttle.Pending(), 1);
    // After a reset the count starts again.
    throttle.SetFences(fences.Table());
    for (int i = 0; i < 3; i++) throttle.FramePresented();
    EXPECT_EQ(fences.made, 2);
    throttle.FramePresented();
    EXPECT_EQ(fences.made, 3);
}

TEST_F(FrameThrottleTest, AFenceThatNeverSignalsIsGivenUpAndTheGameGoesOn) {
    fences.signals = false;
    FrameThrottle throttle(1);
    throttle.SetFences(fences.Table());
    for (int i = 0; i < 4; i++) throttle.FramePresented();
    EXPECT_EQ(fences.waited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fences.destroyed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(throttle.Pending(), 1);
}

TEST_F(FrameThrottleTest, ResetAndDestructionGiveBackEveryPendingFence) {
    {
        FrameThrottle throttle(3);
        throttle.SetFences(fences.Table());
        throttle.FramePresented();
        throttle.FramePresented();
        throttle.Reset();
        EXPECT_EQ(fences.destroyed, (std::vector<int>{1, 2}));
        EXPECT_FALSE(throttle.IsOn());
        throttle.FramePresented();  // off now: nothing made
        EXPECT_EQ(fences.made, 2);
        throttle.SetFences(fences.Table());
        throttle.FramePresented();
    }
    EXPECT_EQ(fences.destroyed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(fences.waited.empty());
}

TEST_F(FrameThrottleTest, WithoutFencesOrWhenNoneIsMadeNothingIsHeld) {
    FrameThrottle off(1);
    EXPECT_FALSE(off.IsOn());
    off.FramePresented();
    EXPECT_EQ(off.Pending(), 0);

    FrameThrottle::Fences partial = fences.Table();
    partial.wait = nullptr;
    off.SetFences(partial);
    EXPECT_FALSE(off.IsOn());

    fences.refuse = true;
    FrameThrottle refused(1);
    refused.SetFences(fences.Table());
    refused.FramePresented();
    refused.FramePresented();
    EXPECT_EQ(refused.Pending(), 0);
    EXPECT_TRUE(fences.waited.empty());
}

// On the real offscreen driver: the context offers sync objects, and frames drawn and presented
// under the throttle still come out right.
class FrameThrottleGlTest : public TestSupport::OffscreenGlTest {};

TEST_F(FrameThrottleGlTest, TheOffscreenContextIsThrottledAndFramesStillDraw) {
    StartEngine(64, 64, "Frame throttle test");
    if (IsSkipped()) return;
    FrameThrottle throttle(1);
    ASSERT_TRUE(throttle.LoadFromContext());
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        ASSERT_TRUE(hge->Gfx_BeginScene());
        hge->Gfx_Clear(colour);
        hge->Gfx_EndScene();
        throttle.FramePresented();
        EXPECT_LE(throttle.Pending(), 1);
    }
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(static_cast<HGE_Impl*>(hge)->GetBackend()->ReadPixels(pixels, w, h));
    ASSERT_EQ(pixels.size(), size_t(64 * 64));
    EXPECT_TRUE(TestSupport::RgbNear(pixels[size_t(32 * 64 + 32)], 0xFF0000FF));
    throttle.Reset();  // before the context goes
}

}  // namespace
