// Text drawn through the real renderer offscreen: the built-in "SystemFont" and the sample fonts
// of data/Font, with Windows-1250 letters. The frame is saved to /tmp for a look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeFont.h"
#include "Framework/ResourceManager.h"
#include "Framework/hgeFontEx.h"
#include "Platform/System/CodePage.h"
#include "Support/OffscreenGl.h"
#include "Support/TestImages.h"

namespace {

constexpr int kW = 640, kH = 200;

// The lit pixels of a band of rows: how many, and their leftmost and rightmost columns.
struct Ink {
    int count = 0, left = kW, right = -1;
    int green = 0, red = 0;  // summed channels
};

class FontPixelTest : public TestSupport::OffscreenGlTest {
protected:
    void SetUp() override { StartEngine(kW, kH, "Font pixel test"); }

    Ink InkIn(int top, int bottom) const {
        Ink ink;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kW; ++x) {
                uint32_t p = pixels[size_t(y) * kW + x];
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r + g + b < 120) continue;
                ++ink.count;
                ink.red += r;
                ink.green += g;
                if (x < ink.left) ink.left = x;
                if (x > ink.right) ink.right = x;
            }
        return ink;
    }

    void SaveScreenshot(const std::string& path) const {
        std::vector<unsigned char> png = TestSupport::EncodePng(kW, kH, pixels);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }

    std::vector<uint32_t> pixels;
};

TEST_F(FontPixelTest, SystemFontAndSampleFontsDrawLegibleLines) {
    const std::string czech = Platform::Utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const std::string root = SKELLAN_SOURCE_DIR;
    CResourceManager resources;
    hgeFont* system = resources.GetFont("SystemFont").Get();
    ASSERT_NE(nullptr, system);
    hgeFontEx main((root + "/data/Font/main.fnt").c_str());
    // Its glyphs are spaced for the tracking the credits draw it with.
    main.SetTracking(-7);
    hgeFontEx heading((root + "/data/Font/SchoolbookBI31.fnt").c_str());
    ASSERT_NE(nullptr, main.GetSprite('A'));
    ASSERT_NE(nullptr, heading.GetSprite('A'));

    const char* systemLine = "SystemFont: quick brown fox 0123 (%s)";
    float systemWidth = system->GetStringWidth(systemLine);
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(0xFF000000);
    system->SetColor(0xFF00CC00);
    system->Render(10, 8, HGETEXT_LEFT, systemLine);
    system->SetColor(0xFFFFFFFF);
    system->SetScale(0.7f);
    system->Render(10, 44, HGETEXT_LEFT, czech.c_str());
    system->SetScale(1.0f);
    // The game's fonts centre their glyphs on y.
    main.Render(10, 100, HGETEXT_LEFT, ("main: " + czech).c_str());
    heading.Render(kW / 2, 160, HGETEXT_CENTER, "Schoolbook: Hidden Objects!");
    hge->Gfx_EndScene();
    int w = 0, h = 0;
    ASSERT_TRUE(static_cast<HGE_Impl*>(hge)->GetBackend()->ReadPixels(pixels, w, h));
    ASSERT_EQ(kW, w);
    ASSERT_EQ(kH, h);
    const std::string shot = "/tmp/skellan-FontPixelTest-" + std::to_string(getpid()) + ".png";
    SaveScreenshot(shot);
    std::printf("screenshot: %s\n", shot.c_str());

    // SystemFont in green, as wide as it measures.
    Ink first = InkIn(8, 40);
    EXPECT_GT(first.count, 1500);
    EXPECT_GT(first.green, 3 * first.red);
    EXPECT_NEAR(10, first.left, 4);
    EXPECT_NEAR(10 + systemWidth, first.right, 12);
    // The scaled Czech line and the sample fonts each leave ink in their own band.
    Ink second = InkIn(44, 70);
    EXPECT_GT(second.count, 800);
    EXPECT_LT(second.right, 10 + system->GetStringWidth(czech.c_str()) * 0.7f + 8);
    Ink third = InkIn(86, 116);
    EXPECT_GT(third.count, 1500);
    EXPECT_NEAR(10 + main.GetLineWidth(("main: " + czech).c_str()), third.right, 12);
    Ink fourth = InkIn(138, 182);
    EXPECT_GT(fourth.count, 2000);
    float headingWidth = heading.GetLineWidth("Schoolbook: Hidden Objects!");
    EXPECT_NEAR(kW / 2 - headingWidth / 2, fourth.left, 12);
    EXPECT_NEAR(kW / 2 + headingWidth / 2, fourth.right, 12);
    // Nothing between the lines.
    EXPECT_EQ(0, InkIn(72, 84).count);
    EXPECT_EQ(0, InkIn(186, kH).count);
}

}  // namespace
