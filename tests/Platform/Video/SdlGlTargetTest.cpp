// Where the SdlGl backend draws a frame: into the window itself while it has the logical size,
// into its own framebuffer (scaled on present) in full screen. Either way the picture is the
// same: the target keeps alpha for the blends that read it, and a frame that does not clear
// starts from the last one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/hge.h"
#include "Platform/Video/SdlGl/SdlGlBackend.h"
#include "Support/OffscreenGl.h"
#include "Support/ScopedEnv.h"

using namespace Video;

namespace {

constexpr int kW = 64, kH = 48;

using TestSupport::RgbNear;

struct Quad {
    hgeVertex v[4];
    // Second-texture coordinates mirror the first, so a stage reading the wrong array shows.
    Quad(float x1, float y1, float x2, float y2, uint32_t col) {
        float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
        float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; i++) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].z = 0.5f;
            v[i].col = col;
            v[i].tx = us[i];
            v[i].ty = vs[i];
            v[i].tx2 = 1 - us[i];
            v[i].ty2 = vs[i];
        }
    }
};

class SdlGlTargetTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!TestSupport::OpenOffscreenBackend(env, backend, kW, kH, "SdlGl target test"))
            GTEST_SKIP() << "no offscreen OpenGL context: " << SDL_GetError();
        if (FullScreen()) {
            ASSERT_TRUE(backend->SetWindowed(false));
        }
        TestSupport::SetEngineRenderStates(*backend);
    }

    void TearDown() override {
        if (backend) backend->Close();
    }

    bool FullScreen() const { return GetParam(); }

    void Draw(const Quad& q) { backend->Draw(HGEPRIM_QUADS, q.v, 1); }

    // The frame after presenting it.
    std::vector<uint32_t> Present() {
        backend->EndScene();
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadPixels(pixels, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        pixels.resize(size_t(kW) * kH);
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[size_t(y) * kW + x]; }

    ScopedEnv env;
    std::unique_ptr<Backend> backend;
};

TEST_P(SdlGlTargetTest, BlendsReadTheAlphaDrawnBefore) {
    backend->BeginScene();
    backend->Clear(0x40000000);
    // Source times the target's alpha, then source times one minus it.
    backend->SetRenderState(RenderState::SrcBlend, BlendDestAlpha);
    backend->SetRenderState(RenderState::DestBlend, BlendZero);
    Draw(Quad(0, 0, 32, kH, 0xFFFFFFFF));
    backend->SetRenderState(RenderState::SrcBlend, BlendInvDestAlpha);
    Draw(Quad(32, 0, kW, kH, 0xFFFFFFFF));
    std::vector<uint32_t> pixels = Present();
    EXPECT_TRUE(RgbNear(At(pixels, 10, 10), 0x404040));
    EXPECT_TRUE(RgbNear(At(pixels, 50, 10), 0xBFBFBF));
}

TEST_P(SdlGlTargetTest, AFrameThatDoesNotClearStartsFromTheLastOne) {
    backend->BeginScene();
    backend->Clear(0xFF00FF00);
    Draw(Quad(0, 0, 8, 8, 0xFFFF0000));
    backend->EndScene();
    backend->BeginScene();
    Draw(Quad(16, 16, 24, 24, 0xFF0000FF));
    std::vector<uint32_t> pixels = Present();
    EXPECT_TRUE(RgbNear(At(pixels, 2, 2), 0xFF0000, 0));
    EXPECT_TRUE(RgbNear(At(pixels, 20, 20), 0x0000FF, 0));
    EXPECT_TRUE(RgbNear(At(pixels, 40, 40), 0x00FF00, 0));
}

TEST_P(SdlGlTargetTest, SecondTextureCoordinatesComeBackWithTheStage) {
    // Left half of the second texture white, right half black: its coordinates run mirrored, so
    // each quad's left part comes out black under a second texture and textured without one.
    std::vector<uint32_t> halves(8, 0xFFFFFFFF);
    for (int i = 4; i < 8; i++) halves[i] = 0xFF000000;
    uint32_t first = backend->CreateTexture(1, 1, std::vector<uint32_t>{0xFFFF8040}.data());
    uint32_t second = backend->CreateTexture(8, 1, halves.data());
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    backend->BeginScene();
    backend->Clear(0xFF000000);
    backend->BindTexture(0, first);
    // Off, on, off, on: a batch with the stage on after ones without it still reads its coordinates.
    for (int i = 0; i < 4; i++) {
        backend->BindTexture(1, i % 2 ? second : 0);
        Draw(Quad(16.0f * i, 0, 16.0f * (i + 1), kH, 0xFFFFFFFF));
    }
    std::vector<uint32_t> pixels = Present();
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const bool stage1 = i % 2 != 0;
        EXPECT_TRUE(RgbNear(At(pixels, 16 * i + 2, 20), stage1 ? 0x000000 : 0xFF8040));
        EXPECT_TRUE(RgbNear(At(pixels, 16 * i + 13, 20), 0xFF8040));
    }
}

INSTANTIATE_TEST_SUITE_P(Target, SdlGlTargetTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FullScreen" : "Windowed");
                         });

}  // namespace
