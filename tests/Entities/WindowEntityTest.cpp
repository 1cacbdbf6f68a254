// The framework's draggable window on the Null backend with injected mouse: the sprite it draws,
// the drag by the grab offset, drags stopped at the screen's edges, the release, and sprites or
// mouse positions it cannot use.
#include "Entities/WindowEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Support/EntityFixtures.h"
#include "Support/GuiEntityTest.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TessikFramework::CWindowEntity;
using TestSupport::DrawnQuad;

namespace {

const float kX = 300, kY = 200;

class WindowEntityTest : public TestSupport::GuiEntityTest {
protected:
    void SetUp() override {
        GuiEntityTest::SetUp();
        const std::string image =
            video.WriteFile("window.png", TestSupport::EncodePng(100, 80, TestSupport::SolidImage(100, 80, 0xFF806040)));
        game.LoadResources(video.WriteFile("test.res", "Texture WindowTexture\n{\n\tfilename = " + image +
                                                           "\n}\nSprite Frame\n{\n\ttexture = WindowTexture\n"
                                                           "\trect = 0,0,100,80\n\thotspot = 50,40\n}\n"));
        sprite = game.GetResourceManager()->GetSprite("Frame");
        ASSERT_NE(sprite, nullptr);
    }

    // A window of the sprite "Frame" at (kX, kY) with a 100 x 80 hit area, owned by the manager.
    CWindowEntity* Make(const std::string& spriteName = "Frame") {
        CWindowEntity* window = new CWindowEntity();
        window->SetSprite(spriteName);
        window->SetXY(kX, kY);
        window->SetHitSize(100, 80);
        game.Manager().AddEntity(window);
        return window;
    }

    // Presses at (x, y) over the window.
    void Grab(float x, float y) {
        MoveTo(x, y);
        Press();
    }

    hgeSprite* sprite = nullptr;
};

TEST_F(WindowEntityTest, StartsWithoutASpriteOrADrag) {
    CWindowEntity window;
    EXPECT_EQ(window.GetSprite(), "");
    EXPECT_FALSE(window.IsDragging());
    EXPECT_EQ(window.GetGrabOffsetX(), 0);
    EXPECT_EQ(window.GetGrabOffsetY(), 0);
}

TEST_F(WindowEntityTest, DrawsTheNamedSpriteAtItsScreenPlaceAngleAndScalesWhiteAtItsOpacity) {
    auto* parent = new TessikFramework::CEntity();
    game.Manager().AddEntity(parent);
    parent->SetAngle(0.25f);
    parent->SetOpacity(0.5f);
    CWindowEntity* window = Make();
    window->AttachTo(parent);
    window->SetAngle(0.25f);
    window->SetScale(2);
    Frames();
    const std::vector<DrawnQuad> quads = video.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tex, sprite->GetTexture());
    // Centred on the screen place; the angle is the parent's and the window's.
    const float cx = (quads[0].v[0].x + quads[0].v[2].x) / 2, cy = (quads[0].v[0].y + quads[0].v[2].y) / 2;
    EXPECT_NEAR(cx, window->GetScrX(), 1e-3);
    EXPECT_NEAR(cy, window->GetScrY(), 1e-3);
    hgeRect box;
    sprite->GetBoundingBoxEx(window->GetScrX(), window->GetScrY(), 0.5f, 2, 2, &box);
    float left = quads[0].v[0].x, right = left;
    for (const hgeVertex& v : quads[0].v) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        EXPECT_EQ(v.col, 0x7FFFFFFFu);
    }
    EXPECT_NEAR(left, box.x1, 1e-3);
    EXPECT_NEAR(right, box.x2, 1e-3);
    // The resource sprite keeps the colour it was drawn with.
    EXPECT_EQ(sprite->GetColor(), 0x7FFFFFFFu);
}

TEST_F(WindowEntityTest, WithoutASpriteItDrawsNothingButStillTakesTheMouse) {
    CWindowEntity* window = Make("");
    Grab(kX + 10, kY + 10);
    EXPECT_TRUE(video.Quads().empty());
    EXPECT_TRUE(window->IsHovered());
    EXPECT_TRUE(window->IsDragging());
    MoveTo(kX + 30, kY + 20);
    EXPECT_EQ(window->GetX(), kX + 20);
    EXPECT_EQ(WarningsWith("CWindowEntity"), 0u);
}

TEST_F(WindowEntityTest, ASpriteTheResourcesLackDrawsNothingAndIsLoggedOnce) {
    CWindowEntity* window = Make("Window04");
    Frames(3);
    EXPECT_TRUE(video.Quads().empty());
    EXPECT_EQ(WarningsWith("no sprite \"Window04\""), 1u);
    window->SetSprite("Frame");
    Frames();
    EXPECT_EQ(video.Quads().size(), 1u);
}

