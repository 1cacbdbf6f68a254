#include "Framework/hgeFontEx.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/hgeFont.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/FontRegistry.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

namespace {

// Glyph widths (pre, width, post): A 1+10+2 = 13, B 20, blank 5, ? 8, W 101, i -1+3+0 = 2.
const char kGlyphs[] =
    "Char=\"A\",0,0,10,16,1,2\n"
    "Char=42,10,0,20,16,0,0\n"
    "Char=\" \",30,0,5,16,0,0\n"
    "Char=57,43,0,101,16,0,0\n"
    "Char=69 , 150 , 0 , 3 , 12 , -1 , 0\n";
// Same layout as the glyphs above: a character, quoted or as a hexadecimal code (42 is B, 57 is
// W), then x, y, width, height, pre and post. It is kept apart so that a test can build a font
// without the fallback glyph.
const char kQuestion[] = "Char=\"?\",35,0,8,16,0,0\n";

class FontTest : public ::testing::Test {
protected:
    // The images and the description must be on disk before the font is constructed, because its
    // constructor reads them. The header uses CRLF and the glyph lines plain LF, so both line
    // endings are covered in each test.
    void SetUp() override {
        engine.WriteFile("glyphs.png", TestSupport::EncodePng(256, 32, TestSupport::SolidImage(256, 32, 0xFFFFFFFF)));
        engine.WriteFile("other.png", TestSupport::EncodePng(64, 16, TestSupport::SolidImage(64, 16, 0xFFFFFFFF)));
        fontPath = WriteFont("fixture.fnt", std::string("[HGEFONT]\r\nBitmap=glyphs.png\r\n") + kGlyphs + kQuestion);
        font.reset(new hgeFontEx(fontPath.c_str()));
    }

    // Returns the path to hand to a font constructor.
    std::string WriteFont(const std::string& name, const std::string& text) { return engine.WriteFile(name, text); }

    // Left edge, top and width of every quad drawn by draw.
    struct Placed {
        // The width is the x distance between the first two corners, so it equals the glyph width
        // only for text that is not rotated.
        float x, y, w;
    };
    // Earlier records are cleared first, so the number of results is the number of glyphs drawn by
    // this one call. A blank that has a glyph yields a quad too and counts.
    std::vector<Placed> Draw(const std::function<void()>& draw) {
        engine.ClearRecords();
        engine.DrawScene(draw);
        std::vector<Placed> out;
        for (const TestSupport::DrawnQuad& q : engine.Quads()) out.push_back({q.v[0].x, q.v[0].y, q.v[1].x - q.v[0].x});
        return out;
    }

    // Counts the textures alive in the backend, including the one held by the fixture's own font.
    // Tests therefore compare against a count taken beforehand and not against zero.
    size_t Textures() { return engine.backend().TextureCount(); }

    // Must stay declared before font: members are destroyed in reverse order, so the font releases
    // its texture while the engine still exists.
    TestSupport::NullEngine engine;
    std::string fontPath;
    std::unique_ptr<hgeFontEx> font;
};

TEST_F(FontTest, ReadsGlyphsFromTheDescription) {
    ASSERT_NE(nullptr, font->GetSprite('A'));
    EXPECT_FLOAT_EQ(10, font->GetSprite('A')->GetWidth());
    EXPECT_FLOAT_EQ(1, font->GetPreWidth('A'));
    EXPECT_FLOAT_EQ(2, font->GetPostWidth('A'));
    EXPECT_FLOAT_EQ(-1, font->GetPreWidth('i'));
    // The 12 pixel high i does not lower the line height of 16 set by the other glyphs.
    EXPECT_FLOAT_EQ(16, font->GetHeight());
    // Looking up a missing glyph gives null even though the font has a question mark; the
    // substitution happens only when drawing and measuring.
    EXPECT_EQ(nullptr, font->GetSprite('Z'));
    // Measuring stops at the line break, so the three W behind it add nothing to the 40 pixels.
    EXPECT_FLOAT_EQ(13 + 20 + 5 + 2, font->GetLineWidth("AB i\nWWW"));
}

// Blanks count towards the width: "A A A" is 13 + 5 + 13 + 5 + 13 = 49, and one more " A" makes
// 67. A line may be exactly as wide as the limit, as 20 + 5 + 20 = 45 shows. Zero or a negative
// width turns wrapping off, but line breaks in the text still count.
TEST_F(FontTest, WrappedLineCount) {
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"", 50, 1},
        {"W", 50, 1},            // a lone over-wide word at the end stays unbroken
        {"W A", 50, 3},          // the break after a lone over-wide word counts twice
        {"A W", 50, 2},          // "A W" is too wide: break before W
        {"A A A", 50, 1},        // 49 fits
        {"A A A A", 50, 2},      // 67 does not
        {"B B", 45, 1},          // exactly the width fits
        {"B B B", 45, 2},
        {"A\nA", 50, 2},
        {"A\n\nA", 50, 3},
        {"W A B", 0, 1},         // width 0: unbounded
        {"W A B", -5, 1},
        {"A\nB", 0, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lines, font->GetWrappedLineCount(c.text, c.width)) << c.text << " in " << c.width;
}

