// The extended button on the Null backend with injected mouse and keys: the sprite it draws for
// its state, the alpha test of that sprite once drawn, what its listener hears and when it hears
// nothing, its hot key, its relative rectangle, and sprites or pixels it cannot have.
#include "Entities/ButtonExEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Entities/ButtonListener.h"
#include "Entities/TextEntity.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/EntityManager.h"
#include "Framework/XMLDocument.h"
#include "Support/EntityFixtures.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TessikFramework::CButtonListener;
using TessikFramework::CEntity;

namespace {

typedef std::vector<std::string> Journal;

// The engine object over the test's engine interface: an entity manager and, when asked, a
// resource manager on a script of the test's.
class ButtonTestEngine : public TessikFramework::CEngine {
public:
    explicit ButtonTestEngine(HGE* hge) {
        m_hge = hge;
        m_entityManager = new EntityManager();
    }
    ~ButtonTestEngine() override {
        delete m_entityManager;
        m_entityManager = nullptr;
        delete m_resourceManager;
        m_resourceManager = nullptr;
        m_hge = nullptr;  // the fixture shuts the interface down
    }
    void LoadResources(const std::string& script) { m_resourceManager = new hgeResourceManager(script.c_str()); }
    EntityManager& Manager() { return *m_entityManager; }
};

// Screen place of the buttons, away from the origin so that offsets show.
const float kX = 200, kY = 150;

class ButtonExEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two 40 x 40 cells: the left one opaque everywhere, the right one a disc of radius 20.
        // The sprites use the right cell, so a test that read the wrong cell, row length or
        // rectangle would find opaque pixels in the corners.
        texture = video.hge()->Texture_Create(80, 40);
        ASSERT_NE(texture, 0u);
        DWORD* pixels = video.hge()->Texture_Lock(texture, false);
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const float dx = (x - 40) + 0.5f - 20, dy = y + 0.5f - 20;
                const bool opaque = x < 40 || dx * dx + dy * dy <= 400;
                pixels[y * 80 + x] = opaque ? 0xFF808080 : 0x00808080;
            }
        video.hge()->Texture_Unlock(texture);
        for (auto& sprite : sprites) {
            sprite.reset(new hgeSprite(texture, 40, 0, 40, 40));
            sprite->SetHotSpot(20, 20);
        }
        video.OnRender([this] { game.Manager().Render(); });
    }

    hgeSprite* Up() const { return sprites[0].get(); }
    hgeSprite* Over() const { return sprites[1].get(); }
    hgeSprite* Down() const { return sprites[2].get(); }

    // A button of the disc sprites at (kX, kY), owned by the entity manager.
    CButtonExEntity* Make(CButtonListener* withListener) {
        CButtonExEntity* button = new CButtonExEntity(Up(), Over(), Down(), "Play", withListener);
        button->SetXY(kX, kY);
        return button;
    }
    CButtonExEntity* Make() { return Make(&listener); }

    void Frames(int count = 1) {
        video.RunFrames(count, [this](int) { game.Frame(); });
    }
    void MoveTo(float x, float y) {
        video.MouseMove(x, y);
        Frames();
    }
    void Press() {
        video.MouseDown();
        Frames();
    }
    void Release() {
        video.MouseUp();
        Frames();
    }
    void HotKey() {
        video.KeyDown(HGEK_ENTER);
        video.KeyUp(HGEK_ENTER, 1);
        Frames(2);
    }
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    TestSupport::NullEngine video;
    HTEXTURE texture = 0;
    std::unique_ptr<hgeSprite> sprites[3];
    ButtonTestEngine game{video.hge()};
    Journal journal;
    TestSupport::JournalListener listener{&journal};
};

TEST_F(ButtonExEntityTest, StartsAsTheDesignSaysWithItsCaptionAsAChild) {
    CButtonExEntity* button = Make();
    EXPECT_EQ(button->GetName(), "Play");
    EXPECT_EQ(button->GetZ(), 1);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(button->GetHotKey(), 0);
    EXPECT_EQ(button->GetCurrentSprite(), nullptr);
    CTextEntity* caption = button->GetCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetParent(), button);
    EXPECT_EQ(caption->GetName(), "");
    EXPECT_EQ(caption->GetZ(), 1);
    EXPECT_EQ(caption->GetScrX(), kX);
    // Both wait in the entity manager, the caption first.
    const auto& pending = game.Manager().GetPending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], caption);
    EXPECT_EQ(pending[1], button);

    // Destroying the button ends its caption too.
    Frames();
    button->Destroy();
    EXPECT_FALSE(caption->IsAlive());
}

