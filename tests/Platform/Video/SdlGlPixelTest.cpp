// The whole engine drawing through its default backend (SDL2 + OpenGL) offscreen: sprites with
// the blend modes, explicit blend words, texture addressing and clipping, checked in the pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeSprite.h"
#include "Support/OffscreenGl.h"

namespace {

constexpr int kW = 64, kH = 48;

using TestSupport::RgbNear;

class SdlGlPixelTest : public TestSupport::OffscreenGlTest {
protected:
    void SetUp() override { StartEngine(kW, kH, "Pixel test"); }

    // A w x h texture whose texel (x, y) is texel(x, y).
    HTEXTURE Texture(int w, int h, const std::function<DWORD(int, int)>& texel) {
        HTEXTURE tex = hge->Texture_Create(w, h);
        DWORD* p = hge->Texture_Lock(tex, false);
        if (!p) {
            ADD_FAILURE() << "Texture_Lock failed";
            return tex;
        }
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) p[y * w + x] = texel(x, y);
        hge->Texture_Unlock(tex);
        return tex;
    }

    // Draws one scene on a cleared screen and reads it back.
    void Scene(DWORD clear, const std::function<void()>& draw) {
        ASSERT_TRUE(hge->Gfx_BeginScene());
        hge->Gfx_Clear(clear);
        draw();
        hge->Gfx_EndScene();
        int w = 0, h = 0;
        ASSERT_TRUE(static_cast<HGE_Impl*>(hge)->GetBackend()->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }

    uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * kW + x]; }

    // An untextured sprite stretched over a rectangle in one colour and blend mode.
    static void Fill(float x1, float y1, float x2, float y2, DWORD col, int blend) {
        hgeSprite s(0, 0, 0, 1, 1);
        s.SetColor(col);
        s.SetBlendMode(blend);
        s.RenderStretch(x1, y1, x2, y2);
    }

    std::vector<uint32_t> pixels;
};

TEST_F(SdlGlPixelTest, SpriteColourModulatesOrAddsToTheTexture) {
    HTEXTURE tex = Texture(1, 1, [](int, int) { return DWORD(0xFF4080C0); });
    Scene(0xFF000000, [&] {
        hgeSprite s(tex, 0, 0, 1, 1);
        s.SetColor(0xFF808080);
        s.SetBlendMode(BLEND_COLORMUL | BLEND_ALPHABLEND);
        s.RenderStretch(0, 0, 32, kH);
        s.SetColor(0xFF604020);
        s.SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND);
        s.RenderStretch(32, 0, kW, kH);
    });
    EXPECT_TRUE(RgbNear(Pixel(16, 24), 0x204060));
    EXPECT_TRUE(RgbNear(Pixel(48, 24), 0xA0C0E0));
}

TEST_F(SdlGlPixelTest, AlphaAddBrightensWhatIsBehind) {
    Scene(0xFF202020, [&] {
        Fill(0, 0, 32, kH, 0x80FF0000, BLEND_COLORMUL | BLEND_ALPHAADD);
        Fill(32, 0, kW, kH, 0x80FF0000, BLEND_COLORMUL | BLEND_ALPHABLEND);
    });
    EXPECT_TRUE(RgbNear(Pixel(10, 10), 0xA02020));
    EXPECT_TRUE(RgbNear(Pixel(40, 10), 0x8F1010));
}

struct WordCase {
    const char* name;
    int blend;
    DWORD background, colour, expected;
};

