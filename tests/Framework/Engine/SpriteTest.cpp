// hgeSprite on the Null backend: the quads it hands the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeSprite.h"
#include "Support/NullEngine.h"

namespace {

using TestSupport::DrawnQuad;

class SpriteTest : public ::testing::Test {
protected:
    // A texture of 64 x 32 pixels.
    HTEXTURE Texture(int w = 64, int h = 32) {
        HTEXTURE tex = engine.hge()->Texture_Create(w, h);
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and
        // cannot be used in a function that returns one.
        EXPECT_NE(tex, 0u);
        return tex;
    }

    // Draws in a scene of its own and answers the one quad that reached the backend.
    DrawnQuad Drawn(const std::function<void()>& draw) {
        engine.ClearRecords();
        engine.DrawScene(draw);
        std::vector<DrawnQuad> quads = engine.Quads();
        EXPECT_EQ(quads.size(), 1u);
        // With nothing drawn, an empty quad lets the test carry on to its own failures instead of
        // indexing an empty vector.
        return quads.empty() ? DrawnQuad() : quads[0];
    }

    // Takes x, y pairs in vertex order: top left, top right, bottom right, bottom left. The array
    // reference lets callers pass a braced list, and more than eight numbers do not compile.
    static void ExpectCorners(const DrawnQuad& q, const float (&xy)[8], float tolerance = 1e-4f) {
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(q.v[i].x, xy[2 * i], tolerance) << "vertex " << i;
            EXPECT_NEAR(q.v[i].y, xy[2 * i + 1], tolerance) << "vertex " << i;
        }
    }

    // Needs four vertices behind v; texture coordinates follow the same corner order as the
    // positions.
    static void ExpectTexCoords(const hgeVertex* v, const float (&uv)[8]) {
        for (int i = 0; i < 4; i++) {
            EXPECT_FLOAT_EQ(v[i].tx, uv[2 * i]) << "vertex " << i;
            EXPECT_FLOAT_EQ(v[i].ty, uv[2 * i + 1]) << "vertex " << i;
        }
    }

    TestSupport::NullEngine engine;
};

TEST_F(SpriteTest, NewSpriteCoversItsRectangleInWhiteAtHalfDepth) {
    HTEXTURE tex = Texture();
    // On a 64 x 32 texture this rectangle runs from 16/64 = 0.25 to 48/64 = 0.75 across, and from
    // 8/32 = 0.25 to 24/32 = 0.75 down.
    hgeSprite s(tex, 16, 8, 32, 16);
    EXPECT_EQ(s.GetTexture(), tex);
    EXPECT_EQ(s.GetWidth(), 32);
    EXPECT_EQ(s.GetHeight(), 16);
    EXPECT_EQ(s.GetBlendMode(), BLEND_DEFAULT);
    float x, y, w, h;
    s.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    s.GetHotSpot(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(s.GetTexture2(), 0u);

    DrawnQuad q = Drawn([&] { s.Render(100, 50); });
    EXPECT_EQ(q.tex, tex);
    EXPECT_EQ(q.tex2, 0u);
    // With the hot spot at (0, 0) the position is the top-left corner: 100 + 32 = 132 and 50 + 16
    // = 66.
    ExpectCorners(q, {100, 50, 132, 50, 132, 66, 100, 66});
    ExpectTexCoords(q.v, {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f});
    for (const hgeVertex& v : q.v) {
        EXPECT_EQ(v.col, 0xFFFFFFFFu);
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.tx2, 0.0f);
    }
    // Alpha blend, colour multiply, no z-write: the sprite default.
    EXPECT_EQ(q.srcBlend, Video::BlendSrcAlpha);
    EXPECT_EQ(q.destBlend, Video::BlendInvSrcAlpha);
    EXPECT_EQ(q.stage0ColorOp, Video::OpModulate);
    // No second texture, no stage-1 transform.
    EXPECT_FALSE(engine.Batches().back().hasTransform1);
}