TEST_F(ButtonExEntityTest, DrawsTheSpriteOfItsStateWhiteAtItsOpacity) {
    CButtonExEntity* button = Make();
    button->SetOpacity(0.5f);
    Frames();
    EXPECT_EQ(button->GetCurrentSprite(), Up());
    const auto quads = video.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // The hot spot on the screen position; alpha 255 x 0.5 cut toward zero.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, kX - 20);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, kY - 20);
    for (const hgeVertex& v : quads[0].v) EXPECT_EQ(v.col, 0x7FFFFFFFu);

    MoveTo(kX, kY);
    EXPECT_EQ(button->GetCurrentSprite(), Over());
    Press();
    EXPECT_EQ(button->GetCurrentSprite(), Down());
    Release();
    EXPECT_EQ(button->GetCurrentSprite(), Over());
    MoveTo(10, 10);
    EXPECT_EQ(button->GetCurrentSprite(), Up());
    EXPECT_EQ(Take(), (Journal{"enter Play", "press Play", "release Play", "leave Play"}));
}

TEST_F(ButtonExEntityTest, ADiscSpriteIsHitOnlyInsideTheDiscOnceDrawn) {
    CButtonExEntity* button = Make();
    // Before its first drawing the empty GUI rectangle decides: no point hits.
    EXPECT_FALSE(button->HitTest(kX, kY));
    Frames();
    const struct {
        float dx, dy;
        bool hit;
    } cases[] = {
        {0, 0, true},      {15, 0, true},    {-19.5f, 0, true}, {0, 19.5f, true},
        {-19, -19, false}, {19, -19, false}, {19, 19, false},   {-19, 19, false},
        // Outside the sprite: left of it lies the opaque cell of the texture.
        {-25, 0, false},   {25, 0, false},   {0, -25, false},   {0, 25, false},
    };
    for (const auto& c : cases) EXPECT_EQ(button->HitTest(kX + c.dx, kY + c.dy), c.hit) << c.dx << ", " << c.dy;

    // The mouse processing goes by the same test.
    MoveTo(kX - 19, kY - 19);
    EXPECT_TRUE(Take().empty());
    MoveTo(kX, kY);
    EXPECT_EQ(Take(), Journal{"enter Play"});
}

TEST_F(ButtonExEntityTest, AParentScaleOfTwoTestsThePixelAtHalfTheDistance) {
    CEntity* parent = new CEntity;
    parent->SetXY(kX, kY);
    parent->SetScale(2);
    game.Manager().AddEntity(parent);
    CButtonExEntity* button = Make();
    button->AttachTo(parent);
    button->SetXY(0, 0);
    Frames();
    ASSERT_EQ(video.Quads().size(), 1u);
    EXPECT_FLOAT_EQ(video.Quads()[0].v[0].x, kX - 40);

    // 36 pixels out is 18 in the sprite: inside the disc, though outside the unscaled sprite.
    EXPECT_TRUE(button->HitTest(kX + 36, kY));
    EXPECT_TRUE(button->HitTest(kX, kY - 36));
    EXPECT_FALSE(button->HitTest(kX + 30, kY + 30));
    EXPECT_FALSE(button->HitTest(kX + 42, kY));
}

TEST_F(ButtonExEntityTest, ADisabledButtonKeepsItsOverSpriteUntilTheMouseLeavesAndSaysNothing) {
    CButtonExEntity* button = Make();
    Frames();
    MoveTo(kX, kY);
    EXPECT_EQ(Take(), Journal{"enter Play"});
    button->SetEnabled(false);
    Frames();
    EXPECT_TRUE(button->IsOver());
    EXPECT_EQ(button->GetCurrentSprite(), Over());

    Press();
    Release();
    EXPECT_EQ(button->GetCurrentSprite(), Over());
    MoveTo(10, 10);
    EXPECT_FALSE(button->IsOver());
    EXPECT_EQ(button->GetCurrentSprite(), Up());
    EXPECT_TRUE(Take().empty());

    // Coming back while disabled shows no over state either.
    MoveTo(kX, kY);
    EXPECT_EQ(button->GetCurrentSprite(), Up());
    EXPECT_TRUE(Take().empty());
}

