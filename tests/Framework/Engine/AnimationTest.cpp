// hgeAnimation on the Null backend: frame layout, playing modes and frame selection.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/hgeAnimation.h"
#include "Support/NullEngine.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // 128 x 64 texture: four 32-pixel columns, two rows.
    HTEXTURE Texture() {
        HTEXTURE tex = engine.hge()->Texture_Create(128, 64);
        EXPECT_NE(tex, 0u);
        return tex;
    }

    // Top-left texel (in pixels of the 128 x 64 texture) of what the animation draws now.
    std::pair<float, float> DrawnCorner(hgeAnimation& a) {
        engine.ClearRecords();
        engine.DrawScene([&] { a.Render(0, 0); });
        std::vector<TestSupport::DrawnQuad> quads = engine.Quads();
        if (quads.size() != 1) {
            ADD_FAILURE() << quads.size() << " quads drawn";
            return {-1, -1};
        }
        return {quads[0].v[0].tx * 128, quads[0].v[0].ty * 64};
    }

    // The frames shown after Play and then each of n updates by one period.
    static std::string Run(hgeAnimation& a, int n, float period) {
        a.Play();
        a.Update(0.0f);  // the first update after Play only starts the clock
        std::string frames = std::to_string(a.GetFrame());
        for (int i = 0; i < n; i++) {
            a.Update(period);
            frames += a.IsPlaying() ? " " : " |";
            frames += std::to_string(a.GetFrame());
        }
        return frames;
    }

    TestSupport::NullEngine engine;
};

TEST_F(AnimationTest, FramesRunLeftToRightAndWrapIntoRowsFromTheLeftEdge) {
    hgeAnimation a(Texture(), 6, 10, 64, 0, 32, 32);
    const std::pair<float, float> expected[] = {{64, 0}, {96, 0}, {0, 32}, {32, 32}, {64, 32}, {96, 32}};
    for (int i = 0; i < 6; i++) {
        a.SetFrame(i);
        EXPECT_EQ(a.GetFrame(), i);
        EXPECT_EQ(DrawnCorner(a), expected[i]) << "frame " << i;
    }
}

TEST_F(AnimationTest, SetFrameTakesTheCountModulo) {
    hgeAnimation a(Texture(), 6, 10, 0, 0, 32, 32);
    a.SetFrame(7);
    EXPECT_EQ(a.GetFrame(), 1);
    a.SetFrame(-1);
    EXPECT_EQ(a.GetFrame(), 5);
    a.SetFrame(-13);
    EXPECT_EQ(a.GetFrame(), 5);
    a.SetFrame(12);
    EXPECT_EQ(a.GetFrame(), 0);
}

TEST_F(AnimationTest, StartsStoppedOnTheFirstFrameForwardAndLooping) {
    hgeAnimation a(Texture(), 4, 8, 0, 0, 32, 32);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.GetFrame(), 0);
    EXPECT_EQ(a.GetFrames(), 4);
    EXPECT_EQ(a.GetMode(), HGEANIM_FWD | HGEANIM_LOOP);
    EXPECT_FLOAT_EQ(a.GetSpeed(), 8);
    a.Update(10);  // not playing: nothing moves
    EXPECT_EQ(a.GetFrame(), 0);
}

struct ModeCase {
    const char* name;
    int mode;
    int updates;
    const char* frames;  // "|" marks a stopped animation
};