TEST_F(SpriteTest, WithoutTextureTheCoordinatesArePixels) {
    hgeSprite s(0, 0, 0, 1, 1);
    // The scales act as the size in pixels because the sprite is 1 x 1, so one sprite can fill a
    // screen of 1024 x 768.
    DrawnQuad q = Drawn([&] { s.RenderEx(0, 0, 0, 1024, 768); });
    EXPECT_EQ(q.tex, 0u);
    ExpectCorners(q, {0, 0, 1024, 0, 1024, 768, 0, 768});
    ExpectTexCoords(q.v, {0, 0, 1, 0, 1, 1, 0, 1});
}

TEST_F(SpriteTest, RenderPutsTheHotSpotAtThePosition) {
    hgeSprite s(Texture(), 0, 0, 20, 10);
    s.SetHotSpot(5, 4);
    DrawnQuad q = Drawn([&] { s.Render(100, 100); });
    // The corner is at 100 - 5 = 95 and 100 - 4 = 96; adding the size of 20 x 10 gives 115 and
    // 106.
    ExpectCorners(q, {95, 96, 115, 96, 115, 106, 95, 106});
}

TEST_F(SpriteTest, RenderExScalesAndTurnsAboutTheHotSpot) {
    hgeSprite s(Texture(), 0, 0, 20, 10);
    s.SetHotSpot(10, 5);

    // Vertical scale 0 means the horizontal one.
    DrawnQuad uniform = Drawn([&] { s.RenderEx(100, 100, 0, 2); });
    // The hot spot stays in place while the distances to it double: 100 - 10 * 2 = 80 and 100 - 5
    // * 2 = 90.
    ExpectCorners(uniform, {80, 90, 120, 90, 120, 110, 80, 110});

    DrawnQuad stretched = Drawn([&] { s.RenderEx(100, 100, 0, 2, 3); });
    // Only the vertical distance changes, to 5 * 3 = 15 on either side of 100.
    ExpectCorners(stretched, {80, 85, 120, 85, 120, 115, 80, 115});

    // A quarter turn (y down, so clockwise on screen): the top-left corner goes to the top right.
    const float quarter = 3.14159265f / 2;
    DrawnQuad turned = Drawn([&] { s.RenderEx(100, 100, quarter, 1); });
    // The top-left corner lies at (-10, -5) from the hot spot and turns to (5, -10), which is
    // (105, 90). The tolerance is wider because the angle is only close to a quarter turn, so its
    // cosine is not exactly 0.
    ExpectCorners(turned, {105, 90, 105, 110, 95, 110, 95, 90}, 1e-3f);
}

TEST_F(SpriteTest, RenderStretchAndRender4VPlaceTheCornersThemselves) {
    hgeSprite s(Texture(), 0, 0, 20, 10);
    s.SetHotSpot(10, 5);  // ignored by both
    // The arguments are two opposite corners, not a position and a size: x from 10 to 50, y from
    // 20 to 25.
    DrawnQuad stretch = Drawn([&] { s.RenderStretch(10, 20, 50, 25); });
    ExpectCorners(stretch, {10, 20, 50, 20, 50, 25, 10, 25});
    DrawnQuad free4 = Drawn([&] { s.Render4V(1, 2, 30, 4, 28, 40, 3, 38); });
    ExpectCorners(free4, {1, 2, 30, 4, 28, 40, 3, 38});
}

TEST_F(SpriteTest, FlipSwapsTextureCoordinatesAndMirrorsTheHotSpotOnRequest) {
    hgeSprite s(Texture(), 16, 8, 32, 16);
    s.SetHotSpot(4, 2);

    s.SetFlip(true, false);
    bool fx, fy;
    s.GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    float hx, hy;
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 4);  // hot spot left alone
    DrawnQuad q = Drawn([&] { s.Render(0, 0); });
    // Only the horizontal coordinates trade places; the corners of the quad stay where they were.
    ExpectTexCoords(q.v, {0.75f, 0.25f, 0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f});

    // The third argument asks for the hot spot to be mirrored as well, about the width and height
    // of the sprite.
    s.SetFlip(true, true, true);
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 28);  // 32 - 4
    EXPECT_EQ(hy, 14);  // 16 - 2
    q = Drawn([&] { s.Render(0, 0); });
    ExpectTexCoords(q.v, {0.75f, 0.75f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.25f});

    // Setting the same flips again changes nothing; clearing them restores everything.
    s.SetFlip(true, true, true);
    // If the call mirrored the current hot spot instead of the original one, 28 would have gone
    // back to 4 here.
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 28);
    // The hot spot was mirrored by the earlier call, so it has to be mirrored back even though
    // this call passes false: 32 - 28 = 4 and 16 - 14 = 2.
    s.SetFlip(false, false, false);
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 4);
    EXPECT_EQ(hy, 2);
    q = Drawn([&] { s.Render(0, 0); });
    ExpectTexCoords(q.v, {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f});
}