TEST_F(FontTest, WrappedTextSizeReportsTheWidestMeasuredLine) {
    float w = 0, h = 0;
    // The reported width can exceed the limit, since a single word is never split: W alone is 101
    // wide in a box of 50. The height uses the same count of three lines as the wrapped line
    // count.
    font->GetWrappedTextSize("W A", 50, &w, &h);
    EXPECT_FLOAT_EQ(101, w);
    EXPECT_FLOAT_EQ(16 * 3, h);
    font->SetSpacing(1.5f);
    // Without a limit the text is one line of 101 + 5 + 13 = 119, and spacing scales its height
    // even though no second line follows: 1.5 * 16 = 24.
    font->GetWrappedTextSize("W A", 0, &w, &h);
    EXPECT_FLOAT_EQ(101 + 5 + 13, w);
    EXPECT_FLOAT_EQ(1.5f * 16, h);
}

// Width zero means the opposite of what it means when measuring: there it removes the limit, here
// each blank becomes a break. The first line starts at 100 - 8 = 92 and the second 16 lower, at
// 108. A sits at x 1 because of its pre width.
TEST_F(FontTest, BoxOfWidthZeroPutsEveryWordOnItsOwnLine) {
    auto boxed = Draw([&] { font->printfb(0, 100, 0, 0, 0, "%s %s", "A", "B"); });
    ASSERT_EQ(2u, boxed.size());  // the blanks became line breaks
    EXPECT_FLOAT_EQ(1, boxed[0].x);
    EXPECT_FLOAT_EQ(92, boxed[0].y);
    EXPECT_FLOAT_EQ(0, boxed[1].x);
    EXPECT_FLOAT_EQ(108, boxed[1].y);
    auto plain = Draw([&] { font->RenderBox(0, 100, 0, 0, 0, "A B"); });
    ASSERT_EQ(2u, plain.size());
    EXPECT_FLOAT_EQ(108, plain[1].y);
}

// The box height shifts the whole wrapped block, so the number of lines has to be known before the
// first glyph is placed. Odd sizes such as 101 are chosen because they show where halves are cut:
// (101 - 16) / 2 is 42.5 and becomes 42.
TEST_F(FontTest, BoxAlignsTheWrappedBlock) {
    // "A A A A" in a box 50 wide is two lines, 32 pixels high.
    auto bottom = Draw([&] { font->RenderBox(10, 0, 50, 100, HGETEXT_BOTTOM, "A A A A"); });
    // An assertion that ends the test, because the next line indexes the vector; the same holds
    // for the size assertions elsewhere.
    ASSERT_FALSE(bottom.empty());
    EXPECT_FLOAT_EQ(100 - 32 - 8, bottom[0].y);
    auto middle = Draw([&] { font->RenderBox(10, 0, 50, 101, HGETEXT_MIDDLE | HGETEXT_CENTER, "B"); });
    ASSERT_EQ(1u, middle.size());
    // x + trunc(50 / 2) centred: 35 - trunc(20 / 2); y + trunc((101 - 16) / 2) - 8.
    EXPECT_FLOAT_EQ(25, middle[0].x);
    EXPECT_FLOAT_EQ(42 - 8, middle[0].y);
}

