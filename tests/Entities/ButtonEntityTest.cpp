// The framework's push button on the Null backend with injected mouse and keys: the three cells it
// cuts from its texture and how long it keeps that texture, the cell it draws for its state, what
// its listener hears, the hot key, the caption from the string table, and textures, texts and
// fonts it cannot have.
#include "Entities/ButtonEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Entities/ButtonListener.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeFont.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/ResourceManager.h"
#include "Framework/StringManager.h"
#include "Support/EntityFixtures.h"
#include "Support/GuiEntityTest.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TessikFramework::CButtonEntity;
using TessikFramework::CButtonListener;
using TestSupport::DrawnQuad;

namespace {

typedef std::vector<std::string> Journal;

const float kX = 200, kY = 150;
// The cells: 40 x 30, stacked from (5, 10) in a 50 x 100 image.
const float kCellX = 5, kCellY = 10, kCellW = 40, kCellH = 30;

class ButtonEntityTest : public TestSupport::GuiEntityTest {
protected:
    void SetUp() override {
        GuiEntityTest::SetUp();
        image = video.WriteFile("cells.png", TestSupport::EncodePng(50, 100, TestSupport::SolidImage(50, 100, 0xFF808080)));
        video.WriteFile("fixed.png", TestSupport::EncodePng(256, 128, TestSupport::SolidImage(256, 128, 0xFFFFFFFF)));
        video.WriteFile("fixed.fnt", TestSupport::FixedFontDescription());
        video.WriteFile("strings.txt", "[HGESTRINGTABLE]\nCAPTION_OK=\"OK\"\nCAPTION_PERCENT=\"5%s%n\"\n");
        StringManager::Instance()->Load(video.Path("strings.txt"));
        game.LoadResources(video.WriteFile("test.res", "Font Main\n{\n\tfilename = " + video.Path("fixed.fnt") + "\n}\n"));
        font = game.GetResourceManager()->GetFont("Main");
        ASSERT_NE(font, nullptr);
    }

    // A button of the test's cells at (kX, kY) with a 40 x 30 hit area, owned by the manager.
    CButtonEntity* Make(CButtonListener* withListener) {
        CButtonEntity* button = new CButtonEntity("OK", withListener);
        button->SetSprites(image, kCellX, kCellY, kCellW, kCellH);
        button->SetXY(kX, kY);
        button->SetHitSize(kCellW, kCellH);
        game.Manager().AddEntity(button);
        return button;
    }
    CButtonEntity* Make() { return Make(&listener); }

    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    // The quads drawn from the button's texture and from the font's, in the last frame.
    std::vector<DrawnQuad> Drawn(HTEXTURE from) const {
        std::vector<DrawnQuad> quads;
        for (const DrawnQuad& q : video.Quads())
            if (q.tex == from) quads.push_back(q);
        return quads;
    }
    std::vector<DrawnQuad> Glyphs() const { return Drawn(font->GetTexture()); }
    // Which cell (0 normal, 1 hover, 2 pressed) the one button quad of the last frame shows; -1
    // for none, -2 for more than one.
    int DrawnCell(const CButtonEntity& button) const {
        const hgeSprite* normal = button.GetNormalSprite();
        if (!normal) return Drawn(0).empty() ? -1 : -2;
        const std::vector<DrawnQuad> quads = Drawn(normal->GetTexture());
        if (quads.size() != 1) return quads.empty() ? -1 : -2;
        const float texelY = quads[0].v[0].ty * float(video.hge()->Texture_GetHeight(normal->GetTexture()));
        return int(std::lround((texelY - kCellY) / kCellH));
    }