TEST_F(SpriteTest, TextureRectKeepsFlipsAndOptionallyTheSize) {
    hgeSprite s(Texture(), 0, 0, 32, 16);
    s.SetHotSpot(8, 0);
    s.SetFlip(true, false, true);  // hot spot 32 - 8 = 24
    // The hot spot must be unmirrored with the old width before it is mirrored with the new one:
    // 24 goes back to 8, then 16 - 8 = 8. Using 24 directly would give -8.
    s.SetTextureRect(32, 16, 16, 16);
    float hx, hy;
    s.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 8);  // mirrored about the new width: 16 - 8
    EXPECT_EQ(s.GetWidth(), 16);
    DrawnQuad q = Drawn([&] { s.Render(0, 0); });
    // The rectangle spans 32/64 = 0.5 to 48/64 = 0.75 across, in reverse because of the flip, and
    // 16/32 = 0.5 to 1 down.
    ExpectTexCoords(q.v, {0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.75f, 1.0f});

    // With false as the last argument only the source rectangle changes, so 8 x 8 texels are now
    // drawn over 16 x 16 pixels.
    s.SetTextureRect(0, 0, 8, 8, false);
    EXPECT_EQ(s.GetWidth(), 16);
    EXPECT_EQ(s.GetHeight(), 16);
    q = Drawn([&] { s.Render(100, 100); });
    EXPECT_FLOAT_EQ(q.v[1].x - q.v[0].x, 16);
    ExpectTexCoords(q.v, {0.125f, 0, 0, 0, 0, 0.25f, 0.125f, 0.25f});
}

TEST_F(SpriteTest, ColourAndDepthPerVertexOrForAll) {
    hgeSprite s(Texture(), 0, 0, 8, 8);
    // Without a vertex number the colour goes to all four corners, so it has to come before the
    // call for vertex 2, which it would otherwise overwrite.
    s.SetColor(0x80FF0000);
    s.SetColor(0xFF00FF00, 2);
    s.SetZ(0.25f);
    s.SetZ(0.75f, 3);
    // Out-of-range vertices are ignored rather than written past the quad.
    s.SetColor(0x12345678, 4);
    s.SetZ(0.1f, -2);
    // Without a vertex number the getter answers for vertex 0, which still has the common colour.
    EXPECT_EQ(s.GetColor(), 0x80FF0000u);
    EXPECT_EQ(s.GetColor(2), 0xFF00FF00u);
    EXPECT_EQ(s.GetZ(3), 0.75f);
    DrawnQuad q = Drawn([&] { s.Render(0, 0); });
    DWORD cols[4] = {0x80FF0000, 0x80FF0000, 0xFF00FF00, 0x80FF0000};
    float zs[4] = {0.25f, 0.25f, 0.25f, 0.75f};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(q.v[i].col, cols[i]);
        EXPECT_EQ(q.v[i].z, zs[i]);
    }
}

TEST_F(SpriteTest, BlendModeReachesTheEngine) {
    hgeSprite s(Texture(), 0, 0, 8, 8);
    s.SetBlendMode(BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE);
    EXPECT_EQ(s.GetBlendMode(), BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE);
    DrawnQuad q = Drawn([&] { s.Render(0, 0); });
    // The three flags show up in three separate places of the quad: the destination blend, the
    // colour operation and depth writing.
    EXPECT_EQ(q.destBlend, Video::BlendOne);
    EXPECT_EQ(q.stage0ColorOp, Video::OpAdd);
    EXPECT_TRUE(q.zWrite);
}

