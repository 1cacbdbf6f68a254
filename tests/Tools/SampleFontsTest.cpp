// The generated fonts with the game's texts: the credits' letters in "Main" at the tracking the
// credits give it stay apart, and the Czech texts come out in the fonts that draw them (the
// frame is saved beside the build for a look).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/hgeFontEx.h"
#include "Platform/System/CodePage.h"
#include "Support/OffscreenGl.h"
#include "Support/TestImages.h"

namespace {

const std::string kFontFolder = std::string(SKELLAN_SOURCE_DIR) + "/data/Font/";

// The credits' headings and a few of its upper-case names.
const char* const kCreditsLines[] = {
    "Producenti",   "Vedoucí projektu", "Hlavní výtvarník", "Herní design",        "Programování",
    "Výtvarníci",   "Kontrola kvality", "Hudba a zvukové efekty", "Skladatel",     "Zvláštní poděkování",
    "HEDVIKA TROUSILOVA", "MIROSLAVA KUBATOVA", "VITEZSLAV KRUPA", "Dalmor Quenby",
};

// A glyph's place in its font, and the columns of its rectangle that hold ink (outline included).
struct GlyphInk {
    int width = 0, pre = 0, post = 0;
    int inkLeft = 0, inkRight = -1;
};

// Reads a font description and its image straight from the files.
std::map<int, GlyphInk> ReadGlyphInk(const std::string& name) {
    std::map<int, GlyphInk> glyphs;
    int w = 0, h = 0, channels = 0;
    unsigned char* image = stbi_load((kFontFolder + name + ".png").c_str(), &w, &h, &channels, 4);
    if (!image) return glyphs;
    std::ifstream in(kFontFolder + name + ".fnt");
    std::string line;
    while (std::getline(in, line)) {
        unsigned code = 0;
        int x = 0, y = 0, gw = 0, gh = 0, pre = 0, post = 0;
        if (std::sscanf(line.c_str(), "Char=%X,%d,%d,%d,%d,%d,%d", &code, &x, &y, &gw, &gh, &pre, &post) != 7) continue;
        GlyphInk glyph;
        glyph.width = gw;
        glyph.pre = pre;
        glyph.post = post;
        glyph.inkLeft = gw;
        for (int col = 0; col < gw; ++col)
            for (int row = 0; row < gh; ++row)
                if (x + col < w && y + row < h && image[(size_t(y + row) * w + x + col) * 4 + 3] > 100) {
                    glyph.inkLeft = std::min(glyph.inkLeft, col);
                    glyph.inkRight = std::max(glyph.inkRight, col);
                }
        glyphs[int(code)] = glyph;
    }
    stbi_image_free(image);
    return glyphs;
}

TEST(SampleFontsTest, MainKeepsTheCreditsLettersApartAtTheirTracking) {
    const std::map<int, GlyphInk> glyphs = ReadGlyphInk("main");
    ASSERT_FALSE(glyphs.empty());
    const int tracking = -7;
    for (const char* utf8 : kCreditsLines) {
        const std::string line = Platform::Utf8ToCp1250(utf8);
        int narrowest = 1000;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const int a = static_cast<unsigned char>(line[i]), b = static_cast<unsigned char>(line[i + 1]);
            if (a == ' ' || b == ' ') continue;
            ASSERT_TRUE(glyphs.count(a) && glyphs.count(b)) << utf8;
            const GlyphInk& left = glyphs.at(a);
            const GlyphInk& right = glyphs.at(b);
            // Empty columns between the two inks (negative: columns both cover), from the pen
            // rule: the next glyph starts pre + width + post + tracking after this one's start.
            const int gap = left.width - 1 - left.inkRight + left.post + tracking + right.pre + right.inkLeft;
            narrowest = std::min(narrowest, gap);
        }
        // The one-pixel outlines may touch; the letters themselves do not.
        EXPECT_GE(narrowest, -2) << utf8;
    }
}

class SampleFontsLookTest : public TestSupport::OffscreenGlTest {
protected:
    void SetUp() override { StartEngine(1024, 768, "Sample fonts"); }