TEST_F(ButtonExEntityTest, WhileTheListenerRefusesInputNothingChangesAndNothingIsSent) {
    CButtonExEntity* button = Make();
    button->SetHotKey(HGEK_ENTER);
    listener.SetAllowInput(false);
    Frames();
    MoveTo(kX, kY);
    Press();
    EXPECT_EQ(button->GetCurrentSprite(), Up());
    Release();
    HotKey();
    MoveTo(10, 10);
    EXPECT_EQ(button->GetCurrentSprite(), Up());
    EXPECT_TRUE(Take().empty());

    listener.SetAllowInput(true);
    MoveTo(kX, kY);
    EXPECT_EQ(Take(), Journal{"enter Play"});
}

TEST_F(ButtonExEntityTest, TheHotKeySendsOnlyThePressEnabledOrNotAndLeavesTheDrawnState) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        CButtonExEntity* button = Make();
        button->SetHotKey(HGEK_ENTER);
        button->SetEnabled(enabled);
        Frames();
        HotKey();
        EXPECT_EQ(Take(), Journal{"press Play"});
        EXPECT_FALSE(button->IsDown());
        EXPECT_EQ(button->GetCurrentSprite(), Up());
        button->Destroy();
        Frames();
    }
}

TEST_F(ButtonExEntityTest, WithoutAListenerNothingIsSentAndTheStateStays) {
    CButtonExEntity* button = Make(nullptr);
    button->SetHotKey(HGEK_ENTER);
    Frames();
    MoveTo(kX, kY);
    Press();
    HotKey();
    EXPECT_FALSE(button->IsOver());
    EXPECT_FALSE(button->IsDown());
    EXPECT_EQ(button->GetCurrentSprite(), Up());
}

TEST_F(ButtonExEntityTest, SetRectReachesTheHitRectangleAtTheNextMove) {
    // Without all three sprites the button is never drawn, so the GUI rectangle decides.
    CButtonExEntity* button = new CButtonExEntity(nullptr, Over(), Down(), "Plain", &listener);
    button->SetXY(100, 100);
    button->SetRect(0, 0, 100, 40);
    Frames();
    EXPECT_FALSE(button->HitTest(120, 120));
    button->SetXY(100, 100);
    EXPECT_TRUE(button->HitTest(100, 100));
    EXPECT_TRUE(button->HitTest(199, 139));
    EXPECT_FALSE(button->HitTest(200, 120));
    EXPECT_FALSE(button->HitTest(99, 120));
    // It moves with the button.
    button->SetXY(300, 100);
    EXPECT_TRUE(button->HitTest(350, 120));
    EXPECT_FALSE(button->HitTest(150, 120));
}

TEST_F(ButtonExEntityTest, OnceDrawnTheRectangleDecidesOnlyWhenItsWidthIsNegative) {
    CButtonExEntity* button = Make();
    Frames();
    // Width 0 or more: the pixels decide.
    for (const float width : {0.0f, 100.0f}) {
        button->SetRect(-50, -50, width, 100);
        button->SetXY(kX, kY);
        EXPECT_TRUE(button->HitTest(kX, kY)) << width;
        EXPECT_FALSE(button->HitTest(kX - 19, kY - 19)) << width;
    }
    // A negative width makes the button hit nowhere from the next move on.
    button->SetRect(0, 0, -10, 40);
    button->SetXY(kX, kY);
    for (const float dx : {-15.0f, -5.0f, 0.0f, 5.0f}) EXPECT_FALSE(button->HitTest(kX + dx, kY + 5)) << dx;
    MoveTo(kX, kY);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ButtonExEntityTest, AnUpSpriteTheResourcesLackLeavesAButtonThatDrawsNothingAndUsesItsRectangle) {
    video.WriteFile("button.png", TestSupport::EncodePng(40, 40, TestSupport::SolidImage(40, 40, 0xFFFFFFFF)));
    const std::string script = video.WriteFile("button.res",
                                               "Texture T { filename = " + video.Path("button.png") + " }\n"
                                               "Sprite Over { texture = T  rect = 0,0,40,40  hotspot = 20,20 }\n"
                                               "Sprite Down : Over { }\n");
    game.LoadResources(script);
    CButtonExEntity* button = new CButtonExEntity("NoSuchSprite", "Over", "Down", "Named", &listener);
    EXPECT_EQ(button->GetUpSprite(), nullptr);
    ASSERT_NE(button->GetOverSprite(), nullptr);
    ASSERT_NE(button->GetDownSprite(), nullptr);
    button->SetXY(kX, kY);
    button->SetRect(-30, -10, 60, 20);
    button->SetXY(kX, kY);
    Frames(2);
    EXPECT_TRUE(video.Quads().empty());
    EXPECT_EQ(button->GetCurrentSprite(), nullptr);
    EXPECT_TRUE(button->HitTest(kX - 30, kY));
    EXPECT_FALSE(button->HitTest(kX, kY + 15));
    MoveTo(kX + 25, kY);
    EXPECT_EQ(Take(), Journal{"enter Named"});
}