    std::string image;
    hgeFont* font = nullptr;
    Journal journal;
    TestSupport::JournalListener listener{&journal};
};

TEST_F(ButtonEntityTest, StartsBareAndCutsThreeCellsStackedDownwardsWithCentredHotSpots) {
    CButtonEntity button("OK", &listener);
    EXPECT_EQ(button.GetName(), "OK");
    EXPECT_EQ(button.GetListener(), &listener);
    EXPECT_EQ(button.GetCaptionKey(), "");
    EXPECT_EQ(button.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(button.GetHotKey(), 0);
    EXPECT_EQ(button.GetCaptionOffsetX(), 0);
    EXPECT_EQ(button.GetCaptionOffsetY(), 0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.GetNormalSprite(), nullptr);
    EXPECT_EQ(button.GetHoverSprite(), nullptr);
    EXPECT_EQ(button.GetPressedSprite(), nullptr);

    button.SetSprites(image, kCellX, kCellY, kCellW, kCellH);
    const hgeSprite* cells[] = {button.GetNormalSprite(), button.GetHoverSprite(), button.GetPressedSprite()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cells[i], nullptr) << i;
        EXPECT_NE(cells[i]->GetTexture(), 0u);
        EXPECT_EQ(cells[i]->GetTexture(), cells[0]->GetTexture());
        float x, y, w, h, hotX, hotY;
        cells[i]->GetTextureRect(&x, &y, &w, &h);
        cells[i]->GetHotSpot(&hotX, &hotY);
        EXPECT_EQ(x, kCellX) << i;
        EXPECT_EQ(y, kCellY + i * kCellH) << i;
        EXPECT_EQ(w, kCellW) << i;
        EXPECT_EQ(h, kCellH) << i;
        EXPECT_EQ(hotX, kCellW / 2) << i;
        EXPECT_EQ(hotY, kCellH / 2) << i;
    }
}

// The resource manager frees a texture with its last handle: the button holds one for as long as
// its sprites draw the texture, and gives it back with them.
TEST_F(ButtonEntityTest, TheTextureStaysLoadedWhileTheSpritesDrawIt) {
    CResourceManager* resources = CResourceManager::Instance();
    const size_t texturesBefore = video.backend().TextureCount();
    CButtonEntity* button = Make();
    EXPECT_TRUE(resources->HasTextureEntry(image));
    EXPECT_EQ(video.backend().TextureCount(), texturesBefore + 1);
    Frames();
    EXPECT_EQ(DrawnCell(*button), 0);

    // Cut again from the same texture: still one texture; another image gives the first back.
    button->SetSprites(image, 0, 0, 10, 10);
    EXPECT_TRUE(resources->HasTextureEntry(image));
    EXPECT_EQ(video.backend().TextureCount(), texturesBefore + 1);
    const std::string other =
        video.WriteFile("other.png", TestSupport::EncodePng(8, 24, TestSupport::SolidImage(8, 24, 0xFFFFFFFF)));
    button->SetSprites(other, 0, 0, 8, 8);
    EXPECT_FALSE(resources->HasTextureEntry(image));
    EXPECT_TRUE(resources->HasTextureEntry(other));
    EXPECT_EQ(video.backend().TextureCount(), texturesBefore + 1);

    button->Destroy();
    Frames();
    EXPECT_FALSE(resources->HasTextureEntry(other));
    EXPECT_EQ(video.backend().TextureCount(), texturesBefore);
}

TEST_F(ButtonEntityTest, ATextureItCannotHaveGivesNoSpritesAndAWarning) {
    const std::string broken = video.WriteFile("broken.png", std::string("not an image"));
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"no such file", video.Path("absent.png")},
        {"a name without a folder that names no file", "NoSuchButton"},
        {"an empty name", ""},
        {"a file that does not decode", broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CButtonEntity* button = Make();
        Frames();  // adopted by the manager
        ASSERT_NE(button->GetNormalSprite(), nullptr);
        const size_t warnings = WarningsWith("CButtonEntity \"OK\"");
        button->SetSprites(c.name, 0, 0, 10, 10);
        EXPECT_EQ(button->GetNormalSprite(), nullptr);
        EXPECT_EQ(button->GetHoverSprite(), nullptr);
        EXPECT_EQ(button->GetPressedSprite(), nullptr);
        EXPECT_EQ(WarningsWith("CButtonEntity \"OK\""), warnings + 1);
        EXPECT_FALSE(CResourceManager::Instance()->HasTextureEntry(image));

        // Without sprites it draws nothing of its own and still tells its listener.
        MoveTo(kX, kY);
        EXPECT_TRUE(Drawn(0).empty());
        EXPECT_EQ(DrawnCell(*button), -1);
        EXPECT_EQ(Take(), Journal{"enter OK"});
        button->Destroy();
        MoveTo(10, 10);
        Take();
    }
}