    // Lit pixels of a band of rows: how many, and the leftmost and rightmost columns.
    struct Ink {
        int count = 0, left = 1024, right = -1;
    };
    // Light letters on the dark ground, or dark ones on a light band.
    Ink InkIn(int top, int bottom, bool dark = false) const {
        Ink ink;
        for (int y = std::max(top, 0); y < std::min(bottom, 768); ++y)
            for (int x = 0; x < 1024; ++x) {
                const uint32_t p = pixels[size_t(y) * 1024 + x];
                const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                if (dark ? sum > 400 : sum < 120) continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        return ink;
    }

    std::vector<uint32_t> pixels;
};

TEST_F(SampleFontsLookTest, TheCzechTextsAndTheCreditsDrawInTheirFonts) {
    // Font, the tracking the game gives it, and a text it draws.
    struct Line {
        const char* font;
        float tracking;
        const char* text;
        float y;
        bool dark = false;  // ink for the task list's parchment, drawn on a band of its colour
    };
    const Line lines[] = {
        {"main", -7, "Zvláštní poděkování  HEDVIKA TROUSILOVA", 30},
        {"main", -7, "Hudba a zvukové efekty  Vedoucí projektu", 70},
        {"main", 10, "Klíč, Mince", 110},
        {"Bookman24Orange", -3, "PAUZA  Stiskněte libovolnou klávesu", 160},
        {"options", -8, "PAUZA  OK  Play  Credits  Back", 220},
        {"Bookman18", -5, "Staré husí brko, Krabička hřebíků, Svíčka, Láhev, Mušle", 280, true},
        {"Bookman18Blue", -5, "Staré husí brko, Krabička hřebíků, Svíčka", 330},
        {"Calisto_MT_31", -4, "Ze sbírek zmizely vzácné předměty.", 390},
        {"SchoolbookBI31", -1, "Upozornění! Pátrání se ujímá Skellan Tobbel.", 460},
        {"TimesNewRoman13", -4, "Rozlišení vaší obrazovky není pro hru v okně podporováno.", 520},
        {"profile", 0, "Tereza Řeháčková", 570},
        {"System", 0, "Příliš žluťoučký kůň úpěl ďábelské ódy", 620},
    };
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(0xFF101418);
    std::vector<float> widths;
    for (const Line& line : lines) {
        hgeFontEx font((kFontFolder + line.font + ".fnt").c_str());
        ASSERT_NE(font.GetSprite('a'), nullptr) << line.font;
        font.SetTracking(line.tracking);
        if (line.dark) {
            hgeQuad band = {};
            const float x[4] = {0, 1024, 1024, 0}, y[4] = {line.y - 16, line.y - 16, line.y + 16, line.y + 16};
            for (int i = 0; i < 4; ++i) {
                band.v[i].x = x[i];
                band.v[i].y = y[i];
                band.v[i].z = 0.5f;
                band.v[i].col = 0xFFF0E2BA;
            }
            band.blend = BLEND_DEFAULT;
            hge->Gfx_RenderQuad(&band);
        }
        const std::string text = Platform::Utf8ToCp1250(line.text);
        widths.push_back(font.GetLineWidth(text.c_str()));
        font.Render(512, line.y, HGETEXT_CENTER, text.c_str());
    }
    hge->Gfx_EndScene();
    int w = 0, h = 0;
    ASSERT_TRUE(static_cast<HGE_Impl*>(hge)->GetBackend()->ReadPixels(pixels, w, h));
    ASSERT_EQ(w, 1024);
    const std::string shot = std::string(SKELLAN_BINARY_DIR) + "/sample-fonts.png";
    const std::vector<unsigned char> png = TestSupport::EncodePng(w, h, pixels);
    std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::printf("screenshot: %s\n", shot.c_str());

    // Each text leaves ink in its own band, as wide as it measures, and fits the screen.
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].text);
        const Ink ink = InkIn(int(lines[i].y) - 14, int(lines[i].y) + 14, lines[i].dark);
        EXPECT_GT(ink.count, 200);
        EXPECT_LT(widths[i], 1000);
        EXPECT_NEAR(ink.right - ink.left, widths[i], 24);
    }
}

}  // namespace