class AnimationModeTest : public AnimationTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AnimationModeTest, PlaysTheFramesInOrder) {
    const ModeCase& c = GetParam();
    hgeAnimation a(Texture(), 3, 4, 0, 0, 32, 32);
    a.SetMode(c.mode);
    EXPECT_EQ(a.GetMode(), c.mode);
    EXPECT_EQ(Run(a, c.updates, 0.25f), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnimationModeTest,
    ::testing::Values(ModeCase{"ForwardLoop", HGEANIM_FWD | HGEANIM_LOOP, 7, "0 1 2 0 1 2 0 1"},
                      ModeCase{"ForwardOnce", HGEANIM_FWD | HGEANIM_NOLOOP, 4, "0 1 2 |2 |2"},
                      ModeCase{"ReverseLoop", HGEANIM_REV | HGEANIM_LOOP, 4, "2 1 0 2 1"},
                      ModeCase{"ReverseOnce", HGEANIM_REV, 3, "2 1 0 |0"},
                      ModeCase{"PingPongLoop", HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP, 8,
                               "0 1 2 1 0 1 2 1 0"},
                      ModeCase{"PingPongOnce", HGEANIM_FWD | HGEANIM_PINGPONG, 5, "0 1 2 1 0 |0"},
                      ModeCase{"ReversePingPongLoop", HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP, 6,
                               "2 1 0 1 2 1 0"},
                      ModeCase{"ReversePingPongOnce", HGEANIM_REV | HGEANIM_PINGPONG, 5, "2 1 0 1 2 |2"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, UpdateCatchesUpOnLongFramesAndKeepsTheRemainder) {
    hgeAnimation a(Texture(), 6, 4, 0, 0, 32, 32);
    a.Play();
    a.Update(0.0f);
    a.Update(0.6f);  // two periods and a bit
    EXPECT_EQ(a.GetFrame(), 2);
    a.Update(0.2f);  // the bit and this make a third
    EXPECT_EQ(a.GetFrame(), 3);
}

// The frame step as it was taken one period at a time: the reference for the update that takes
// all the periods of a frame at once.
struct SteppedAnimation {
    int frames, mode;
    float period;
    int frame = 0, delta = 1;
    bool playing = true;
    float since = -1.0f;

    void Play() {
        playing = true;
        since = -1.0f;
        delta = (mode & HGEANIM_REV) ? -1 : 1;
        frame = Wrap(delta < 0 ? frames - 1 : 0);
    }
    int Wrap(int n) const {
        n %= frames;
        return n < 0 ? n + frames : n;
    }
    void Update(float dt) {
        if (!playing) return;
        if (since == -1.0f)
            since = 0.0f;
        else
            since += dt;
        while (since >= period) {
            const float left = since - period;
            since = left < since ? left : 0.0f;
            if (frame + delta == frames) {
                switch (mode) {
                    case HGEANIM_FWD:
                    case HGEANIM_REV | HGEANIM_PINGPONG:
                        playing = false;
                        break;
                    case HGEANIM_FWD | HGEANIM_PINGPONG:
                    case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
                    case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
                        delta = -delta;
                        break;
                }
            } else if (frame + delta < 0) {
                switch (mode) {
                    case HGEANIM_REV:
                    case HGEANIM_FWD | HGEANIM_PINGPONG:
                        playing = false;
                        break;
                    case HGEANIM_REV | HGEANIM_PINGPONG:
                    case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
                    case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
                        delta = -delta;
                        break;
                }
            }
            if (!playing) break;
            frame = Wrap(frame + delta);
        }
    }
};

// Every mode (and one no mode names), one to five frames, frames of the game's rates and long
// ones of several periods, a stopped animation resumed, and a frame count lowered under the
// current frame: the same frame, in the same state, after every update.
TEST_F(AnimationTest, TheFramesOfAnUpdateAreThoseOfOnePeriodAtATime) {
    const std::vector<float> sixtieths(240, 1.0f / 60);
    const std::vector<float> uneven = {0.05f, 0.5f, 0.013f, 1.7f, 0.0f, 0.31f, 0.099f, 2.45f, 0.016f, 0.75f,
                                       0.2f,  0.2f, 0.2f,   3.3f, 0.04f, 0.6f, 0.125f, 0.9f,  0.01f,  1.1f};
    const std::vector<float> longFrames(30, 0.35f);
    const HTEXTURE texture = Texture();
    int compared = 0;
    for (int mode = 0; mode <= 8; ++mode)
        for (int frames : {1, 2, 3, 5})
            for (float fps : {7.5f, 10.0f, 24.0f, 60.0f})
                for (const std::vector<float>* dts : {&sixtieths, &uneven, &longFrames}) {
                    SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(frames) + " frames, " +
                                 std::to_string(fps) + " fps, " + std::to_string(dts->size()) + " updates");
                    hgeAnimation a(texture, frames, fps, 0, 0, 32, 32);
                    a.SetMode(mode);
                    a.Play();
                    SteppedAnimation ref{frames, mode, 1.0f / fps};
                    ref.Play();
                    for (size_t i = 0; i < dts->size(); ++i) {
                        if (i == dts->size() / 2 && frames == 5) {
                            // Lowered under the frame shown: the next step brings it back in range.
                            a.SetFrames(2);
                            ref.frames = 2;
                        }
                        if (!ref.playing) {
                            a.Resume();
                            ref.playing = true;
                        }
                        a.Update((*dts)[i]);
                        ref.Update((*dts)[i]);
                        ASSERT_EQ(a.GetFrame(), ref.frame) << "update " << i;
                        ASSERT_EQ(a.IsPlaying(), ref.playing) << "update " << i;
                        ++compared;
                    }
                }
    EXPECT_GT(compared, 30000);
}

// A script's speed of a billion frames per second: one update takes every period the time
// holds, as the mode lays them out, however many millions they are.
TEST_F(AnimationTest, AnAbsurdSpeedTakesAllItsPeriodsInOneUpdate) {
    struct Case {
        const char* what;
        int mode, frames;
        float fps, dt;
    };
    const Case cases[] = {
        {"forward loop", HGEANIM_FWD | HGEANIM_LOOP, 7, 1.5e9f, 0.01f},
        {"reverse loop", HGEANIM_REV | HGEANIM_LOOP, 6, 3e8f, 0.02f},
        {"ping-pong loop", HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP, 5, 1.5e9f, 0.016f},
        {"reverse ping-pong loop", HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP, 4, 7e8f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hgeAnimation a(Texture(), c.frames, 1, 0, 0, 32, 32);
        a.SetSpeed(c.fps);
        a.SetMode(c.mode);
        a.Play();
        a.Update(0);
        a.Update(c.dt);
        const float period = 1.0f / c.fps;
        const long long steps = static_cast<long long>(std::floor(double(c.dt) / double(period)));
        ASSERT_GT(steps, 1000000);
        const long long n = c.frames;
        long long frame = 0;
        if (c.mode & HGEANIM_PINGPONG) {
            const long long p = steps % (2 * (n - 1));
            frame = p < n ? p : 2 * (n - 1) - p;
        } else {
            frame = steps % n;
        }
        if (c.mode & HGEANIM_REV) frame = n - 1 - frame;
        EXPECT_EQ(a.GetFrame(), frame);
        EXPECT_TRUE(a.IsPlaying());
    }

    // Once forward: it ends on its last frame, whatever the number of periods.
    hgeAnimation once(Texture(), 3, 1, 0, 0, 32, 32);
    once.SetSpeed(1.5e9f);
    once.SetMode(HGEANIM_FWD);
    once.Play();
    once.Update(0);
    once.Update(0.01f);
    EXPECT_EQ(once.GetFrame(), 2);
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AnimationTest, StopKeepsTheFrameAndResumeGoesOnFromIt) {
    hgeAnimation a(Texture(), 6, 4, 0, 0, 32, 32);
    a.Play();
    a.Update(0);
    a.Update(0.5f);
    EXPECT_EQ(a.GetFrame(), 2);
    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
    a.Update(1);
    EXPECT_EQ(a.GetFrame(), 2);
    a.Resume();
    EXPECT_TRUE(a.IsPlaying());
    a.Update(0.25f);
    EXPECT_EQ(a.GetFrame(), 3);
    // Play starts over.
    a.Play();
    EXPECT_EQ(a.GetFrame(), 0);
}

TEST_F(AnimationTest, SetModeRewindsToTheFirstFrameOfTheDirection) {
    hgeAnimation a(Texture(), 5, 4, 0, 0, 32, 32);
    a.SetFrame(2);
    a.SetMode(HGEANIM_REV);
    EXPECT_EQ(a.GetFrame(), 4);
    a.SetMode(HGEANIM_FWD);
    EXPECT_EQ(a.GetFrame(), 0);
}

TEST_F(AnimationTest, SpeedAndFrameCountCanChange) {
    hgeAnimation a(Texture(), 3, 4, 0, 0, 32, 32);
    a.SetSpeed(2);
    EXPECT_FLOAT_EQ(a.GetSpeed(), 2);
    a.SetFrames(8);
    EXPECT_EQ(a.GetFrames(), 8);
    EXPECT_EQ(Run(a, 4, 0.5f), "0 1 2 3 4");
}

TEST_F(AnimationTest, FlipsSurviveFrameChangesWithoutMovingTheHotSpotTwice) {
    hgeAnimation a(Texture(), 4, 4, 0, 0, 32, 32);
    a.SetHotSpot(8, 4);
    a.SetFlip(true, false, true);
    a.SetFrame(1);
    a.SetFrame(2);
    float hx, hy;
    a.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 24);
    EXPECT_EQ(hy, 4);
    // Flipped: the frame's right edge (x 96) is drawn on the left.
    EXPECT_EQ(DrawnCorner(a), std::make_pair(96.0f, 0.0f));
}

TEST_F(AnimationTest, TextureRectMovesTheFirstFrameAndKeepsTheCurrentOne) {
    hgeAnimation a(Texture(), 4, 4, 0, 0, 32, 32);
    a.SetFrame(1);
    a.SetTextureRect(0, 32, 32, 32);
    EXPECT_EQ(a.GetFrame(), 1);
    EXPECT_EQ(DrawnCorner(a), std::make_pair(32.0f, 32.0f));
}

TEST_F(AnimationTest, DegenerateSettingsNeitherCrashNorHang) {
    HTEXTURE tex = Texture();
    hgeAnimation none(tex, 0, 10, 0, 0, 32, 32);
    none.SetFrame(3);
    none.Play();
    none.Update(1);
    EXPECT_EQ(none.GetFrame(), 0);

    hgeAnimation frozen(tex, 4, 0, 0, 0, 32, 32);  // 0 frames per second never advances
    frozen.Play();
    frozen.Update(0);
    frozen.Update(100);
    EXPECT_EQ(frozen.GetFrame(), 0);

    hgeAnimation backwards(tex, 4, -5, 0, 0, 32, 32);
    backwards.Play();
    backwards.Update(0);
    backwards.Update(1);
    EXPECT_EQ(backwards.GetFrame(), 0);

    hgeAnimation thin(tex, 4, 10, 0, 0, 0, 32);  // zero-width frames: no wrapping arithmetic
    thin.SetFrame(3);
    EXPECT_EQ(thin.GetFrame(), 3);

    // Rectangles far past the integer range, as a script may set them.
    for (float far : {1e20f, -1e20f, std::nanf("")}) {
        hgeAnimation huge(tex, 4, 10, far, 0, 32, 32);
        huge.SetFrame(3);
        EXPECT_EQ(huge.GetFrame(), 3) << far;
        hgeAnimation wide(tex, 4, 10, 0, 0, far, 32);
        wide.SetFrame(2);
        EXPECT_EQ(wide.GetFrame(), 2) << far;
    }

    hgeAnimation untextured(0, 4, 10, 0, 0, 32, 32);
    untextured.SetFrame(3);
    EXPECT_EQ(untextured.GetFrame(), 3);

    // A frame period below the leftover time's precision must not stall the update.
    hgeAnimation racing(tex, 4, 10, 0, 0, 32, 32);
    racing.SetSpeed(1e12f);
    racing.Play();
    racing.Update(0);
    racing.Update(1000.0f);
    EXPECT_TRUE(racing.IsPlaying());
    EXPECT_GE(racing.GetFrame(), 0);
    EXPECT_LT(racing.GetFrame(), 4);
}

}  // namespace