TEST_F(FontTest, AlignmentOfA101PixelLine) {
    auto centred = Draw([&] { font->Render(200, 100, HGETEXT_CENTER, "W"); });
    ASSERT_EQ(1u, centred.size());
    EXPECT_FLOAT_EQ(150, centred[0].x);  // 50 left of x: trunc(101 / 2)
    EXPECT_FLOAT_EQ(92, centred[0].y);   // glyph tops half the font height above y
    auto right = Draw([&] { font->Render(200, 100, HGETEXT_RIGHT, "W\nB"); });
    ASSERT_EQ(2u, right.size());
    EXPECT_FLOAT_EQ(99, right[0].x);
    EXPECT_FLOAT_EQ(180, right[1].x);  // each line aligned on its own
    EXPECT_FLOAT_EQ(108, right[1].y);
}

// Truncation applies to the finished sum and not to its parts: 10.7 + 13 = 23.7 gives 23. Negative
// sums move towards zero, so -3.5 + 1 = -2.5 gives -2, where rounding down would give -3.
TEST_F(FontTest, GlyphsLandOnTruncatedWholePixels) {
    struct Case {
        float x, y;
        float ax, ay, bx;
    } cases[] = {
        {10.7f, 20.9f, 11, 12, 23},    // trunc(10.7 + 1), trunc(20.9 - 8), trunc(10.7 + 13)
        {-3.5f, 5.5f, -2, -2, 9},      // toward zero, not down
        {0.0f, 8.0f, 1, 0, 13},
    };
    for (const Case& c : cases) {
        auto placed = Draw([&] { font->Render(c.x, c.y, HGETEXT_LEFT, "AB"); });
        ASSERT_EQ(2u, placed.size());
        EXPECT_FLOAT_EQ(c.ax, placed[0].x) << c.x;
        EXPECT_FLOAT_EQ(c.ay, placed[0].y) << c.y;
        EXPECT_FLOAT_EQ(c.bx, placed[1].x) << c.x;
        EXPECT_FLOAT_EQ(20, placed[1].w);
    }
}

// Rotation, scale, proportion, tracking and spacing together, on centred two-line texts: every
// glyph's quad is where the font's formulas put it. The block turns about (x, y); the pen starts
// at minus half the line width (truncated); each glyph is placed at the truncated sum of (x, y)
// and the turned pen vector (ox, -height / 2), and drawn turned, scale * proportion wide and
// scale high; each line is |trunc(height * scale * spacing)| lower, straight down the screen.
TEST_F(FontTest, TransformedCentredLinesFollowTheFormulas) {
    struct Glyph {
        char c;
        float pre, width, post, height;
    };
    // Must agree with the description at the top, including the height of 12 for i.
    const Glyph glyphs[] = {{'A', 1, 10, 2, 16}, {'B', 0, 20, 0, 16}, {' ', 0, 5, 0, 16},
                            {'W', 0, 101, 0, 16}, {'i', -1, 3, 0, 12}};
    auto glyphOf = [&](char c) {
        for (const Glyph& g : glyphs)
            if (g.c == c) return g;
        ADD_FAILURE() << "no glyph " << c;
        return glyphs[0];
    };
    struct Case {
        const char* text;
        float x, y, rotation, scale, proportion, tracking, spacing;
    } cases[] = {
        {"AB\nWi", 300.5f, 200.25f, 0.5f, 2.0f, 0.75f, 3.0f, 1.5f},
        {"BA\nA", 120.0f, 90.75f, -1.2f, 0.5f, 2.0f, -1.0f, 2.25f},
        {"iW\nB B", 512.25f, 384.5f, 3.14159265f, 1.5f, 1.0f, 0.5f, 0.8f},
        {"A\nB", 40.0f, 40.0f, 0.0f, 1.0f, 1.25f, 2.0f, -1.0f},  // a negative spacing still steps down
    };
    const float height = 16;
    for (const Case& c : cases) {
        // All five settings stay on the font between calls, so each case sets every one of them
        // and inherits nothing from the case before.
        font->SetRotation(c.rotation);
        font->SetScale(c.scale);
        font->SetProportion(c.proportion);
        font->SetTracking(c.tracking);
        font->SetSpacing(c.spacing);
        engine.ClearRecords();
        engine.DrawScene([&] { font->Render(c.x, c.y, HGETEXT_CENTER, c.text); });
        const std::vector<TestSupport::DrawnQuad> quads = engine.Quads();

        const float hs = c.scale * c.proportion, vs = c.scale;
        const float cs = std::cos(c.rotation), sn = std::sin(c.rotation);
        std::vector<std::array<float, 8>> expected;
        float y = c.y;
        std::string text = c.text;
        // The condition is <= so that an empty last line would still be visited. When no further
        // break is found, end is the text size and start moves one past it, which ends the loop.
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            float lineWidth = 0;
            for (char ch : line) {
                const Glyph g = glyphOf(ch);
                // Tracking is added after the last glyph as well, so it takes part in the
                // centring.
                lineWidth += g.pre + g.width + g.post + c.tracking;
            }
            // A line whose negative tracking outweighs its glyphs counts as zero wide, so its pen
            // starts at x.
            lineWidth = lineWidth > 0 ? lineWidth * c.scale * c.proportion : 0;
            float ox = -std::trunc(lineWidth * 0.5f);
            for (char ch : line) {
                const Glyph g = glyphOf(ch);
                // The pre width moves the pen before the glyph is placed; width, post width and
                // tracking follow after it. Reversing this would shift the glyph itself.
                ox += g.pre * hs;
                // Uses the font height and not the glyph's own, so the shorter i lines up with its
                // neighbours at the top.
                const float oy = -height * 0.5f;
                // Only the first corner is truncated. The other three are added to it as exact
                // turned edges, so rotation and scale do not distort the glyph's shape.
                const float px = std::trunc(c.x + (ox * cs - oy * sn));
                const float py = std::trunc(y + (ox * sn + oy * cs));
                const float wx = g.width * hs * cs, wy = g.width * hs * sn;
                const float hx = -g.height * vs * sn, hy = g.height * vs * cs;
                // Corner order is top left, top right, bottom right, bottom left, as in the
                // recorded quads.
                expected.push_back({px, py, px + wx, py + wy, px + wx + hx, py + wy + hy, px + hx, py + hy});
                ox += (g.post + g.width + c.tracking) * hs;
            }
            // Truncated first, then made positive: 16 * 1.5 * 0.8 = 19.2 steps 19, and 16 * -1
            // steps 16 down. Rotation does not enter here.
            y += std::fabs(std::trunc(height * c.scale * c.spacing));
            start = end + 1;
        }

        ASSERT_EQ(expected.size(), quads.size()) << c.text;
        for (size_t i = 0; i < quads.size(); ++i)
            for (int v = 0; v < 4; ++v) {
                EXPECT_NEAR(expected[i][2 * v], quads[i].v[v].x, 1e-3f) << c.text << " glyph " << i << " corner " << v;
                EXPECT_NEAR(expected[i][2 * v + 1], quads[i].v[v].y, 1e-3f) << c.text << " glyph " << i << " corner " << v;
            }
    }
}

