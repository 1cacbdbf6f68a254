// The text entity as the Null backend records its glyph quads: literal texts, the font's text
// limit, one line against a box, opacity, clipping, the shared font left as it was, missing
// fonts; its measures and pages on a font whose glyphs are all 10 by 20; hover notices; and the
// XML description.
#include "Entities/TextEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Entities/ButtonListener.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Framework/Utils.h"
#include "Framework/XMLDocument.h"
#include "Framework/hgeFontEx.h"
#include "Support/EntityProbe.h"
#include "Support/EntityFixtures.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TessikFramework::CButtonListener;
using TessikFramework::CEntity;
using TestSupport::DrawnQuad;

namespace {

typedef std::vector<std::string> Strings;

// The engine object over the test's engine interface, so entities can reach the clipping and
// the mouse.
class TextTestEngine : public TestSupport::EntityTestEngine {
public:
    explicit TextTestEngine(HGE* hge) { m_hge = hge; }
    ~TextTestEngine() override { m_hge = nullptr; }  // the fixture shuts the interface down
};

class RecordingListener : public CButtonListener {
public:
    void ButtonMouseEnter(const std::string& name) override { journal.push_back("enter " + name); }
    void ButtonMouseLeave(const std::string& name) override { journal.push_back("leave " + name); }
    Strings Take() {
        Strings taken;
        taken.swap(journal);
        return taken;
    }
    Strings journal;
};

// The pages as first built: every line measured again from its start for each word, and the
// whole pending text wrapped again for each sentence. The reference the linear ones must equal.
std::string JoinWithBlanks(const Strings& lines) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? " " : "") + lines[i];
    return joined;
}

Strings ReferenceWrapToPages(CTextEntity& entity, const std::string& text, float w, float h) {
    const Strings words = ExplodeString(text, " ");
    const hgeFontEx* font = entity.GetFont();
    const float lineHeight =
        font ? font->GetScale() * font->GetHeight() * font->GetSpacing() * entity.GetScrScale() : 0.0f;
    Strings pages, pageLines;
    size_t next = 0;
    while (next < words.size()) {
        std::string line = words[next++];
        while (next < words.size()) {
            std::string longer = line + " " + words[next];
            if (!(entity.GetWidth(longer) < w)) break;
            line.swap(longer);
            ++next;
        }
        if (static_cast<float>(pageLines.size()) * lineHeight >= h) {
            pages.push_back(JoinWithBlanks(pageLines));
            pageLines.clear();
        }
        pageLines.push_back(line);
    }
    pages.push_back(JoinWithBlanks(pageLines));
    return pages;
}

Strings ReferenceExplodeText(CTextEntity& entity, const std::string& text, float w, float h) {
    const Strings sentences = SplitString(text, {".", "!", "?", "..."});
    Strings result;
    std::string pending;
    for (size_t i = 0; i < sentences.size();) {
        Strings pages = ReferenceWrapToPages(entity, pending + sentences[i], w, h);
        if (pages.size() < 2) {
            pending += sentences[i++];
        } else if (pending.empty()) {
            result.push_back(pages.front());
            pages.erase(pages.begin());
            pending = JoinWithBlanks(pages);
            ++i;
        } else {
            result.push_back(pending);
            pending.clear();
        }
    }
    if (!pending.empty())
        for (const std::string& page : ReferenceWrapToPages(entity, pending, w, h)) result.push_back(page);
    return result;
}

// Texts of words, blanks, marks, line feeds and zero bytes, the same on every run.
std::vector<std::string> GeneratedTexts(size_t count) {
    static const char* const pieces[] = {"A", "BB", "Wide", "x", "iii", "WWWW", "Mm", ".", "!", "?", "...", " ",
                                         " ", " ", "  ", "\n", "", "%d", "\xE8"};
    std::vector<std::string> texts;
    uint32_t state = 12345;
    const auto next = [&state](uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    };
    for (size_t t = 0; t < count; ++t) {
        std::string text;
        const uint32_t length = next(70);
        for (uint32_t i = 0; i < length; ++i) {
            const uint32_t piece = next(sizeof pieces / sizeof pieces[0]);
            text += piece == 16 ? std::string(1, '\0') : std::string(pieces[piece]);  // a zero byte
        }
        texts.push_back(text);
    }
    return texts;
}

class TextEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        video.WriteFile("fixed.png", TestSupport::EncodePng(256, 128, TestSupport::SolidImage(256, 128, 0xFFFFFFFF)));
        fontPath = video.WriteFile("fixed.fnt", TestSupport::FixedFontDescription());
        FontRegistry::Add("Main", fontPath);
        FontRegistry::Add("Fixed", fontPath);
        main = FontRegistry::Find("Main");
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->GetSprite('A'), nullptr);
    }
    // The fonts go while the engine interface they draw through is still there.
    void TearDown() override {
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
    }

    std::vector<DrawnQuad> Draw(CEntity& entity) {
        video.ClearRecords();
        video.DrawScene([&] { entity.Render(); });
        return video.Quads();
    }
    // A text entity drawing left-aligned, so the first glyph starts at the entity's x.
    std::unique_ptr<CTextEntity> Text(const std::string& text, float x = 100, float y = 100) {
        std::unique_ptr<CTextEntity> entity(new CTextEntity("text", nullptr));
        entity->SetText(text);
        entity->SetTextAlignment(HGETEXT_LEFT);
        entity->SetXY(x, y);
        return entity;
    }
    static std::set<float> Rows(const std::vector<DrawnQuad>& quads) {
        std::set<float> rows;
        for (const DrawnQuad& q : quads) rows.insert(q.v[0].y);
        return rows;
    }
    void Frame() {
        video.RunFrames(1, [this](int) {
            // The engine object's frame: it reads the mouse.
            static_cast<TessikFramework::CEngine&>(game).Frame();
            for (CEntity* entity : updated) entity->Update(0.01f);
        });
    }
    void MoveTo(float x, float y) {
        video.MouseMove(x, y);
        Frame();
    }

    TestSupport::NullEngine video;
    TextTestEngine game{video.hge()};
    std::string fontPath;
    hgeFontEx* main = nullptr;
    // Entities the test updates itself each frame, paused ones too.
    std::vector<CEntity*> updated;
};

TEST_F(TextEntityTest, StartsWithTheMainFontAndItsColourCentredWithoutABox) {
    main->SetColor(0xFF102030);
    CTextEntity entity("caption", nullptr);
    EXPECT_EQ(entity.GetName(), "caption");
    EXPECT_EQ(entity.GetFont(), main);
    EXPECT_EQ(entity.GetColor(), 0xFF102030u);
    EXPECT_EQ(entity.GetTextAlignment(), HGETEXT_CENTER);
    EXPECT_FALSE(entity.HasBorder());
    EXPECT_FALSE(entity.IsClipping());
    EXPECT_EQ(entity.GetBlendMode(), BLEND_DEFAULT);
    EXPECT_FALSE(entity.IsInRenderList());
    EXPECT_TRUE(Draw(entity).empty());  // no text yet

    entity.SetText("AB");
    auto quads = Draw(entity);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, -10);  // centred on x: half of 20 to the left
    EXPECT_FLOAT_EQ(quads[0].v[0].y, -10);  // the line is centred on y
}

TEST_F(TextEntityTest, ATextIsDrawnLiterallyNeverAsAFormat) {
    for (bool boxed : {false, true}) {
        auto entity = Text("5%d%s%n");
        if (boxed) entity->SetBorderSize(500, 100);
        auto quads = Draw(*entity);
        ASSERT_EQ(quads.size(), 7u) << "boxed " << boxed;
        for (size_t i = 0; i < quads.size(); ++i) EXPECT_FLOAT_EQ(quads[i].v[0].x, 100 + 10 * i) << i;
        EXPECT_EQ(entity->GetText(), "5%d%s%n");
    }
}

TEST_F(TextEntityTest, DrawingKeepsTheFontsLimitOf1023Characters) {
    for (bool boxed : {false, true}) {
        auto entity = Text(std::string(1500, 'A'), 0, 100);
        if (boxed) entity->SetBorderSize(100000, 100);
        EXPECT_EQ(Draw(*entity).size(), 1023u) << "boxed " << boxed;
    }
}