class SdlGlBlendWordTest : public SdlGlPixelTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(SdlGlBlendWordTest, ExplicitFactorsApply) {
    const WordCase& c = GetParam();
    Scene(c.background, [&] { Fill(0, 0, kW, kH, c.colour, c.blend); });
    EXPECT_TRUE(RgbNear(Pixel(20, 20), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Words, SdlGlBlendWordTest,
    ::testing::Values(
        // Source ONE, destination INVSRCCOLOR: a screen-like lighten.
        WordCase{"OneInvSrcColor", 0x2002A, 0xFF808080, 0xFF4080C0, 0xA0C0DF},
        // Source DESTCOLOR, destination ZERO: multiply with what is there.
        WordCase{"DestColorZero", BLEND_EXPLICIT | BLEND_SRC_DESTCOLOR | BLEND_DST_ZERO, 0xFF80FF40, 0xFF808080,
                 0x408020},
        // No factor named: SRCALPHA and INVSRCALPHA.
        WordCase{"ExplicitAlone", BLEND_EXPLICIT, 0xFF0000FF, 0x80FF0000, 0x80007F}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

TEST_F(SdlGlPixelTest, PlainWordsAfterAnExplicitOneChangeOnlyTheBitsThatDiffer) {
    const DWORD col = 0xFF4080C0;
    Scene(0xFF808080, [&] {
        Fill(0, 0, 16, kH, col, 0x2002A);
        // Bit 2 is set in both words: the destination stays INVSRCCOLOR.
        Fill(16, 0, 32, kH, col, BLEND_DEFAULT);
        // Bit 2 clear: destination ONE.
        Fill(32, 0, 48, kH, col, BLEND_COLORMUL | BLEND_ALPHAADD);
        // Bit 2 set again: INVSRCALPHA, a plain opaque draw.
        Fill(48, 0, 64, kH, col, BLEND_DEFAULT);
    });
    EXPECT_TRUE(RgbNear(Pixel(8, 20), 0xA0C0DF));
    EXPECT_TRUE(RgbNear(Pixel(24, 20), 0xA0C0DF));
    EXPECT_TRUE(RgbNear(Pixel(40, 20), 0xC0FFFF));
    EXPECT_TRUE(RgbNear(Pixel(56, 20), 0x4080C0));
}

class SdlGlAddressingTest : public SdlGlPixelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SdlGlAddressingTest, TextureClampStateDecidesBeyondTheTexture) {
    const bool clamp = GetParam();
    hge->System_SetState(HGE_TEXTURECLAMP, clamp);
    EXPECT_EQ(hge->System_GetState(HGE_TEXTURECLAMP), clamp);
    // Eight texels, four red then four blue; the sprite's rectangle is twice as wide (u 0..2).
    HTEXTURE tex = Texture(8, 1, [](int x, int) { return DWORD(x < 4 ? 0xFFFF0000 : 0xFF0000FF); });
    Scene(0xFF000000, [&] {
        hgeSprite s(tex, 0, 0, 16, 1);
        s.RenderStretch(0, 0, kW, kH);
    });
    EXPECT_TRUE(RgbNear(Pixel(4, 20), 0xFF0000));
    EXPECT_TRUE(RgbNear(Pixel(24, 20), 0x0000FF));
    // Past u = 1: the texture again, or its right edge stretched.
    EXPECT_TRUE(RgbNear(Pixel(36, 20), clamp ? 0x0000FF : 0xFF0000));
    EXPECT_TRUE(RgbNear(Pixel(56, 20), 0x0000FF));
}

INSTANTIATE_TEST_SUITE_P(Addressing, SdlGlAddressingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Clamp" : "Wrap");
                         });

TEST_F(SdlGlPixelTest, ClippingLimitsDrawingUntilReset) {
    Scene(0xFF000000, [&] {
        hge->Gfx_SetClipping(10, 5, 20, 10);
        Fill(0, 0, kW, kH, 0xFFFFFFFF, BLEND_DEFAULT);
        hge->Gfx_SetClipping();  // the whole screen again
        Fill(0, kH - 2, kW, kH, 0xFF00FF00, BLEND_DEFAULT);
    });
    EXPECT_EQ(Pixel(10, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(29, 14) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(30, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(20, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(20, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(0, kH - 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(kW - 1, kH - 1) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(SdlGlPixelTest, SpritesDrawTheirTexelsOneToOne) {
    // A 4 x 4 checker drawn at its own size lands texel for pixel, whatever the filtering.
    HTEXTURE tex = Texture(4, 4, [](int x, int y) { return DWORD((x + y) % 2 ? 0xFFFFFFFF : 0xFF000000); });
    Scene(0xFF0000FF, [&] {
        hgeSprite s(tex, 0, 0, 4, 4);
        s.Render(10, 20);
    });
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(Pixel(10 + x, 20 + y) & 0xFFFFFF, (x + y) % 2 ? 0xFFFFFFu : 0u) << x << "," << y;
    EXPECT_EQ(Pixel(9, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(14, 23) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