TEST_F(FontTest, MissingGlyphDrawsQuestionMarkOrNothing) {
    auto drawn = Draw([&] { font->Render(0, 0, HGETEXT_LEFT, "AZ"); });
    ASSERT_EQ(2u, drawn.size());
    EXPECT_FLOAT_EQ(8, drawn[1].w);
    EXPECT_FLOAT_EQ(13 + 8, font->GetLineWidth("AZ"));

    std::string path = WriteFont("noquestion.fnt", std::string("[HGEFONT]\nBitmap=glyphs.png\n") + kGlyphs);
    hgeFontEx bare(path.c_str());
    // The byte E9 is above 127, so this also covers characters that are negative where char is
    // signed. They are skipped like Z, without a quad and without width.
    auto skipped = Draw([&] { bare.Render(0, 0, HGETEXT_LEFT, "AZ\xE9"); });
    ASSERT_EQ(1u, skipped.size());
    EXPECT_FLOAT_EQ(13, bare.GetLineWidth("AZ\xE9"));
    EXPECT_FLOAT_EQ(0, bare.GetLineWidth("ZZ"));
}

TEST_F(FontTest, ColourAndDepthReachEveryGlyph) {
    font->SetColor(0x80102030);
    font->SetZ(0.25f);
    engine.ClearRecords();
    engine.DrawScene([&] { font->Render(0, 0, HGETEXT_LEFT, "AB"); });
    auto quads = engine.Quads();
    ASSERT_EQ(2u, quads.size());
    for (const auto& q : quads)
        for (const hgeVertex& v : q.v) {
            EXPECT_EQ(0x80102030u, v.col);
            EXPECT_FLOAT_EQ(0.25f, v.z);
        }
}

