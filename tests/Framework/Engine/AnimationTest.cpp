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