TEST_F(SpriteTest, SetTextureKeepsTheRectangleInPixels) {
    hgeSprite s(Texture(64, 32), 16, 8, 32, 16);
    HTEXTURE bigger = Texture(128, 64);
    s.SetTexture(bigger);
    EXPECT_EQ(s.GetTexture(), bigger);
    DrawnQuad q = Drawn([&] { s.Render(0, 0); });
    EXPECT_EQ(q.tex, bigger);
    // The same pixels are a smaller share of the bigger texture: 16/128 = 0.125 to 48/128 = 0.375,
    // and 8/64 to 24/64 down. Keeping the old fractions would show a different part of the image.
    ExpectTexCoords(q.v, {0.125f, 0.125f, 0.375f, 0.125f, 0.375f, 0.375f, 0.125f, 0.375f});
    // Dropping the texture leaves pixel coordinates.
    s.SetTexture(0);
    q = Drawn([&] { s.Render(0, 0); });
    ExpectTexCoords(q.v, {16, 8, 48, 8, 48, 24, 16, 24});
}

TEST_F(SpriteTest, BoundingBoxes) {
    hgeSprite s(Texture(), 0, 0, 20, 10);
    s.SetHotSpot(10, 5);
    hgeRect r;
    // Returns the pointer it was given, so the call can be used directly as an argument.
    EXPECT_EQ(s.GetBoundingBox(100, 50, &r), &r);
    EXPECT_EQ(r.x1, 90);
    EXPECT_EQ(r.y1, 45);
    EXPECT_EQ(r.x2, 110);
    EXPECT_EQ(r.y2, 55);

    s.GetBoundingBoxEx(100, 50, 0, 2, 0, &r);  // vertical scale 0: as RenderEx, the horizontal one
    EXPECT_EQ(r.x1, 80);
    EXPECT_EQ(r.y1, 40);
    EXPECT_EQ(r.x2, 120);
    EXPECT_EQ(r.y2, 60);

    s.GetBoundingBoxEx(100, 50, 3.14159265f / 2, 1, 1, &r);
    // The quarter turn swaps the half sizes: 10 by 5 becomes 5 by 10, giving 95 to 105 across and
    // 40 to 60 down.
    EXPECT_NEAR(r.x1, 95, 1e-3);
    EXPECT_NEAR(r.x2, 105, 1e-3);
    EXPECT_NEAR(r.y1, 40, 1e-3);
    EXPECT_NEAR(r.y2, 60, 1e-3);
}

TEST_F(SpriteTest, CopiesAreIndependentAndHoldTheirOwnEngineReference) {
    HTEXTURE tex = Texture();
    {
        // On the heap so that the original can be destroyed before the copy is used. The enclosing
        // braces end the copy's life too, before the engine is checked below.
        auto original = std::make_unique<hgeSprite>(tex, 0, 0, 8, 8);
        original->SetColor(0xFF112233);
        original->SetFlip(true, false);
        hgeSprite copy(*original);
        original.reset();
        copy.SetHotSpot(1, 1);
        EXPECT_EQ(copy.GetColor(), 0xFF112233u);
        bool fx, fy;
        copy.GetFlip(&fx, &fy);
        EXPECT_TRUE(fx);
        DrawnQuad q = Drawn([&] { copy.Render(10, 10); });
        // The copy's hot spot of (1, 1) moves the corner from 10 to 9.
        EXPECT_EQ(q.v[0].x, 9);
        EXPECT_EQ(q.v[0].tx, 0.125f);  // flipped: the right edge on the left
    }
    // Every sprite released exactly what it took: the fixture's reference still holds the engine.
    EXPECT_EQ(HGE_Impl::Instance(), engine.impl());
}