TEST_F(FontTest, TextsBeyondTheSharedBufferAreCut) {
    // The text is 5000 characters long, far past the limit. The 1023 that remain are 512 letters
    // with 511 blanks between them, and 13 + 5 + 13 = 31 puts two letters on a line, giving 256
    // lines.
    std::string longText;
    for (int i = 0; i < 2500; ++i) longText += "A ";
    // Only the first 1023 characters count: 512 letters, two to a line of 31 pixels.
    EXPECT_EQ(1, font->GetWrappedLineCount(longText.c_str(), 0));
    EXPECT_EQ(256, font->GetWrappedLineCount(longText.c_str(), 31));
    auto formatted = Draw([&] { font->printf(0, 0, HGETEXT_LEFT, "%s", longText.c_str()); });
    // Blanks have a glyph in this font, so letters and blanks together make 1023 quads.
    EXPECT_EQ(1023u, formatted.size());
    auto boxed = Draw([&] { font->RenderBox(0, 0, 1e9f, 0, HGETEXT_LEFT, longText.c_str()); });
    EXPECT_EQ(1023u, boxed.size());
    // A format sign in a plain text is an ordinary character.
    auto literal = Draw([&] { font->Render(0, 0, HGETEXT_LEFT, "%s%n%d"); });
    // None of these six characters has a glyph, so each one is drawn as a question mark.
    EXPECT_EQ(6u, literal.size());
}