TEST_F(ButtonExEntityTest, TheSampleMenuButtonHasThreeStatesAndClearRoundedCorners) {
    game.LoadResources("data\\Resource\\main.res");
    CButtonExEntity* button = new CButtonExEntity("ButtonUp", "ButtonOver", "ButtonDown", "Menu", &listener);
    const hgeSprite* states[] = {button->GetUpSprite(), button->GetOverSprite(), button->GetDownSprite()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(states[i], nullptr) << i;
        float x, y, w, h, hotX, hotY;
        states[i]->GetTextureRect(&x, &y, &w, &h);
        states[i]->GetHotSpot(&hotX, &hotY);
        EXPECT_EQ(x, 160.0f * i);
        EXPECT_EQ(w, 160);
        EXPECT_EQ(h, 48);
        EXPECT_EQ(hotX, 80);
        EXPECT_EQ(hotY, 24);
    }
    button->SetXY(kX, kY);
    Frames();
    for (const float dx : {-79.5f, 79.5f})
        for (const float dy : {-23.5f, 23.5f}) EXPECT_FALSE(button->HitTest(kX + dx, kY + dy)) << dx << ", " << dy;
    EXPECT_TRUE(button->HitTest(kX, kY));
    EXPECT_TRUE(button->HitTest(kX - 79.5f, kY));
    EXPECT_TRUE(button->HitTest(kX, kY + 23.5f));
}

// The pixel test answers "no hit" wherever it has no pixel to read: it reads nothing outside
// what it locked, divides by no zero scale and converts no number out of the int range (the
// sanitizers would stop the test).
TEST_F(ButtonExEntityTest, ThePixelTestMissesWhereItHasNoPixelToRead) {
    // A texture whose last pixel (bottom right) is opaque, for sprites that end there.
    const HTEXTURE small = video.hge()->Texture_Create(40, 40);
    ASSERT_NE(small, 0u);
    DWORD* pixels = video.hge()->Texture_Lock(small, false);
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 40 * 40; ++i) pixels[i] = 0xFFFFFFFF;
    video.hge()->Texture_Unlock(small);

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float x, y;
        void (*change)(CButtonExEntity& button, hgeSprite& sprite, HTEXTURE small);
    } cases[] = {
        {"the sprite reaches past the texture", kX, kY,
         [](CButtonExEntity&, hgeSprite& s, HTEXTURE) { s.SetTextureRect(60, 0, 40, 40); }},
        {"the sprite has no texture", kX, kY, [](CButtonExEntity&, hgeSprite& s, HTEXTURE) { s.SetTexture(0); }},
        {"the texture is locked already", kX, kY, [](CButtonExEntity&, hgeSprite&, HTEXTURE) {}},
        {"a fractional size reaches one pixel past the lock", kX + 20.7f, kY + 20.7f,
         [](CButtonExEntity&, hgeSprite& s, HTEXTURE small) {
             s.SetTexture(small);
             s.SetTextureRect(0, 0, 40.9f, 40.9f);
         }},
        // A lock of size 0 would be the whole texture, whose first pixel is opaque.
        {"the sprite has a zero size", kX - 19.8f, kY - 19.8f,
         [](CButtonExEntity&, hgeSprite& s, HTEXTURE) { s.SetTextureRect(40, 0, 0.5f, 0.5f); }},
        {"the rectangle is far out of the int range", kX, kY,
         [](CButtonExEntity&, hgeSprite& s, HTEXTURE) { s.SetTextureRect(1e20f, -1e20f, 40, 40); }},
        {"scale x is 0", kX, kY, [](CButtonExEntity& b, hgeSprite&, HTEXTURE) { b.SetScaleX(0); }},
        {"scale y is 0", kX, kY, [](CButtonExEntity& b, hgeSprite&, HTEXTURE) { b.SetScaleY(0); }},
        {"the angle is not a number", kX, kY, [](CButtonExEntity& b, hgeSprite&, HTEXTURE) { b.SetAngle(std::numeric_limits<float>::quiet_NaN()); }},
        {"the point is far away", 1e30f, -1e30f, [](CButtonExEntity&, hgeSprite&, HTEXTURE) {}},
        {"the point is infinite", inf, kY, [](CButtonExEntity&, hgeSprite&, HTEXTURE) {}},
        {"the point is not a number", nan, nan, [](CButtonExEntity&, hgeSprite&, HTEXTURE) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hgeSprite up(texture, 40, 0, 40, 40);
        up.SetHotSpot(20, 20);
        CButtonExEntity* button = new CButtonExEntity(&up, Over(), Down(), "Odd", &listener);
        button->SetXY(kX, kY);
        Frames();
        ASSERT_EQ(button->GetCurrentSprite(), &up);
        c.change(*button, up, small);
        const bool lockedAlready = std::string(c.what) == "the texture is locked already";
        if (lockedAlready) {
            ASSERT_NE(video.hge()->Texture_Lock(texture, true), nullptr);
        }
        EXPECT_FALSE(button->HitTest(c.x, c.y));
        if (lockedAlready) video.hge()->Texture_Unlock(texture);
        // Drawn once more in that state, nothing breaks either.
        Frames();
        button->Destroy();
        Frames();
    }
}

