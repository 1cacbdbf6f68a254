// The game manager's screen list and its texture cache, over image files made by the test and
// loaded through the engine on the Null backend.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

namespace {

// Screens are only ever compared and stored here, so any distinct addresses will do.
CScreenEx* Screen(int n) {
    static char slots[8];
    return reinterpret_cast<CScreenEx*>(&slots[n]);
}

TEST(GameManagerScreenTest, TheCurrentScreenFollowsAddsAndRemoves) {
    GameManager* manager = GameManager::GetInstance();
    EXPECT_EQ(manager, GameManager::GetInstance());
    EXPECT_EQ(manager->GetCurrentScreen(), nullptr);

    struct Step {
        bool add;
        int screen;
        int current;  // -1: none
        std::vector<int> screens;
    };
    const std::vector<Step> steps = {
        {true, 0, 0, {0}},
        {true, 1, 1, {0, 1}},
        {false, 1, 0, {0}},      // the second goes: the first is current again
        {true, 2, 2, {0, 2}},
        {false, 0, 2, {2}},      // removing one that is not current keeps the current one
        {false, 3, 2, {2}},      // not in the list: nothing changes
        {true, 2, 2, {2, 2}},    // a screen added twice is listed twice
        {false, 2, 2, {2}},      // its first entry goes; the last remaining is current
        {false, 2, -1, {}},      // the only screen: none is current
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = steps[i];
        if (s.add)
            manager->AddScreen(Screen(s.screen));
        else
            manager->RemoveScreen(Screen(s.screen));
        EXPECT_EQ(manager->GetCurrentScreen(), s.current < 0 ? nullptr : Screen(s.current));
        std::vector<CScreenEx*> expected;
        for (int n : s.screens) expected.push_back(Screen(n));
        EXPECT_EQ(manager->GetScreens(), expected);
    }
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.reset(new TestSupport::NullEngine());
        manager = GameManager::GetInstance();
        // The cache lives as long as the process: every test has names of its own.
        prefix = engine->Dir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
    }
    void TearDown() override { engine.reset(); }

    // An image file of the given size; the name is the test's own.
    std::string Image(const std::string& name, int width, int height) {
        const std::string path = prefix + name;
        const std::vector<uint32_t> pixels = TestSupport::SolidImage(width, height, 0xFF336699);
        const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
        std::vector<unsigned char> bytes =
            jpeg ? TestSupport::EncodeJpeg(width, height, pixels) : TestSupport::EncodePng(width, height, pixels);
        return engine->WriteFile(path.substr(engine->Dir().size() + 1), bytes);
    }

    int Width(HTEXTURE texture) { return engine->hge()->Texture_GetWidth(texture, true); }

    size_t FailedLoads() const {
        const std::string log = engine->LogText();
        size_t n = 0;
        for (size_t at = log.find("Can't load texture"); at != std::string::npos; at = log.find("Can't load texture", at + 1))
            ++n;
        return n;
    }

    std::unique_ptr<TestSupport::NullEngine> engine;
    GameManager* manager = nullptr;
    std::string prefix;
};

TEST_F(TextureCacheTest, NamesThatDifferOnlyInTheExtensionShareOneTexture) {
    Image("door.png", 16, 8);
    const HTEXTURE first = manager->GetTexture(prefix + "door.png");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Width(first), 16);
    const size_t loadsBefore = FailedLoads();
    EXPECT_EQ(manager->GetTexture(prefix + "door.jpg"), first);
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "door"), 2);
    EXPECT_EQ(FailedLoads(), loadsBefore);
}

TEST_F(TextureCacheTest, TheFirstCandidateFileThatLoadsWins) {
    // Only the JPEG exists: asking for the PNG name finds it (after the DDS is not there).
    Image("lamp.jpg", 12, 6);
    const HTEXTURE texture = manager->GetTexture(prefix + "lamp.png");
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(Width(texture), 12);
    // With both, the JPEG comes before the PNG.
    Image("vase.jpg", 10, 10);
    Image("vase.png", 20, 20);
    EXPECT_EQ(Width(manager->GetTexture(prefix + "vase.png")), 10);
}

TEST_F(TextureCacheTest, TheLastReleaseFreesTheTextureAndTheNextRequestLoadsItAgain) {
    Image("key.png", 4, 4);
    const std::string name = prefix + "key.png";
    const HTEXTURE texture = manager->GetTexture(name);
    ASSERT_NE(texture, 0u);
    manager->GetTexture(name);
    manager->GetTexture(name);
    manager->ReleaseTexture(texture);
    manager->ReleaseTexture(texture);
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "key"), 1);
    EXPECT_EQ(Width(texture), 4);
    manager->ReleaseTexture(texture);
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "key"), 0);
    EXPECT_EQ(Width(texture), 0) << "the engine still has the texture";
    // Given back once too often, or never known: nothing happens.
    manager->ReleaseTexture(texture);
    manager->ReleaseTexture(0xBADu);

    const HTEXTURE again = manager->GetTexture(name);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(Width(again), 4);
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "key"), 1);
}

TEST_F(TextureCacheTest, AMissingFileIsTriedOnceAndReleasingHandleZeroDoesNothing) {
    const size_t before = FailedLoads();
    EXPECT_EQ(manager->GetTexture(prefix + "ghost.png"), 0u);
    EXPECT_EQ(manager->GetTexture(prefix + "ghost.png"), 0u);
    // One attempt for each of .dds, .jpg and .png, none for the second request.
    EXPECT_EQ(FailedLoads() - before, 3u);
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "ghost"), 2);
    manager->ReleaseTexture(0);
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "ghost"), 2);
}

TEST_F(TextureCacheTest, AnimationsKeepTheTextureNameTheyWereMadeFrom) {
    Image("clock.png", 30, 20);
    const std::string name = prefix + "clock.png";
    std::unique_ptr<hgeAnimation> whole(CreateAnimationByPath(name));
    // The animation's own request is the second use.
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "clock"), 2);
    EXPECT_EQ(whole->GetWidth(), 30);
    EXPECT_EQ(whole->GetHeight(), 20);
    EXPECT_EQ(whole->GetFrames(), 1);
    EXPECT_EQ(GameManager::GetAnimationTextureName(whole.get()), name);

    std::unique_ptr<hgeAnimation> frames(CreateAnimation(prefix + "clock.jpg", 0, 0, 10, 10, 3, 12));
    EXPECT_EQ(manager->GetTextureUseCount(prefix + "clock"), 3);
    EXPECT_EQ(frames->GetFrames(), 3);
    EXPECT_EQ(GameManager::GetAnimationTextureName(frames.get()), prefix + "clock.jpg");

    // An animation made elsewhere has no name, also one that lives where a named one was.
    hgeAnimation* named = frames.release();
    named->~hgeAnimation();
    hgeAnimation* plain = new (static_cast<void*>(named)) hgeAnimation(0, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(GameManager::GetAnimationTextureName(plain), "");
    plain->~hgeAnimation();
    ::operator delete(static_cast<void*>(plain));
    EXPECT_EQ(GameManager::GetAnimationTextureName(nullptr), "");

    // A missing file still makes the animation, on no texture.
    std::unique_ptr<hgeAnimation> blank(CreateAnimationByPath(prefix + "none.png"));
    EXPECT_EQ(blank->GetTexture(), 0u);
    EXPECT_EQ(GameManager::GetAnimationTextureName(blank.get()), prefix + "none.png");
}

}  // namespace