TEST_F(TextEntityTest, ABoxWithASizeOfMinusOneIsNoBoxAndABoxScalesWithTheEntity) {
    auto entity = Text("AAA BBB CCC", 0, 100);
    entity->SetBorderSize(-1, 200);
    EXPECT_FALSE(entity->HasBorder());
    EXPECT_EQ(Rows(Draw(*entity)).size(), 1u);

    entity->SetBorderSize(80, 200);  // "AAA BBB" is 70 wide: one word a line fits
    EXPECT_EQ(Rows(Draw(*entity)).size(), 2u);
    entity->SetBorderSize(65, 200);
    EXPECT_EQ(Rows(Draw(*entity)).size(), 3u);

    // At scale 2 "AAA BBB" is 140 wide, and so is a box of 70.
    entity->SetBorderSize(70, 200);
    entity->SetScale(2);
    auto quads = Draw(*entity);
    EXPECT_EQ(Rows(quads).size(), 2u);
    EXPECT_EQ(quads.size(), 10u);  // the blank at the break is not drawn
}

TEST_F(TextEntityTest, OpacityFadesTheAlphaTowardZeroAndKeepsTheChannels) {
    CEntity parent;
    auto entity = Text("A");
    entity->AttachTo(&parent);
    entity->SetColorValue(0xFF336699);
    entity->SetOpacity(0.5f);
    auto quads = Draw(*entity);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].col, 0x7F336699u);  // 127.5 cut to 127

    parent.SetOpacity(0.5f);
    quads = Draw(*entity);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].col, 0x3F336699u);
    entity->Detach();
}

TEST_F(TextEntityTest, OverridesApplyWhileDrawingAndTheSharedFontIsLeftAsItWas) {
    auto entity = Text("AAA BBB", 0, 100);
    entity->SetBorderSize(50, 200);  // at scale 2 the box is 100: a word a line
    entity->SetScale(2);
    entity->SetTracking(3);
    entity->SetSpacing(2);
    entity->SetBlendMode(BLEND_COLORADD | BLEND_ALPHAADD);
    entity->SetColorValue(0xFF00FF00);
    auto quads = Draw(*entity);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[1].v[0].x - quads[0].v[0].x, (10 + 3) * 2);
    EXPECT_FLOAT_EQ(quads[3].v[0].y - quads[0].v[0].y, 20 * 2 * 2);
    EXPECT_EQ(quads[0].v[0].col, 0xFF00FF00u);

    EXPECT_FLOAT_EQ(main->GetScale(), 1);
    EXPECT_FLOAT_EQ(main->GetRotation(), 0);
    EXPECT_FLOAT_EQ(main->GetTracking(), 0);
    EXPECT_FLOAT_EQ(main->GetSpacing(), 1);
    EXPECT_EQ(main->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(main->GetBlendMode(), BLEND_DEFAULT);
    EXPECT_EQ(main->GetSprite('A')->GetColor(), 0xFFFFFFFFu);
}

TEST_F(TextEntityTest, ClippingIsTakenAtTheCallRelativeToTheParentAndEndsAfterTheDraw) {
    CEntity parent;
    parent.SetXY(100, 50);
    auto clipped = Text("A");
    clipped->AttachTo(&parent);
    clipped->EnableClipping(10, 20, 200, 30);
    parent.SetXY(0, 0);  // the rectangle stays where it was taken
    auto plain = Text("B");

    video.ClearRecords();
    video.DrawScene([&] {
        clipped->Render();
        plain->Render();
    });
    const auto& batches = video.Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_TRUE(batches[0].scissor);
    EXPECT_EQ(batches[0].scissorX, 110);
    EXPECT_EQ(batches[0].scissorY, 70);
    EXPECT_EQ(batches[0].scissorW, 200);
    EXPECT_EQ(batches[0].scissorH, 30);
    EXPECT_EQ(batches[1].scissorX, 0);
    EXPECT_EQ(batches[1].scissorY, 0);
    EXPECT_EQ(batches[1].scissorW, 1024);
    EXPECT_EQ(batches[1].scissorH, 768);

    // Without a parent the rectangle is taken as given; values no screen has are survived.
    plain->EnableClipping(NAN, 1e30f, -1e30f, 5);
    EXPECT_EQ(Draw(*plain).size(), 1u);
    clipped->Detach();
}