TEST_F(SpriteTest, SecondTextureCoordinatesSpanItsRectangle) {
    hgeSprite s(Texture(), 0, 0, 32, 16);
    HTEXTURE second = Texture(128, 64);
    // Set before the second texture on purpose, to show that SetTexture2 clears it. Code that
    // wants an offset has to set it afterwards.
    s.SetTexture2Offset(7, 7);
    s.SetTexture2(second, 32, 16, 64, 32);
    EXPECT_EQ(s.GetTexture2(), second);
    float ox, oy;
    s.GetTexture2Offset(&ox, &oy);
    EXPECT_EQ(ox, 0);  // reset by SetTexture2
    EXPECT_EQ(oy, 0);
    DrawnQuad q = Drawn([&] { s.Render(0, 0); });
    EXPECT_EQ(q.tex2, second);
    // Fractions of the second texture, 128 x 64: 32/128 = 0.25 to 96/128 = 0.75 and 16/64 = 0.25
    // to 48/64 = 0.75. The size of the first texture plays no part.
    float uv2[8] = {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f};
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(q.v[i].tx2, uv2[2 * i]);
        EXPECT_FLOAT_EQ(q.v[i].ty2, uv2[2 * i + 1]);
    }
    // Flips and texture rectangles move only the first texture.
    s.SetFlip(true, true);
    q = Drawn([&] { s.Render(0, 0); });
    EXPECT_FLOAT_EQ(q.v[0].tx2, 0.25f);
    EXPECT_FLOAT_EQ(q.v[0].ty2, 0.25f);
}

// The second texture's offset reaches the engine as the quad's offset, which the engine turns
// into the stage-1 translation (minus the offset, in units of the second texture).
class SpriteOffsetTest : public SpriteTest {
protected:
    void SetUp() override {
        sprite = std::make_unique<hgeSprite>(Texture(64, 32), 0, 0, 32, 16);
        sprite->SetTexture2(Texture(128, 64), 0, 0, 32, 16);
        // Has to follow SetTexture2, which resets the offset to zero.
        sprite->SetTexture2Offset(16, 8);
    }
    // Releases the sprite while the fixture's engine still exists.
    void TearDown() override { sprite.reset(); }

    void ExpectOffset(const std::function<void()>& draw, float offsetX, float offsetY) {
        // Called for its drawing; the quad is dropped, but the check that exactly one was drawn
        // still applies.
        Drawn(draw);
        const Video::NullBackend::Batch& b = engine.Batches().back();
        ASSERT_TRUE(b.hasTransform1);
        // Elements 12 and 13 are the x and y translation of the 4 x 4 matrix.
        EXPECT_NEAR(b.transform1[12], -offsetX, 1e-5);
        EXPECT_NEAR(b.transform1[13], -offsetY, 1e-5);
    }

    std::unique_ptr<hgeSprite> sprite;
};

TEST_F(SpriteOffsetTest, RenderAndRender4VUseTheOffsetOverTheSecondTextureSize) {
    // 16/128 and 8/64 are both 0.125. Dividing by the first texture's 64 x 32 would give 0.25
    // instead.
    ExpectOffset([&] { sprite->Render(0, 0); }, 16.0f / 128, 8.0f / 64);
    ExpectOffset([&] { sprite->Render4V(0, 0, 32, 0, 32, 16, 0, 16); }, 16.0f / 128, 8.0f / 64);
}

TEST_F(SpriteOffsetTest, RenderExTurnsTheOffsetWithTheSprite) {
    const float quarter = 3.14159265f / 2;
    // (0.125, 0.125) turned a quarter: (-0.125, 0.125).
    ExpectOffset([&] { sprite->RenderEx(50, 50, quarter); }, -0.125f, 0.125f);
    // Scale leaves the offset alone: at twice the size it is still 0.125 both ways.
    ExpectOffset([&] { sprite->RenderEx(50, 50, 0, 2); }, 0.125f, 0.125f);
}

// The factor is the sprite's size over the target's: 32/64 = 0.5 across and 16/32 = 0.5 down, so
// (16, 8) becomes (8, 4). In the second call left equals right and top equals bottom, so the same
// division would be by zero.
TEST_F(SpriteOffsetTest, RenderStretchScalesTheOffsetByTexelsPerPixel) {
    // 32 texels over 64 pixels: half the offset.
    ExpectOffset([&] { sprite->RenderStretch(0, 0, 64, 32); }, 8.0f / 128, 4.0f / 64);
    // A zero-size target gives no factor rather than an infinite offset.
    ExpectOffset([&] { sprite->RenderStretch(10, 10, 10, 10); }, 0, 0);
}

}  // namespace
