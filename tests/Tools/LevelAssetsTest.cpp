// The first level's generated pictures as the game reaches them through data/Resource/main.res:
// every named animation, sprite and texture loads at the size the level and panel scripts are
// laid out for, with its hot spot where they expect it, something to see in its cell, and
// holes where the picker must look through.
#include <gtest/gtest.h>

#include <string>

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Support/NullEngine.h"

namespace {

class LevelAssetsTest : public ::testing::Test {
protected:
    // The alpha of the sprite's texel at (x, y) from its top left corner.
    int Alpha(const hgeSprite& sprite, int x, int y) {
        float tx, ty, tw, th;
        sprite.GetTextureRect(&tx, &ty, &tw, &th);
        const HTEXTURE tex = sprite.GetTexture();
        const int width = hge.hge()->Texture_GetWidth(tex, true);
        DWORD* pixels = hge.hge()->Texture_Lock(tex, true);
        if (!pixels) return -1;
        const DWORD texel = pixels[(static_cast<int>(ty) + y) * width + static_cast<int>(tx) + x];
        hge.hge()->Texture_Unlock(tex);
        return static_cast<int>(texel >> 24);
    }

    // How many texels of the sprite are fully opaque.
    int Opaque(const hgeSprite& sprite) {
        int count = 0;
        for (int y = 0; y < static_cast<int>(sprite.GetHeight()); ++y)
            for (int x = 0; x < static_cast<int>(sprite.GetWidth()); ++x)
                if (Alpha(sprite, x, y) == 255) ++count;
        return count;
    }

    TestSupport::NullEngine hge;
    hgeResourceManager resources{"data\\Resource\\main.res"};
};

TEST_F(LevelAssetsTest, SceneObjectsAreCentredCellsWithSomethingToFind) {
    const char* const objects[] = {"Key",  "Coin",   "Cup",   "Book",  "Candle", "Apple",  "Bell",   "Feather",
                                   "Ring", "Bottle", "Clock", "Shell", "Hammer", "NailBox", "KeySilhouette"};
    for (const char* name : objects) {
        SCOPED_TRACE(name);
        hgeAnimation* animation = resources.GetAnimation(name);
        ASSERT_NE(animation, nullptr);
        ASSERT_NE(animation->GetTexture(), 0u);
        EXPECT_EQ(animation->GetFrames(), 1);
        EXPECT_EQ(animation->GetWidth(), 64);
        EXPECT_EQ(animation->GetHeight(), 64);
        float hx, hy;
        animation->GetHotSpot(&hx, &hy);
        EXPECT_EQ(hx, 32);
        EXPECT_EQ(hy, 32);
        EXPECT_GT(Opaque(*animation), 200);
        // Clear margins: no object bleeds into its neighbour's cell.
        EXPECT_EQ(Alpha(*animation, 0, 0), 0);
        EXPECT_EQ(Alpha(*animation, 63, 63), 0);
    }
    // Holes the picker sees through: the key's bow and the middle of the ring.
    EXPECT_EQ(Alpha(*resources.GetAnimation("Key"), 17, 32), 0);
    EXPECT_EQ(Alpha(*resources.GetAnimation("Key"), 8, 32), 255);
    EXPECT_EQ(Alpha(*resources.GetAnimation("Ring"), 32, 38), 0);
    EXPECT_EQ(Alpha(*resources.GetAnimation("Ring"), 32, 18), 255);
}

TEST_F(LevelAssetsTest, TheSceneAndThePanelFillTheScreenBetweenThem) {
    hgeAnimation* scene = resources.GetAnimation("Level1Background");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetWidth(), 896);
    EXPECT_EQ(scene->GetHeight(), 768);
    for (int y : {0, 383, 767})
        for (int x : {0, 447, 895}) EXPECT_EQ(Alpha(*scene, x, y), 255) << x << "," << y;

    hgeSprite* panel = resources.GetSprite("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetWidth(), 128);
    hgeAnimation* background = resources.GetAnimation("PanelBackground");
    ASSERT_NE(background, nullptr);
    // The column, and the task list's parchment reaching past it over the scene's edge.
    EXPECT_EQ(background->GetWidth(), 200);
    EXPECT_EQ(background->GetHeight(), 768);
    for (int y : {0, 383, 767}) EXPECT_EQ(Alpha(*background, 127, y), 255) << y;
    EXPECT_EQ(Alpha(*background, 160, 60), 0);
    EXPECT_EQ(Alpha(*background, 160, 700), 0);
    EXPECT_NE(resources.GetTexture("Marker"), 0u);
    // Nothing in the resource script was refused on the way.
    EXPECT_FALSE(hge.LogContains("Resource script")) << hge.LogText();
}

TEST_F(LevelAssetsTest, PanelPiecesAndButtons) {
    const struct {
        const char* name;
        float w, h, hx, hy;
    } pieces[] = {
        // Placed by its mouth end, so it burns from its right end towards the panel.
        {"CigarUp", 100, 16, 0, 8},
        {"smolder", 16, 16, 8, 8},
        {"ashes", 24, 12, 12, 6},
        {"CigarBoxUp", 120, 48, 60, 24},
    };
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.name);
        hgeAnimation* animation = resources.GetAnimation(p.name);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetWidth(), p.w);
        EXPECT_EQ(animation->GetHeight(), p.h);
        float hx, hy;
        animation->GetHotSpot(&hx, &hy);
        EXPECT_EQ(hx, p.hx);
        EXPECT_EQ(hy, p.hy);
        EXPECT_GT(Opaque(*animation), 0);
    }
    for (const char* button : {"Hint", "Pause"})
        for (const char* state : {"Up", "Over", "Down"}) {
            const std::string name = std::string(button) + state;
            SCOPED_TRACE(name);
            hgeSprite* sprite = resources.GetSprite(name.c_str());
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->GetWidth(), 96);
            EXPECT_EQ(sprite->GetHeight(), 32);
            EXPECT_EQ(Alpha(*sprite, 0, 0), 0);  // rounded corner
            EXPECT_EQ(Alpha(*sprite, 48, 16), 255);
        }
}

}  // namespace
