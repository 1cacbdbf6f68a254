/*
 * Tests how the resource manager hands out textures and fonts through counted handles. The null
 * engine counts live textures, which shows when something is loaded, shared or freed. A texture
 * lives as long as its handles, while a font stays in the manager after its last handle has gone.
 * Failures are checked in the HTML log too, which the fixture points at a page in the engine's
 * folder. The manager has to go before the engine, as its textures belong to it.
 */
#include "Framework/ResourceManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Framework/Engine/hgeFont.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/GameLog.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir(engine.Path("tex").c_str(), 0755);
        // Rows are added to an existing page.
        GetGameLog()->SetPath(engine.WriteFile("Log.html", ""));
        // Taken before the manager exists, so that the texture of its built-in font shows up as
        // one more.
        baseline = Textures();
        manager.reset(new CResourceManager());
    }
    void TearDown() override {
        manager.reset();
        // The game log is one object for the whole process and would otherwise keep the path of
        // this test's page.
        GetGameLog()->SetPath("");
    }

    size_t Textures() const { return engine.backend().TextureCount(); }
    std::string HtmlLog() const {
        std::ifstream in(engine.Path("Log.html"), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void WritePng(const std::string& name, int w, int h) {
        engine.WriteFile(name, TestSupport::EncodePng(w, h, TestSupport::SolidImage(w, h, 0xFF336699)));
    }

    TestSupport::NullEngine engine;
    size_t baseline = 0;
    std::unique_ptr<CResourceManager> manager;
};

TEST_F(ResourceManagerTest, RequestsShareOneHolderUntilTheLastHandleGoes) {
    WritePng("tex/t.png", 4, 4);
    // The name has no extension; the manager finds the .png by itself.
    const std::string name = engine.Path("tex/t");
    const size_t withSystemFont = Textures();
    EXPECT_EQ(baseline + 1, withSystemFont);

    CResourceManager::TexturePointer first = manager->GetTexture(name);
    CResourceManager::TexturePointer second = manager->GetTexture(name);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(first.GetHolder(), second.GetHolder());
    // Two handles, two counts: the manager's own entry does not count, or the texture could not go
    // with the last handle.
    EXPECT_EQ(2, first.GetHolder()->GetRefCount());
    EXPECT_EQ(withSystemFont + 1, Textures());  // loaded once
    HTEXTURE tex = HTEXTURE(first.Get());
    EXPECT_NE(0u, tex);
    {
        CResourceManager::TexturePointer copy = second;
        EXPECT_EQ(3, first.GetHolder()->GetRefCount());
        copy = first;  // the same holder: the count stays
        EXPECT_EQ(3, first.GetHolder()->GetRefCount());
    }
    EXPECT_EQ(2, first.GetHolder()->GetRefCount());

    first.Reset();
    EXPECT_TRUE(first.IsEmpty());
    // An empty handle answers 0 and can still be asked.
    EXPECT_EQ(0u, first.Get());
    EXPECT_EQ(withSystemFont + 1, Textures());
    second.Reset();
    EXPECT_EQ(withSystemFont, Textures());  // freed with the last handle
    // The entry goes together with the texture, so the next request loads the file again and gets
    // a new holder with a count of 1.
    EXPECT_FALSE(manager->HasTextureEntry(name));

    CResourceManager::TexturePointer third = manager->GetTexture(name);
    ASSERT_FALSE(third.IsEmpty());
    EXPECT_EQ(withSystemFont + 1, Textures());  // loaded again
    EXPECT_EQ(1, third.GetHolder()->GetRefCount());
}

// A file that cannot be decoded gives an empty handle, while a missing file raises an exception.
// Both are logged and both leave an entry under the name, and that entry must not stop a later
// request from loading the file once it is good.
TEST_F(ResourceManagerTest, FailedNameIsTriedAgainLater) {
    const std::string undecodable = engine.Path("tex/late");
    engine.WriteFile("tex/late.png", "not yet an image");
    CResourceManager::TexturePointer none = manager->GetTexture(undecodable);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(manager->HasTextureEntry(undecodable));
    EXPECT_NE(std::string::npos, HtmlLog().find("Texture not found :" + undecodable));

    const std::string absent = engine.Path("tex/absent");
    EXPECT_THROW(manager->GetTexture(absent), std::runtime_error);
    EXPECT_TRUE(manager->HasTextureEntry(absent));
    EXPECT_NE(std::string::npos, HtmlLog().find("Texture not found :" + absent));

    WritePng("tex/late.png", 2, 2);
    WritePng("tex/absent.png", 2, 2);
    EXPECT_FALSE(manager->GetTexture(undecodable).IsEmpty());
    EXPECT_FALSE(manager->GetTexture(absent).IsEmpty());
}

TEST_F(ResourceManagerTest, UnusableNamesAreLoggedAndRaised) {
    // An empty name, one without a folder, one that climbs out of the folder, one that is far too
    // long and one with backslashes all end in the same exception and a log row.
    const std::string names[] = {"", "nofolder", engine.Path("tex/../../../../etc/none"),
                                 engine.Path("tex/") + std::string(4000, 'q'), "..\\..\\x"};
    for (const std::string& name : names) {
        // Written with try and catch, not EXPECT_THROW, because the text of the exception is
        // checked as well.
        try {
            manager->GetTexture(name);
            ADD_FAILURE() << "no exception for " << name.substr(0, 60);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Specified wrong texture file name", e.what());
        }
        // The log holds the full name, even the one of more than 4000 characters; just the failure
        // output is cut to 60.
        EXPECT_NE(std::string::npos, HtmlLog().find("Texture not found :" + name)) << name.substr(0, 60);
    }
}

TEST_F(ResourceManagerTest, SystemFontIsBuiltInAndReadsNoFile) {
    // No file of that name exists anywhere: a font read from a file would have no glyphs.
    CResourceManager::FontPointer font = manager->GetFont("SystemFont");
    hgeFont* system = font.Get();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(system, manager->GetFont("SystemFont").Get());
    EXPECT_FALSE(engine.LogContains("SystemFont"));
    EXPECT_FLOAT_EQ(32, system->GetHeight());
    ASSERT_NE(0u, system->GetTexture());
    EXPECT_EQ(512, engine.hge()->Texture_GetWidth(system->GetTexture(), true));
    EXPECT_EQ(512, engine.hge()->Texture_GetHeight(system->GetTexture(), true));
    for (int c = 0; c < 256; ++c) {
        hgeSprite* glyph = system->GetSprite((unsigned char)c);
        // Codes below 32 have no glyph. The other 224 must all fit on the 512 by 512 texture,
        // which has room for 16 rows of height 32.
        if (c < 32) {
            EXPECT_EQ(nullptr, glyph) << c;
            continue;
        }
        ASSERT_NE(nullptr, glyph) << c;
        float x, y, w, h;
        glyph->GetTextureRect(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(32, h) << c;
        // The offsets before and after a glyph are -1 each, so a width of at least 2 keeps the sum
        // of the three from falling below 0.
        EXPECT_GE(w, 2) << c;
        EXPECT_LE(x + w, 512) << c;
        EXPECT_LE(y + h, 512) << c;
        EXPECT_FLOAT_EQ(-1, system->GetPreWidth((unsigned char)c)) << c;
        EXPECT_FLOAT_EQ(-1, system->GetPostWidth((unsigned char)c)) << c;
    }
    EXPECT_GT(system->GetStringWidth("Hello"), 30);
}

TEST_F(ResourceManagerTest, FontsAreLoadedOnceAndKept) {
    WritePng("tex/glyphs.png", 64, 16);
    // The bitmap is named without a folder and is found beside the font file, in tex.
    std::string path = engine.WriteFile("tex/small.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,10,16,1,2\n");
    const size_t before = Textures();
    hgeFont* font = nullptr;
    {
        CResourceManager::FontPointer handle = manager->GetFont(path);
        font = handle.Get();
        ASSERT_NE(nullptr, font);
        EXPECT_NE(nullptr, font->GetSprite('A'));
        EXPECT_EQ(2, handle.GetHolder()->GetRefCount());  // the map keeps one
    }
    // The handle above is gone, so it is the manager's own count that has kept the font; the same
    // address shows that it was not built again.
    EXPECT_EQ(font, manager->GetFont(path).Get());  // still there, not read again
    EXPECT_EQ(before + 1, Textures());

    CResourceManager::FontPointer missing = manager->GetFont(engine.Path("tex/none.fnt"));
    // Unlike a texture, a missing font gives a usable object without glyphs, and this object is
    // kept and handed out again.
    ASSERT_NE(nullptr, missing.Get());
    EXPECT_EQ(nullptr, missing.Get()->GetSprite('A'));
    EXPECT_EQ(missing.Get(), manager->GetFont(engine.Path("tex/none.fnt")).Get());
}

TEST_F(ResourceManagerTest, HandleWithoutManagerDeletesItsHolder) {
    int deleted = 0;
    struct Counted : CValueHolder<int> {
        explicit Counted(int* deleted) : CValueHolder<int>(7), deleted(deleted) {}
        ~Counted() override { ++*deleted; }
        int* deleted;
    };
    {
        // With no manager to tell, the handle itself has to delete the holder when the last count
        // goes.
        CValueHolderPointer<int, CResourceManager> handle(nullptr, new Counted(&deleted), nullptr);
        EXPECT_EQ(7, handle.Get());
        CValueHolderPointer<int, CResourceManager> empty;
        EXPECT_EQ(0, empty.Get());
        // Both handles now share the holder. They end together with the block, and one deletion
        // shows that just the last of them deleted it.
        empty = handle;
        EXPECT_EQ(7, empty.Get());
    }
    EXPECT_EQ(1, deleted);
}

}  // namespace