// Formatted text goes through a shared buffer that outlives the call. Each case therefore prints
// "AB" first and then passes null: two quads the second time would mean that the old text was
// drawn again.
TEST_F(FontTest, ANullFormatDrawsNothingOfTheTextBefore) {
    hgeFont engineFont(fontPath.c_str());
    const char* noFormat = nullptr;
    struct Case {
        const char* name;
        std::function<void(const char*)> print;
    } cases[] = {
        {"hgeFontEx::printf", [&](const char* f) { font->printf(0, 0, HGETEXT_LEFT, f, "AB"); }},
        {"hgeFontEx::printfb", [&](const char* f) { font->printfb(0, 0, 1e9f, 0, HGETEXT_LEFT, f, "AB"); }},
        {"hgeFont::printf", [&](const char* f) { engineFont.printf(0, 0, HGETEXT_LEFT, f, "AB"); }},
        {"hgeFont::printfb", [&](const char* f) { engineFont.printfb(0, 0, 1e9f, 0, HGETEXT_LEFT, f, "AB"); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(2u, Draw([&] { c.print("%s"); }).size()) << c.name;
        EXPECT_EQ(0u, Draw([&] { c.print(noFormat); }).size()) << c.name;
    }
}

// Each Bitmap line applies to the glyphs after it, so A and B use different textures and the font
// has to release both, although GetTexture reports only the last.
TEST_F(FontTest, EveryLoadedBitmapIsFreedWithTheFont) {
    size_t before = Textures();
    std::string path = WriteFont("two.fnt",
                                 "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,10,16,1,2\n"
                                 "Bitmap=other.png\nChar=\"B\",0,0,20,16,0,0\n");
    {
        // The inner scope destroys the font before the final count is taken.
        hgeFontEx two(path.c_str());
        EXPECT_EQ(before + 2, Textures());
        ASSERT_NE(nullptr, two.GetSprite('A'));
        ASSERT_NE(nullptr, two.GetSprite('B'));
        EXPECT_NE(two.GetSprite('A')->GetTexture(), two.GetSprite('B')->GetTexture());
        EXPECT_EQ(two.GetTexture(), two.GetSprite('B')->GetTexture());  // the last one wins
    }
    EXPECT_EQ(before, Textures());
}

TEST_F(FontTest, EngineFontGivenATextureNeverLoadsAnImage) {
    HTEXTURE tex = engine.hge()->Texture_Create(256, 32);
    // Taken after the texture was created, which is why the count ends one lower than this once
    // the font has released it.
    size_t before = Textures();
    std::string desc = std::string("[HGEFONT]\nBitmap=glyphs.png\n") + kGlyphs;
    {
        // The description names glyphs.png, which does exist, so an unchanged count shows that the
        // Bitmap line was passed over in favour of the given texture.
        hgeFont given(DWORD(desc.size()), desc.c_str(), engine.Path("memory.fnt").c_str(), tex);
        EXPECT_EQ(before, Textures());
        ASSERT_NE(nullptr, given.GetSprite('A'));
        EXPECT_EQ(tex, given.GetSprite('A')->GetTexture());
        EXPECT_EQ(tex, given.GetTexture());
    }
    // The given texture became the font's own.
    EXPECT_EQ(before - 1, Textures());
}

TEST_F(FontTest, EngineFontTakesOnlyTheFirstBitmap) {
    size_t before = Textures();
    std::string path = WriteFont("first.fnt",
                                 "[HGEFONT]\nBitmap=missing.png\nBitmap=glyphs.png\nChar=\"A\",0,0,10,16,1,2\n"
                                 "Bitmap=other.png\nChar=\"B\",0,0,20,16,0,0\n");
    std::string missing = WriteFont("gone.fnt", "[HGEFONT]\nChar=\"A\",0,0,10,16,1,2\nBitmap=nowhere.png\n"
                                                "Char=\"B\",0,0,20,16,0,0\n");
    {
        hgeFont first(path.c_str());
        // "missing.png" ends the reading: its name reads, the image does not.
        EXPECT_EQ(before, Textures());
        EXPECT_EQ(nullptr, first.GetSprite('A'));
        // A is read before the Bitmap line fails and is kept, while B comes after the failure and
        // is never reached.
        hgeFont gone(missing.c_str());
        EXPECT_NE(nullptr, gone.GetSprite('A'));  // glyphs read so far stay
        EXPECT_EQ(nullptr, gone.GetSprite('B'));
        EXPECT_TRUE(engine.LogContains("nowhere.png"));
    }
    std::string good = WriteFont("good.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,10,16,1,2\n"
                                             "Bitmap=other.png\nChar=\"B\",0,0,20,16,0,0\n");
    {
        hgeFont first(good.c_str());
        EXPECT_EQ(before + 1, Textures());
        // The second Bitmap line is ignored, so B is cut from the first image too. An hgeFontEx
        // would load both.
        EXPECT_EQ(first.GetSprite('A')->GetTexture(), first.GetSprite('B')->GetTexture());
    }
    EXPECT_EQ(before, Textures());
}

// Unlike hgeFontEx, this font neither cuts to whole pixels nor lifts the text by half its height:
// x is 10.5 + 1 and then 10.5 + 13, and y stays 20.
TEST_F(FontTest, EngineFontDrawsGlyphTopsOnTheLine) {
    hgeFont engineFont(fontPath.c_str());
    auto placed = Draw([&] { engineFont.Render(10.5f, 20, HGETEXT_LEFT, "AB"); });
    ASSERT_EQ(2u, placed.size());
    EXPECT_FLOAT_EQ(11.5f, placed[0].x);
    EXPECT_FLOAT_EQ(20, placed[0].y);
    EXPECT_FLOAT_EQ(23.5f, placed[1].x);
}

// The header must be the exact first line, so a trailing space, a byte order mark or a blank line
// before it rejects the description. Later faults cost only the line concerned: a glyph reaching
// to 250 + 10 = 260 in an image 256 wide is logged but kept, and an overlong line is cut while the
// numbers at its start still count.
TEST_F(FontTest, BadDescriptionsAreLoggedAndSurvived) {
    std::string longLine(10000, 'x');
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
        bool hasA;
    } cases[] = {
        {"header.fnt", "[HGEFONT] \nBitmap=glyphs.png\nChar=\"A\",0,0,10,16,1,2\n", "has incorrect format.", false},
        {"bom.fnt", "\xEF\xBB\xBF[HGEFONT]\nChar=\"A\",0,0,10,16,1,2\n", "has incorrect format.", false},
        {"blank.fnt", "\n[HGEFONT]\nChar=\"A\",0,0,10,16,1,2\n", "has incorrect format.", false},
        {"outside.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",250,0,10,40,1,2\n", "lies outside", true},
        {"code.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=141,0,0,10,16,1,2\nChar=\"A\",0,0,10,16,1,2\n",
         "is not a glyph", true},
        {"short.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,10\nChar=\"B\"\nChar=\n", "is not a glyph", false},
        {"long.fnt", "[HGEFONT]\nBitmap=glyphs.png\n" + longLine + "\nChar=\"A\",0,0,10,16,1,2" + longLine + "\n",
         "was cut", true},
        {"noimage.fnt", "[HGEFONT]\nBitmap=absent.png\nChar=\"A\",0,0,10,16,1,2\n", "absent.png", false},
        {"nofile.fnt", "", "", false},
    };
    for (const Case& c : cases) {
        // An empty text stands for a file that is never written, so the font gets a path with
        // nothing behind it. No log text is expected for that case.
        std::string path = c.text.empty() ? engine.Path(c.name) : WriteFont(c.name, c.text);
        hgeFontEx bad(path.c_str());
        if (*c.logged) {
            EXPECT_TRUE(engine.LogContains(c.logged)) << c.name;
        }
        EXPECT_EQ(c.hasA, bad.GetSprite('A') != nullptr) << c.name;
        // Whatever was read draws and measures without harm.
        Draw([&] { bad.Render(5, 5, HGETEXT_CENTER, "A\x8D?"); });
        bad.GetWrappedLineCount("A A", 3);
    }
    EXPECT_TRUE(engine.LogContains("Font " + engine.Path("header.fnt") + " has incorrect format."));
    // The hexadecimal code 141 is above 255.
    hgeFontEx code(engine.Path("code.fnt").c_str());
    // Code 141 cut down to one byte would be 41, the letter A. The scan shows that the rejected
    // line left no glyph under any other code either.
    for (int c = 0; c < 256; ++c) {
        if (c != 'A') {
            EXPECT_EQ(nullptr, code.GetSprite((unsigned char)c)) << c;
        }
    }
}

TEST_F(FontTest, RegistryReplacesAFontAddedTwice) {
    std::string other = WriteFont("other.fnt", "[HGEFONT]\nBitmap=other.png\nChar=\"B\",0,0,20,12,0,0\n");
    size_t before = Textures();
    FontRegistry::Add("Test", fontPath);
    hgeFontEx* first = FontRegistry::Find("Test");
    ASSERT_NE(nullptr, first);
    EXPECT_NE(nullptr, first->GetSprite('A'));
    EXPECT_EQ(before + 1, Textures());

    // Adding under a name already in use destroys the earlier font, so pointers obtained from Find
    // before this call must not be used afterwards.
    FontRegistry::Add("Test", other);
    hgeFontEx* second = FontRegistry::Find("Test");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(nullptr, second->GetSprite('A'));
    EXPECT_FLOAT_EQ(12, second->GetHeight());
    EXPECT_EQ(before + 1, Textures());  // the first font and its image are gone

    EXPECT_EQ(nullptr, FontRegistry::Find("test"));  // names are case-sensitive
    EXPECT_EQ(nullptr, FontRegistry::Find("Missing"));
    FontRegistry::DeleteAll();
    EXPECT_EQ(before, Textures());
    EXPECT_EQ(nullptr, FontRegistry::Find("Test"));
    // DeleteAll frees the fonts but keeps their names, so Find gives null while the entry still
    // exists. The registry is shared beyond this test, hence the clear that follows.
    EXPECT_EQ(1u, FontRegistry::Instance().count("Test"));
    FontRegistry::Instance().clear();
}

TEST_F(FontTest, ResourceScriptDefinesFonts) {
    std::string script = engine.WriteFile("fonts.res", "Font Fixture { filename = \"" + fontPath +
                                                           "\" resgroup = 1 }\n"
                                                           "Font Absent { filename = \"" + engine.Path("none.fnt") +
                                                           "\" }\n");
    // Counted before the manager exists; reading the description only creates fonts once they are
    // precached or asked for.
    size_t before = Textures();
    hgeResourceManager resources(script.c_str());
    EXPECT_TRUE(resources.Precache(1));
    EXPECT_EQ(before + 1, Textures());
    hgeFont* fixture = resources.GetFont("Fixture");
    ASSERT_NE(nullptr, fixture);
    // Asking again returns the same object, so the manager keeps ownership and callers must not
    // delete the font.
    EXPECT_EQ(fixture, resources.GetFont("Fixture"));
    EXPECT_FLOAT_EQ(13, fixture->GetStringWidth("A"));
    // A description that cannot be read still gives a font, without glyphs.
    ASSERT_NE(nullptr, resources.GetFont("Absent"));
    EXPECT_EQ(nullptr, resources.GetFont("Absent")->GetSprite('A'));
    EXPECT_EQ(nullptr, resources.GetFont("fixture"));
    // Group 0 releases fonts of any group, including Fixture from group 1. The font pointers
    // obtained above are dangling from here on.
    resources.Purge(0);
    EXPECT_EQ(before, Textures());
}

}  // namespace