TEST_F(TextEntityTest, MissingFontsDrawNothingAndMeasureNothing) {
    FontRegistry::Add("Ghost", video.Path("absent.fnt"));
    ASSERT_NE(FontRegistry::Find("Ghost"), nullptr);
    auto ghost = Text("Boo. Boo!");
    ghost->SetFont("Ghost");
    EXPECT_EQ(ghost->GetFont(), FontRegistry::Find("Ghost"));
    EXPECT_TRUE(Draw(*ghost).empty());
    EXPECT_FLOAT_EQ(ghost->GetWidth(), 0);
    EXPECT_EQ(ghost->ExplodeText("Boo. Boo!", 100, 100), Strings{"Boo. Boo!"});

    // Without "Main" an entity starts with no font at all.
    FontRegistry::Instance().erase("Main");
    auto fontless = Text("A. B");
    EXPECT_EQ(fontless->GetFont(), nullptr);
    EXPECT_TRUE(Draw(*fontless).empty());
    EXPECT_FLOAT_EQ(fontless->GetWidth("AB"), 0);
    EXPECT_EQ(fontless->ExplodeText("A. B", 5, 0).front(), "");
    FontRegistry::Instance()["Main"] = main;

    // An unknown name or a null font leaves the font and colour as they were.
    auto entity = Text("A");
    entity->SetColorValue(0xFF123456);
    entity->SetFont("Unknown");
    entity->SetFontObject(nullptr);
    EXPECT_EQ(entity->GetFont(), main);
    EXPECT_EQ(entity->GetColor(), 0xFF123456u);
    entity->SetFont("Fixed");
    EXPECT_EQ(entity->GetFont(), FontRegistry::Find("Fixed"));
    EXPECT_EQ(entity->GetColor(), 0xFFFFFFFFu);
}

TEST_F(TextEntityTest, WidthsAreTheFirstLineScaledTwiceByTheScreenScale) {
    const struct {
        float scale;
        const char* text;
        float width;
    } cases[] = {
        {1, "AB", 20}, {2, "AB", 80}, {0.5f, "AB", 5}, {1, "A\nBBB", 10}, {1, "", 0}, {3, "%d", 180},
    };
    for (const auto& c : cases) {
        auto entity = Text("");
        entity->SetScale(c.scale);
        EXPECT_FLOAT_EQ(entity->GetWidth(c.text), c.width) << c.text << " at " << c.scale;
        EXPECT_FLOAT_EQ(main->GetScale(), 1);
    }

    auto entity = Text("ABC");
    EXPECT_FLOAT_EQ(entity->GetWidth(), 30);  // no box: the own text
    entity->SetBorderSize(150, -1);
    EXPECT_FLOAT_EQ(entity->GetWidth(), 30);
    entity->SetBorderSize(150, 40);
    for (float scale : {1.0f, 3.0f}) {
        entity->SetScale(scale);
        EXPECT_FLOAT_EQ(entity->GetWidth(), 150) << scale;
    }
}

// Lines hold words while they are narrower than the box; a page holds the fewest lines whose
// height (20 each) reaches its height.
TEST_F(TextEntityTest, WrapToPagesAlwaysEnds) {
    const struct {
        const char* text;
        float w, h;
        Strings pages;
    } cases[] = {
        {"AA BB CC", 55, 40, {"AA BB CC"}},
        {"AA BB CC", 55, 20, {"AA BB", "CC"}},
        {"AA BB", 50, 100, {"AA BB"}},              // 50 is not narrower than 50: two lines
        {"AA BB", 50, 20, {"AA", "BB"}},
        {"Tremendous words", 5, 20, {"Tremendous", "words"}},  // each word alone, wider than the box
        {"A B C", 15, 0, {"", "A", "B", "C"}},
        {"A B C", 15, -5, {"", "A", "B", "C"}},
        {"", 100, 100, {""}},
    };
    for (const auto& c : cases) {
        auto entity = Text("");
        EXPECT_EQ(entity->WrapToPages(c.text, c.w, c.h), c.pages) << c.text << " in " << c.w << " x " << c.h;
    }
}

TEST_F(TextEntityTest, ExplodeTextKeepsSentencesWholeWhereTheyFit) {
    const struct {
        const char* text;
        float w, h;
        Strings pages;
    } cases[] = {
        // A word a line, two lines a page: two sentences a page, the third without its blank.
        {"A. B! C?", 35, 40, {"A. B!", "C?"}},
        {"A. B! C?", 1000, 20, {"A. B! C?"}},
        {"", 100, 100, {}},
        // A sentence longer than a page is cut; its rest starts the next page.
        {"A B C D.", 15, 40, {"A B", "C D."}},
        {"Tremendous words.", 5, 20, {"Tremendous", "words."}},
        {"Tremendous words.", 5, 100, {"Tremendous words."}},
        // Every line makes a page of its own after an empty first page.
        {"A. B.", 100, 0, {"", "A.", "", "", "B."}},
    };
    for (const auto& c : cases) {
        auto entity = Text("");
        EXPECT_EQ(entity->ExplodeText(c.text, c.w, c.h), c.pages) << c.text << " in " << c.w << " x " << c.h;
    }
}