TEST_F(ButtonEntityTest, DrawsTheCellOfItsStateAndTellsTheListenerOfEachChange) {
    CButtonEntity* button = Make();
    const struct {
        const char* step;
        std::function<void()> act;
        int cell;
        Journal heard;
    } steps[] = {
        {"idle", [this] { Frames(); }, 0, {}},
        {"over", [this] { MoveTo(kX + 5, kY - 5); }, 1, {"enter OK"}},
        {"pressed", [this] { Press(); }, 2, {"press OK"}},
        {"held", [this] { Frames(); }, 2, {}},
        {"released", [this] { Release(); }, 1, {"release OK"}},
        {"pressed again", [this] { Press(); }, 2, {"press OK"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(DrawnCell(*button), s.cell);
        EXPECT_EQ(Take(), s.heard);
    }
    // Held and moved off: still pressed, and the release comes wherever the mouse is.
    MoveTo(10, 10);
    EXPECT_EQ(DrawnCell(*button), 2);
    EXPECT_EQ(Take(), Journal{"leave OK"});
    Release();
    EXPECT_EQ(DrawnCell(*button), 0);
    EXPECT_EQ(Take(), Journal{"release OK"});
}

TEST_F(ButtonEntityTest, TheCellIsDrawnUnrotatedAtTheScreenScalesInItsColourFaded) {
    CButtonEntity* button = Make();
    auto* parent = new TessikFramework::CEntity();
    game.Manager().AddEntity(parent);
    parent->SetScale(2);
    parent->SetOpacity(0.5f);
    button->AttachTo(parent);
    button->SetScaleX(1.5f);
    button->SetAngle(1.0f);
    button->SetColor(0x80FF0000);
    Frames();
    const std::vector<DrawnQuad> quads = Drawn(button->GetNormalSprite()->GetTexture());
    ASSERT_EQ(quads.size(), 1u);
    const float x = button->GetScrX(), y = button->GetScrY();
    // 40 x 30 times (3, 2), centred on the screen place, the sides along the axes.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, x - 60);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, y - 30);
    EXPECT_FLOAT_EQ(quads[0].v[2].x, x + 60);
    EXPECT_FLOAT_EQ(quads[0].v[2].y, y + 30);
    EXPECT_FLOAT_EQ(quads[0].v[1].y, y - 30);
    // Alpha 0x80 times 0.5; the colour stays.
    for (const hgeVertex& v : quads[0].v) EXPECT_EQ(v.col, 0x40FF0000u);
}

TEST_F(ButtonEntityTest, TellsTheListenerWhetherOrNotItAllowsInputAndWorksWithoutOne) {
    listener.SetAllowInput(false);
    CButtonEntity* button = Make();
    MoveTo(kX, kY);
    Press();
    Release();
    EXPECT_EQ(Take(), (Journal{"enter OK", "press OK", "release OK"}));
    button->Destroy();

    CButtonEntity* silent = Make(nullptr);
    MoveTo(kX + 1, kY);
    Press();
    EXPECT_EQ(DrawnCell(*silent), 2);
    Release();
    EXPECT_EQ(DrawnCell(*silent), 1);
    video.KeyDown(HGEK_ENTER);
    silent->SetHotKey(HGEK_ENTER);
    Frames();
    EXPECT_TRUE(silent->IsPressed());
    EXPECT_TRUE(journal.empty());
}

TEST_F(ButtonEntityTest, TheHotKeyPressesOnlyAndThePressStaysUntilAClickOrGoEndsIt) {
    CButtonEntity* button = Make();
    button->SetHotKey(HGEK_ENTER);
    MoveTo(600, 500);
    // Another key does nothing.
    video.KeyDown(HGEK_ESCAPE);
    video.KeyUp(HGEK_ESCAPE, 1);
    Frames(2);
    EXPECT_EQ(DrawnCell(*button), 0);
    EXPECT_TRUE(Take().empty());

    video.KeyDown(HGEK_ENTER);
    video.KeyUp(HGEK_ENTER, 1);
    Frames();
    EXPECT_EQ(Take(), Journal{"press OK"});
    EXPECT_EQ(DrawnCell(*button), 2);
    Frames(3);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(DrawnCell(*button), 2);
    EXPECT_TRUE(Take().empty());

    // A click on the button ends with its release.
    MoveTo(kX, kY);
    Press();
    Release();
    EXPECT_EQ(Take(), (Journal{"enter OK", "press OK", "release OK"}));
    EXPECT_EQ(DrawnCell(*button), 1);

    // Go clears a press the hot key left, without a word to the listener.
    MoveTo(600, 500);
    video.KeyDown(HGEK_ENTER);
    Frames();
    EXPECT_TRUE(button->IsPressed());
    button->Stop();
    button->Go();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsPaused());
    Frames();
    EXPECT_EQ(DrawnCell(*button), 0);
    EXPECT_EQ(Take(), (Journal{"leave OK", "press OK"}));
}

TEST_F(ButtonEntityTest, TheCaptionIsCentredInTheMainFontAtTheLargerScaleWhichIsRestoredAfter) {
    CButtonEntity* button = Make();
    button->SetCaptionKey("CAPTION_OK");
    button->SetCaptionOffset(3, -4);
    button->SetScaleX(2);
    button->SetOpacity(0.5f);
    font->SetScale(0.75f);
    Frames();
    const std::vector<DrawnQuad> glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    // "OK" is 2 x 10 x 2 wide: it starts 20 left of x + 3; the top is y - trunc(20 / 2) - 4.
    EXPECT_FLOAT_EQ(glyphs[0].v[0].x, kX + 3 - 20);
    EXPECT_FLOAT_EQ(glyphs[0].v[0].y, kY - 10 - 4);
    EXPECT_FLOAT_EQ(glyphs[0].v[2].y, kY - 10 - 4 + 40);
    EXPECT_FLOAT_EQ(glyphs[1].v[0].x, kX + 3);
    for (const DrawnQuad& g : glyphs) EXPECT_EQ(g.v[0].col, 0x7FFFFFFFu);
    // The caption comes after the sprite.
    const std::vector<DrawnQuad> all = video.Quads();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].tex, button->GetNormalSprite()->GetTexture());
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(font->GetScale(), 0.75f);

    // The text is drawn as it stands, never used as a format.
    button->SetCaptionKey("CAPTION_PERCENT");
    Frames();
    EXPECT_EQ(Glyphs().size(), 5u);
}