TEST_F(ButtonExEntityTest, TheXmlDescriptionGivesSpritesNamePlaceRectangleAndCaption) {
    video.WriteFile("button.png", TestSupport::EncodePng(40, 40, TestSupport::SolidImage(40, 40, 0xFFFFFFFF)));
    game.LoadResources(video.WriteFile("button.res",
                                       "Texture T { filename = " + video.Path("button.png") + " }\n"
                                       "Sprite S { texture = T  rect = 0,0,40,40  hotspot = 20,20 }\n"));
    const RefCountedPtr<XMLDocument::XMLElement> held(new XMLDocument::XMLElement("button"));
    XMLDocument::XMLElement& element = *held;
    element.AddAttribute("sprite_up", "S");
    element.AddAttribute("sprite_over", "S");
    element.AddAttribute("message", "Quit");
    element.AddAttribute("x", "120");
    element.AddAttribute("y", "80");
    element.AddAttribute("z", "3");
    XMLDocument::XMLElement* rect = new XMLDocument::XMLElement("rect");
    rect->AddAttribute("x", "-10");
    rect->AddAttribute("w", "20");
    rect->AddAttribute("h", "5");
    element.AddElement(rect);

    CButtonExEntity* bare = new CButtonExEntity(&element, &listener);
    EXPECT_EQ(bare->GetName(), "Quit");
    EXPECT_EQ(bare->GetX(), 120);
    EXPECT_EQ(bare->GetY(), 80);
    EXPECT_EQ(bare->GetZ(), 3);
    EXPECT_NE(bare->GetUpSprite(), nullptr);
    EXPECT_EQ(bare->GetOverSprite(), bare->GetUpSprite());
    EXPECT_EQ(bare->GetDownSprite(), nullptr);
    EXPECT_EQ(bare->GetCaption(), nullptr);
    EXPECT_FLOAT_EQ(bare->GetRect().x1, -10);
    EXPECT_FLOAT_EQ(bare->GetRect().x2, 10);
    EXPECT_FLOAT_EQ(bare->GetRect().y2, 5);
    EXPECT_TRUE(bare->HitTest(110, 80));
    EXPECT_FALSE(bare->HitTest(130, 80));

    XMLDocument::XMLElement* caption = new XMLDocument::XMLElement("caption");
    caption->AddAttribute("text", "Quit the game");
    element.AddElement(caption);
    CButtonExEntity* titled = new CButtonExEntity(&element, &listener);
    ASSERT_NE(titled->GetCaption(), nullptr);
    EXPECT_EQ(titled->GetCaption()->GetParent(), titled);
    EXPECT_EQ(titled->GetCaption()->GetText(), "Quit the game");
    Frames();
    EXPECT_TRUE(game.Manager().GetPending().empty());
}

}  // namespace