// The pages are those of the first algorithm, now found in time linear in the text: on the fixed
// font and on a proportional one (negative shifts, fractional tracking), at two scales, in boxes
// from narrower than a letter to wider than any text, with heights that hold no line, some lines
// or every line.
TEST_F(TextEntityTest, ExplodeTextAndWrapToPagesCutAsTheFirstAlgorithmDid) {
    FontRegistry::Add("Bookman", std::string(SKELLAN_SOURCE_DIR) + "/data/Font/Bookman18.fnt");
    hgeFontEx* bookman = FontRegistry::Find("Bookman");
    ASSERT_NE(bookman, nullptr);
    ASSERT_NE(bookman->GetSprite('A'), nullptr);
    const float tracking = bookman->GetTracking();
    bookman->SetTracking(0.37f);

    std::vector<std::string> texts = {
        "",
        "A. B! C?",
        "One sentence without a mark at its end",
        "First one. Second one! Third one? Fourth... Fifth.",
        "  Blanks   before, between  and after.   ",
        "Tremendous words. And more tremendous words!",
        "A line\nfeed inside. And\nanother one.",
        std::string("A zero") + '\0' + "byte. Then more.",
        "Dots...... and marks?!?! in runs.",
        "No.Blank.After.The.Marks.At.All.",
        "Hello... World. How are you? Fine! Good.",
    };
    // A sentence longer than many pages, then short ones.
    std::string longSentence;
    for (int i = 0; i < 60; ++i) longSentence += "word" + std::to_string(i) + " ";
    texts.push_back(longSentence + "end. Short one. Another short one! " + longSentence + "end?");
    for (const std::string& text : GeneratedTexts(250)) texts.push_back(text);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float widths[] = {0, 5, 15, 35, 55, 100, 250, 1e9f, nan};
    const float heights[] = {-5, 0, 20, 45, 100, 1e9f, nan};
    size_t compared = 0;
    for (const char* fontName : {"Main", "Bookman"}) {
        for (float scale : {1.0f, 1.3f}) {
            auto entity = Text("");
            entity->SetFont(fontName);
            entity->SetScale(scale);
            for (size_t t = 0; t < texts.size(); ++t) {
                // Every case on the hand-written texts; a few boxes each on the generated ones.
                for (size_t b = 0; b < sizeof widths / sizeof widths[0]; ++b) {
                    const float w = widths[b];
                    const float h = heights[(b + t) % (sizeof heights / sizeof heights[0])];
                    if (t >= 12 && (b + t) % 3 != 0) continue;
                    const std::string where = std::string(fontName) + " x" + std::to_string(scale) + " text " +
                                              std::to_string(t) + " in " + std::to_string(w) + " x " +
                                              std::to_string(h);
                    ASSERT_EQ(entity->ExplodeText(texts[t], w, h), ReferenceExplodeText(*entity, texts[t], w, h))
                        << where;
                    ASSERT_EQ(entity->WrapToPages(texts[t], w, h), ReferenceWrapToPages(*entity, texts[t], w, h))
                        << where;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000u);
    bookman->SetTracking(tracking);
}

TEST_F(TextEntityTest, HoverReachesTheListenerOnlyWhileNothingIsPaused) {
    RecordingListener listener;
    CEntity parent;
    parent.SetXY(200, 200);
    CTextEntity entity("caption", &listener);
    entity.AttachTo(&parent);
    entity.SetRelativeHitRect(-20, -10, 40, 20);
    EXPECT_FLOAT_EQ(entity.GetHitRect().x1, 180);
    EXPECT_FLOAT_EQ(entity.GetHitRect().y2, 210);
    updated = {&entity};

    MoveTo(200, 200);
    EXPECT_EQ(listener.Take(), (Strings{"enter caption"}));
    MoveTo(500, 500);
    EXPECT_EQ(listener.Take(), (Strings{"leave caption"}));

    // The hit area follows the entity at its update.
    parent.SetXY(400, 300);
    Frame();
    MoveTo(415, 305);
    EXPECT_EQ(listener.Take(), (Strings{"enter caption"}));
    MoveTo(0, 0);
    listener.Take();

    parent.Stop();
    MoveTo(400, 300);
    MoveTo(0, 0);
    EXPECT_TRUE(listener.Take().empty());
    parent.Go();
    MoveTo(400, 300);
    EXPECT_EQ(listener.Take(), (Strings{"enter caption"}));
    entity.Detach();
}

TEST_F(TextEntityTest, TheXmlDescriptionSetsWhatItNames) {
    const std::string path = video.WriteFile("caption.xml",
                                             "<caption message=\"Title\" x=\"12\" y=\"34.5\" z=\"3\" angle=\"90d\" "
                                             "scale=\"2\" font=\"Fixed\" text=\"Hi\" alignment=\"1\" "
                                             "color=\"0x80FF0000\" tracking=\"2\">\n"
                                             "  <border w=\"150\"/>\n"
                                             "  <clipping x=\"5\" y=\"6\" w=\"70\" h=\"80\"/>\n"
                                             "  <rect x=\"-10\" y=\"-5\" w=\"20\" h=\"10\"/>\n"
                                             "</caption>\n");
    XMLDocument document("caption");
    ASSERT_TRUE(document.Load(path));
    CTextEntity entity(document.GetRootElement(), nullptr);
    EXPECT_EQ(entity.GetName(), "Title");
    EXPECT_FLOAT_EQ(entity.GetX(), 12);
    EXPECT_FLOAT_EQ(entity.GetY(), 34.5f);
    EXPECT_FLOAT_EQ(entity.GetZ(), 3);
    EXPECT_NEAR(entity.GetAngle(), 1.5707963f, 1e-6f);
    EXPECT_FLOAT_EQ(entity.GetScaleX(), 2);
    EXPECT_FLOAT_EQ(entity.GetScaleY(), 2);
    EXPECT_EQ(entity.GetFont(), FontRegistry::Find("Fixed"));
    EXPECT_EQ(entity.GetText(), "Hi");
    EXPECT_EQ(entity.GetTextAlignment(), 1);
    EXPECT_EQ(entity.GetColor(), 0x80FF0000u);
    // A missing "h" counts as 0: a box 150 by 0.
    EXPECT_FLOAT_EQ(entity.GetBorderWidth(), 150);
    EXPECT_FLOAT_EQ(entity.GetBorderHeight(), 0);
    EXPECT_FLOAT_EQ(entity.GetWidth(), 150);
    EXPECT_TRUE(entity.IsClipping());
    EXPECT_FLOAT_EQ(entity.GetClipRect().x1, 5);
    EXPECT_FLOAT_EQ(entity.GetClipRect().y2, 86);
    EXPECT_FLOAT_EQ(entity.GetRelativeHitRect().x1, -10);
    EXPECT_FLOAT_EQ(entity.GetRelativeHitRect().y2, 5);
    EXPECT_FLOAT_EQ(entity.GetHitRect().x1, 2);
    EXPECT_FLOAT_EQ(entity.GetHitRect().y1, 29.5f);
    // Tracking 2 at scale 2: glyphs 24 apart.
    auto quads = Draw(entity);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].v[0].col, 0x80FF0000u);
    EXPECT_NEAR(std::hypot(quads[1].v[0].x - quads[0].v[0].x, quads[1].v[0].y - quads[0].v[0].y), 24, 1.5f);

    // Nothing described: the first constructor's entity at (0, 0) and z 1; a text by its key.
    XMLDocument bare("caption");
    bare.GetRootElement()->AddAttribute("text_alias", "NoSuchKey");
    bare.GetRootElement()->AddAttribute("font", "Unknown");
    bare.GetRootElement()->AddAttribute("x", "abc");
    CTextEntity plain(bare.GetRootElement(), nullptr);
    EXPECT_EQ(plain.GetName(), "");
    EXPECT_FLOAT_EQ(plain.GetX(), 0);
    EXPECT_FLOAT_EQ(plain.GetZ(), 1);
    EXPECT_EQ(plain.GetFont(), main);
    EXPECT_EQ(plain.GetTextAlignment(), HGETEXT_CENTER);
    EXPECT_FALSE(plain.HasBorder());
    EXPECT_FALSE(plain.IsClipping());
    EXPECT_EQ(plain.GetText(), StringManager::Instance()->GetString("NoSuchKey"));

    CTextEntity none(static_cast<XMLDocument::XMLElement*>(nullptr), nullptr);
    EXPECT_FLOAT_EQ(none.GetZ(), 1);
}

}  // namespace