// Only the button's own active flag dims: a stopped button, or one in a stopped window, is still
// drawn at full strength.
TEST_F(ButtonEntityTest, AnInactiveButtonDimsItsCaption) {
    TessikFramework::CEntity* window = new TessikFramework::CEntity();
    game.Manager().AddEntity(window);
    CButtonEntity* button = Make();
    button->AttachTo(window);
    button->SetCaptionKey("CAPTION_OK");
    const struct {
        bool active;
        bool stopped;
        bool windowStopped;
        float opacity;
        DWORD colour;
    } cases[] = {
        {true, false, false, 1.0f, 0xFFFFFFFF},
        {false, false, false, 1.0f, 0x78FFFFFF},
        {false, false, false, 0.5f, 0x3CFFFFFF},  // 120 x 0.5
        {true, false, false, 0.5f, 0x7FFFFFFF},   // 255 x 0.5, cut toward zero
        {true, true, false, 1.0f, 0xFFFFFFFF},
        {true, false, true, 1.0f, 0xFFFFFFFF},
        {false, true, true, 1.0f, 0x78FFFFFF},
    };
    for (const auto& c : cases) {
        button->SetActive(c.active);
        button->SetOpacity(c.opacity);
        c.stopped ? button->Stop() : button->Go();
        c.windowStopped ? window->Stop() : window->Go();
        Frames();
        const std::vector<DrawnQuad> glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_EQ(glyphs[0].v[0].col, c.colour)
            << c.active << " " << c.stopped << " " << c.windowStopped << " " << c.opacity;
        EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    }
}

