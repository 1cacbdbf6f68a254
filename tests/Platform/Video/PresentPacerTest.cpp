// The present pacer on a fake clock: a driver that waits for the display is left alone, one whose
// present returns at once is held to the refresh rate, slow frames get no burst to catch up, and
// the benchmarks' switch leaves every present unpaced.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Video/SdlGl/PresentPacer.h"

namespace {

using Video::PresentPacer;

// A clock that only moves when a frame is drawn or the pacer sleeps.
class PresentPacerTest : public ::testing::Test {
protected:
    PresentPacer pacer{[this] { return now; }, [this](double s) {
                           sleeps.push_back(s);
                           now += s;
                       }};
    double now = 100.0;
    std::vector<double> sleeps;

    // A frame whose drawing and present take the given seconds together.
    void Frame(double seconds) {
        now += seconds;
        pacer.FramePresented();
    }
    // Frames per second over the given frames of that length.
    double RateOver(int frames, double seconds) {
        const double start = now;
        for (int i = 0; i < frames; i++) Frame(seconds);
        return frames / (now - start);
    }
};

TEST_F(PresentPacerTest, APresentThatWaitsForTheDisplayIsNeverSlept) {
    pacer.Start(60, true);
    // Vsync: one refresh per frame, now and then a refresh missed, and after a stall the two or
    // three frames a driver queues come back at once.
    for (int i = 0; i < 200; i++) Frame(i % 37 == 0 ? 2.0 / 60 : 1.0 / 60);
    for (int i = 0; i < 3; i++) Frame(0.001);
    for (int i = 0; i < 100; i++) Frame(1.0 / 60);
    EXPECT_FALSE(pacer.IsPacing());
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PresentPacerTest, APresentThatReturnsAtOnceIsHeldToTheRefreshRate) {
    struct Case {
        double refreshHz;
        double expectedHz;
    } cases[] = {{60, 60}, {144, 144}, {0, 60}, {-1, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshHz);
        pacer.Start(c.refreshHz, true);
        sleeps.clear();
        // Measured first: the first presents go out unpaced.
        for (int i = 0; i < PresentPacer::kFastInARow; i++) Frame(0.001);
        EXPECT_TRUE(sleeps.empty());
        Frame(0.001);
        EXPECT_TRUE(pacer.IsPacing());
        EXPECT_NEAR(RateOver(600, 0.001), c.expectedHz, 0.01);
        // Each frame sleeps what is left of its slot.
        EXPECT_NEAR(sleeps.back(), 1.0 / c.expectedHz - 0.001, 1e-9);
    }
}

TEST_F(PresentPacerTest, SleepsThatEndLateAreMadeUpAndSlowFramesAreNotCaughtUp) {
    // A sleep that oversleeps by 2 ms: the next one is shorter, and the rate stays.
    PresentPacer late([this] { return now; }, [this](double s) {
        sleeps.push_back(s);
        now += s + 0.002;
    });
    late.Start(60, true);
    for (int i = 0; i <= PresentPacer::kFastInARow; i++) {
        now += 0.001;
        late.FramePresented();
    }
    ASSERT_TRUE(late.IsPacing());
    const double start = now;
    for (int i = 0; i < 600; i++) {
        now += 0.001;
        late.FramePresented();
    }
    EXPECT_NEAR(600 / (now - start), 60, 0.1);

    // A frame of 50 ms, then quick ones: no sleepless burst after it, the next slot starts there.
    pacer.Start(60, true);
    for (int i = 0; i <= PresentPacer::kFastInARow; i++) Frame(0.001);
    ASSERT_TRUE(pacer.IsPacing());
    sleeps.clear();
    Frame(0.050);
    EXPECT_TRUE(sleeps.empty());
    Frame(0.001);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 1.0 / 60 - 0.001, 1e-9);
    // Frames slower than the refresh are never slept.
    sleeps.clear();
    for (int i = 0; i < 50; i++) Frame(0.020);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PresentPacerTest, StartMeasuresAgainAndOffNeverSleeps) {
    pacer.Start(60, true);
    for (int i = 0; i < 30; i++) Frame(0.001);
    ASSERT_TRUE(pacer.IsPacing());
    // A new mode whose present waits: measured again, and left alone.
    pacer.Start(60, true);
    EXPECT_FALSE(pacer.IsPacing());
    sleeps.clear();
    for (int i = 0; i < 50; i++) Frame(1.0 / 60);
    EXPECT_TRUE(sleeps.empty());

    // The benchmarks' switch: a thousand frames a second, never slept.
    pacer.Start(60, false);
    EXPECT_GT(RateOver(1000, 0.001), 999.0);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_FALSE(pacer.IsPacing());
}

}  // namespace