TEST_F(WindowEntityTest, ADragKeepsTheGrabOffsetAndTheReleaseEndsIt) {
    CWindowEntity* window = Make();
    Grab(kX + 20, kY - 10);
    EXPECT_TRUE(window->IsDragging());
    EXPECT_EQ(window->GetGrabOffsetX(), 20);
    EXPECT_EQ(window->GetGrabOffsetY(), -10);
    EXPECT_EQ(window->GetX(), kX);

    MoveTo(500, 400);
    EXPECT_EQ(window->GetX(), 480);
    EXPECT_EQ(window->GetY(), 410);
    // The hit area came along, centred on the new place.
    EXPECT_EQ(window->GetHitRect().x1, 430);
    EXPECT_EQ(window->GetHitRect().y1, 370);
    // Faster than the window is wide: the release still reaches it.
    MoveTo(900, 100);
    EXPECT_EQ(window->GetX(), 880);
    Release();
    EXPECT_FALSE(window->IsDragging());
    MoveTo(700, 300);
    EXPECT_EQ(window->GetX(), 880);
    EXPECT_EQ(window->GetY(), 110);

    // Pressed again elsewhere on it: a new offset.
    Grab(880 - 40, 110 + 30);
    EXPECT_EQ(window->GetGrabOffsetX(), -40);
    MoveTo(600, 300);
    EXPECT_EQ(window->GetX(), 640);
    EXPECT_EQ(window->GetY(), 270);
}

// The new place must lie strictly inside the screen: a frame whose place would touch or cross an
// edge leaves the window as it is, and it moves again once the mouse allows a place inside.
TEST_F(WindowEntityTest, ADragThatWouldLeaveTheScreenStopsAtTheEdge) {
    const struct {
        const char* edge;
        float grabX, grabY;  // offset of the press from the window's place
        struct {
            float mouseX, mouseY, windowX, windowY;
        } moves[4];
    } drags[] = {
        {"left", 40, 0, {{140, 200, 100, 200}, {40, 200, 100, 200}, {10, 200, 100, 200}, {41, 200, 1, 200}}},
        {"top", 0, 30, {{300, 60, 300, 30}, {300, 30, 300, 30}, {300, 2, 300, 30}, {300, 40, 300, 10}}},
        {"right", -40, 0, {{900, 200, 940, 200}, {984, 200, 940, 200}, {1020, 200, 940, 200}, {983, 200, 1023, 200}}},
        {"bottom", 0, -30, {{300, 700, 300, 730}, {300, 738, 300, 730}, {300, 767, 300, 730}, {300, 737, 300, 767}}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.edge);
        CWindowEntity* window = Make();
        Grab(kX + d.grabX, kY + d.grabY);
        ASSERT_TRUE(window->IsDragging());
        for (const auto& m : d.moves) {
            MoveTo(m.mouseX, m.mouseY);
            EXPECT_EQ(window->GetX(), m.windowX) << m.mouseX << ", " << m.mouseY;
            EXPECT_EQ(window->GetY(), m.windowY) << m.mouseX << ", " << m.mouseY;
        }
        Release();
        window->Destroy();
    }
}

// The engine's mouse position is whatever the platform reports; one that is no number or far
// off never moves the window (and converts nothing to an int).
TEST_F(WindowEntityTest, MousePositionsThatAreNoPlaceLeaveTheWindowWhereItIs) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    CWindowEntity* window = Make();
    Frames();
    const struct {
        float grabX, grabY, x, y;
    } cases[] = {
        {kX, kY, nan, nan}, {kX, kY, inf, kY}, {kX, kY, -inf, -inf}, {kX, kY, 1e30f, -1e30f},
        // The grab itself at no place: the offset is no number and every place fails.
        {nan, nan, 400, 300}, {inf, kY, 400, 300},
    };
    for (const auto& c : cases) {
        game.SetMousePosition(c.grabX, c.grabY);
        window->OnLeftButton(true);
        game.SetMousePosition(c.x, c.y);
        window->Update(0.01f);
        EXPECT_EQ(window->GetX(), kX) << c.x << ", " << c.y;
        EXPECT_EQ(window->GetY(), kY) << c.x << ", " << c.y;
        window->OnLeftButton(false);
    }
}

TEST_F(WindowEntityTest, TheSampleTutorialWindowIsInTheResourceScript) {
    game.LoadResources("data\\Resource\\main.res");
    Make("Window04");
    Frames();
    const std::vector<DrawnQuad> quads = video.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // 360 x 300, centred on the window's place.
    EXPECT_FLOAT_EQ(quads[0].v[0].x, kX - 180);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, kY - 150);
    EXPECT_FLOAT_EQ(quads[0].v[2].x, kX + 180);
    EXPECT_FLOAT_EQ(quads[0].v[2].y, kY + 150);
    EXPECT_EQ(WarningsWith("CWindowEntity"), 0u);
}

}  // namespace