// A caption is drawn only for a key the string table has a text for; what is missing is logged
// once, not every frame.
TEST_F(ButtonEntityTest, ACaptionWithoutTextOrFontDrawsNothingAndIsLoggedOnce) {
    CButtonEntity* button = Make();
    Frames();
    EXPECT_TRUE(Glyphs().empty());
    EXPECT_EQ(WarningsWith("CButtonEntity"), 0u);

    button->SetCaptionKey("NO_SUCH_KEY");
    EXPECT_EQ(StringManager::Instance()->GetString("NO_SUCH_KEY"), "$ NO STRING $NO_SUCH_KEY");
    Frames(3);
    EXPECT_TRUE(Glyphs().empty());
    EXPECT_EQ(DrawnCell(*button), 0);
    EXPECT_EQ(WarningsWith("\"NO_SUCH_KEY\""), 1u);

    // Without the font "Main" the text has nothing to be drawn with.
    button->SetCaptionKey("CAPTION_OK");
    game.LoadResources(video.WriteFile("empty.res", "; no font\n"));
    Frames(3);
    EXPECT_EQ(DrawnCell(*button), 0);
    EXPECT_EQ(video.Quads().size(), 1u);
    EXPECT_EQ(WarningsWith("no font \"Main\""), 1u);
}

// Any float-to-int conversion of these would stop the test under the sanitizers.
TEST_F(ButtonEntityTest, AbsurdPlacesAndScalesDrawWithoutTrouble) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    CButtonEntity* button = Make();
    button->SetCaptionKey("CAPTION_OK");
    const struct {
        float x, y, scale, opacity;
    } cases[] = {
        {1e30f, -1e30f, 1, 1}, {inf, -inf, 1, 1}, {nan, nan, 1, 1}, {kX, kY, 1e30f, 1}, {kX, kY, nan, nan},
        {kX, kY, -inf, 2},
    };
    for (const auto& c : cases) {
        button->SetXY(c.x, c.y);
        button->SetScale(c.scale);
        button->SetOpacity(c.opacity);
        MoveTo(c.x, c.y);
        EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    }
}

TEST_F(ButtonEntityTest, TheSampleOkButtonImageHoldsThreeCellsOf67By58) {
    game.LoadResources("data\\Resource\\main.res");
    CButtonEntity* button = new CButtonEntity("OK", &listener);
    game.Manager().AddEntity(button);
    button->SetSprites("data\\Images\\buttonyes.png", 0, 0, 67, 58);
    ASSERT_NE(button->GetPressedSprite(), nullptr);
    const HTEXTURE texture = button->GetPressedSprite()->GetTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(video.hge()->Texture_GetWidth(texture, true), 67);
    EXPECT_EQ(video.hge()->Texture_GetHeight(texture, true), 3 * 58);
    // The resource script's sprite of that name is the normal cell.
    hgeSprite* sample = game.GetResourceManager()->GetSprite("ButtonYes");
    ASSERT_NE(sample, nullptr);
    float x, y, w, h;
    sample->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(w, 67);
    EXPECT_EQ(h, 58);
    EXPECT_NE(game.GetResourceManager()->GetTexture("TutorialArrow"), 0u);
    // The tutorial's OK button asks for the bare name, the file of that name in the game's folder.
    button->SetSprites("ButtonYes", 0, 0, 67, 58);
    ASSERT_NE(button->GetNormalSprite(), nullptr);
    EXPECT_EQ(video.hge()->Texture_GetHeight(button->GetNormalSprite()->GetTexture(), true), 3 * 58);
}

}  // namespace
