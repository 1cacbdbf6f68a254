/*
 * Writes small resource scripts to disk, has the manager parse them, and checks the parsed
 * descriptions, the loaded objects and the log. The fixture holds a null engine, one image and the
 * current manager; Script replaces that manager, so references and pointers taken from the earlier
 * one end there. Parsing loads nothing: resources come in by group through Precache or singly on
 * the first Get call, and Purge drops them again. Failures are expected to be logged once and then
 * remembered, so many tests count log messages rather than just look for them.
 */
#include "Framework/Engine/hgeResourceManager.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/Engine/hgeStringTable.h"
#include "Support/NullEngine.h"

namespace {

using Kind = hgeResourceManager;

// Counts matches that may overlap, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A small opaque PNG of the given size.
std::vector<unsigned char> Png(int width, int height) {
    // Four bytes a pixel, all 0xFF, give opaque white; a 2 by 2 image takes 16 bytes. The cast
    // comes first so that the product is worked out in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0xFF);
    std::vector<unsigned char> png;
    // The encoder hands over its output through a callback, with the row stride given in bytes as
    // width * 4.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // A lambda passed as a C function pointer can't capture anything, so the output vector
            // travels through the context pointer.
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            // Appending keeps the result right even if the data arrives in several pieces.
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

}  // namespace

// Every test gets a new fixture, and with it an empty manager pointer that Script or the test
// itself has to fill before Find or a Get call is used.
class hgeResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Checks the encoder first: a fatal failure in SetUp skips the test body, so a broken
        // helper doesn't show up as dozens of odd loading errors.
        ASSERT_FALSE(Png(2, 2).empty());
        // The path that WriteFile returns is kept, since the scripts name the image by it. At 64
        // by 32 the image has room for a row of four 16 pixel frames.
        image = engine.WriteFile("Images/Tiles.png", Png(64, 32));
    }

    // A manager for a script of these lines, written as Res/main.res.
    hgeResourceManager& Script(const std::string& text) {
        // The old manager is destroyed before the new one is built. With the second reset alone,
        // the new manager would be constructed while the old one still held its resources.
        manager.reset();
        manager.reset(new hgeResourceManager(engine.WriteFile("Res/main.res", text).c_str()));
        return *manager;
    }
    // Gives the parsed description, or null if that kind has no such name, so a script can be
    // checked without asking for the loaded resource. Script must have run first.
    const hgeResourceManager::Description* Find(hgeResourceManager::ResourceKind kind, const char* name) {
        return manager->FindDescription(kind, name);
    }
    // The log keeps growing through a test, so a test that runs several scripts must compare with
    // a count taken before.
    size_t Logged(const std::string& part) const { return Count(engine.LogText(), part); }

    // Must stay declared above manager: members are destroyed in reverse order, so the manager can
    // still free its textures through a living engine.
    TestSupport::NullEngine engine;
    std::unique_ptr<hgeResourceManager> manager;
    std::string image;
};

TEST_F(hgeResourceManagerTest, ParsesEveryParameter) {
    // The script varies its notation on purpose of coverage: commands and parameters in different
    // case, quoted and bare names, blocks over several lines and on one line, and comments on
    // their own line and after a value.
    Script("; the whole language\n"
           "Texture Tiles\n"
           "{\n"
           "  filename = \"" + image + "\"\n"
           "  mipmap = true ; a comment after a value\n"
           "  resgroup = 2\n"
           "}\n"
           "sprite \"Big Tile\" {\n"
           "  TEXTURE = Tiles\n"
           "  rect = 1, 2.5, 30,40\n"
           "  hotspot = -3,4\n"
           "  blendmode = COLORADD,ALPHAADD,ZWRITE\n"
           "  color = 80FF0000\n"
           "  z = 0.25\n"
           "  flip = true,false\n"
           "}\n"
           "Animation Walk { texture = Tiles rect = 0,0,16,16 frames = 4 fps = 12.5 mode = REVERSE,NOLOOP,PINGPONG }\n"
           "Font Small { filename = data\\Font\\small.fnt }\n"
           "Particle Smoke { filename = smoke.psi sprite = \"Big Tile\" }\n"
           "StringTable Texts { filename = text.txt }\n"
           "Resource Blob { filename = blob.bin resgroup = 3 }\n");

    const auto* tex = Find(Kind::RES_TEXTURE, "Tiles");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->filename, image);
    EXPECT_TRUE(tex->mipmap);
    EXPECT_EQ(tex->resgroup, 2);

    const auto* big = Find(Kind::RES_SPRITE, "Big Tile");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->texture, "Tiles");
    EXPECT_TRUE(big->hasRect);
    EXPECT_EQ(big->rect[0], 1.0f);
    // The space after the first comma in the script does not end the list, so the second number
    // still belongs to rect.
    EXPECT_EQ(big->rect[1], 2.5f);
    EXPECT_EQ(big->rect[2], 30.0f);
    EXPECT_EQ(big->rect[3], 40.0f);
    EXPECT_EQ(big->hotX, -3.0f);
    EXPECT_EQ(big->hotY, 4.0f);
    EXPECT_EQ(big->blend, BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE);
    EXPECT_EQ(big->color, 0x80FF0000u);
    EXPECT_EQ(big->z, 0.25f);
    EXPECT_TRUE(big->flipX);
    EXPECT_FALSE(big->flipY);
    // A block without resgroup belongs to group 0.
    EXPECT_EQ(big->resgroup, 0);

    const auto* walk = Find(Kind::RES_ANIMATION, "Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->frames, 4);
    EXPECT_EQ(walk->fps, 12.5f);
    EXPECT_EQ(walk->mode, HGEANIM_REV | HGEANIM_NOLOOP | HGEANIM_PINGPONG);
    // Walk names neither a blend mode nor a colour, so it shows the defaults: the standard blend
    // and opaque white.
    EXPECT_EQ(walk->blend, BLEND_DEFAULT);
    EXPECT_EQ(walk->color, 0xFFFFFFFFu);

    ASSERT_NE(Find(Kind::RES_FONT, "Small"), nullptr);
    // Backslashes in a bare value are kept as written and are not read as escapes; the doubling
    // here is C++ notation.
    EXPECT_EQ(Find(Kind::RES_FONT, "Small")->filename, "data\\Font\\small.fnt");
    ASSERT_NE(Find(Kind::RES_PARTICLE, "Smoke"), nullptr);
    EXPECT_EQ(Find(Kind::RES_PARTICLE, "Smoke")->sprite, "Big Tile");
    ASSERT_NE(Find(Kind::RES_STRINGTABLE, "Texts"), nullptr);
    ASSERT_NE(Find(Kind::RES_RESOURCE, "Blob"), nullptr);
    EXPECT_EQ(Find(Kind::RES_RESOURCE, "Blob")->resgroup, 3);
    // Messages about a script line carry this prefix, so a count of zero means that the parser
    // objected to nothing.
    EXPECT_EQ(Logged("Resource script " + engine.Path("Res/main.res") + ", line"), 0u) << engine.LogText();
}

TEST_F(hgeResourceManagerTest, ABaseLendsItsParametersToTheSameCommand) {
    // Two levels of inheritance: Derived changes the colour alone, and the last sprite changes the
    // blend mode alone.
    Script("Texture Tiles { filename = \"" + image + "\" }\n"
           "Sprite Base { texture = Tiles rect = 1,2,3,4 hotspot = 5,6 color = 11223344 resgroup = 7 }\n"
           "Sprite Derived : Base { color = FF000000 }\n"
           "Sprite \"Second Derived\" : Derived { blendmode = COLORADD }\n");
    const auto* derived = Find(Kind::RES_SPRITE, "Derived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->name, "Derived");
    EXPECT_EQ(derived->texture, "Tiles");
    EXPECT_EQ(derived->rect[3], 4.0f);
    EXPECT_EQ(derived->hotY, 6.0f);
    // The group is inherited too, so a derived resource loads and purges with its base's group
    // unless it names another.
    EXPECT_EQ(derived->resgroup, 7);
    EXPECT_EQ(derived->color, 0xFF000000u);
    // Derived works on its own copy of the values; overriding the colour there leaves the base as
    // it was.
    EXPECT_EQ(Find(Kind::RES_SPRITE, "Base")->color, 0x11223344u);
    const auto* second = Find(Kind::RES_SPRITE, "Second Derived");
    ASSERT_NE(second, nullptr);
    // The colour comes from the nearest base, Derived, and not from the 11223344 two levels up.
    EXPECT_EQ(second->color, 0xFF000000u);
    // COLORADD settles the colour part alone; the alpha and depth parts keep their defaults.
    EXPECT_EQ(second->blend, BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_NOZWRITE);
}

TEST_F(hgeResourceManagerTest, LoadsByGroupAndOnFirstUse) {
    // The table and the blob sit in group 2, which is never precached here, so the Get calls below
    // have to load them.
    engine.WriteFile("Res/text.txt", "[HGESTRINGTABLE]\nHELLO=\"Hello\"\n");
    engine.WriteFile("Res/blob.bin", "BLOB");
    hgeResourceManager& rm = Script(
        "Texture Tiles { filename = \"" + image + "\" resgroup = 1 }\n"
        "Sprite Tile { texture = Tiles rect = 16,0,16,16 hotspot = 8,8 color = 80FFFFFF z = 0.75 resgroup = 1 }\n"
        "Sprite Whole { texture = Tiles }\n"
        "Animation Walk { texture = Tiles rect = 0,0,16,16 frames = 4 fps = 8 mode = NOLOOP resgroup = 1 }\n"
        "StringTable Texts { filename = \"" + engine.Path("Res/text.txt") + "\" resgroup = 2 }\n"
        "Resource Blob { filename = \"" + engine.Path("Res/blob.bin") + "\" resgroup = 2 }\n");
    // Parsing the script has created no texture yet.
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
    ASSERT_TRUE(rm.Precache(1));
    // The sprite and the animation in group 1 share the texture Tiles, so three resources make one
    // texture.
    EXPECT_EQ(engine.backend().TextureCount(), 1u);

    HTEXTURE tex = rm.GetTexture("Tiles");
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(engine.hge()->Texture_GetWidth(tex, true), 64);

    hgeSprite* tile = rm.GetSprite("Tile");
    ASSERT_NE(tile, nullptr);
    // A second request returns the same object, so callers share one sprite and see each other's
    // changes to it.
    EXPECT_EQ(rm.GetSprite("Tile"), tile);
    EXPECT_EQ(tile->GetTexture(), tex);
    float x, y, w, h;
    tile->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 16.0f);
    EXPECT_EQ(w, 16.0f);
    tile->GetHotSpot(&x, &y);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(tile->GetColor(), 0x80FFFFFFu);
    EXPECT_EQ(tile->GetZ(), 0.75f);
    EXPECT_EQ(tile->GetBlendMode(), BLEND_DEFAULT);

    // Without a rectangle the sprite covers the whole image.
    hgeSprite* whole = rm.GetSprite("Whole");
    ASSERT_NE(whole, nullptr);
    whole->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(w, 64.0f);
    EXPECT_EQ(h, 32.0f);

    hgeAnimation* walk = rm.GetAnimation("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetFrames(), 4);
    // NOLOOP changes the looping alone; the direction stays forward.
    EXPECT_EQ(walk->GetMode(), HGEANIM_FWD | HGEANIM_NOLOOP);
    EXPECT_FLOAT_EQ(walk->GetSpeed(), 8.0f);

    hgeStringTable* texts = rm.GetStringTable("Texts");
    ASSERT_NE(texts, nullptr);
    EXPECT_STREQ(texts->GetString("HELLO"), "Hello");
    const char* blob = static_cast<const char*>(rm.GetResource("Blob"));
    ASSERT_NE(blob, nullptr);
    // The length is given because raw file contents need not end in a zero byte.
    EXPECT_EQ(std::string(blob, 4), "BLOB");
    // Group 0 stands for every group, as the purge test below also relies on.
    EXPECT_TRUE(rm.Precache(0));
}

TEST_F(hgeResourceManagerTest, NamesAreExactAndKeptApartByCommand) {
    // A texture and a sprite may share a name because each command has its own set of names. That
    // is also why the other kinds find nothing under Tiles.
    hgeResourceManager& rm = Script("Texture Tiles { filename = \"" + image + "\" }\n"
                                    "Sprite Tiles { texture = Tiles }\n");
    EXPECT_NE(rm.GetTexture("Tiles"), 0u);
    EXPECT_NE(rm.GetSprite("Tiles"), nullptr);
    // Resource names are case sensitive, unlike the commands, the parameters and the paths of
    // included scripts.
    EXPECT_EQ(rm.GetTexture("tiles"), 0u);
    EXPECT_EQ(rm.GetSprite("TILES"), nullptr);
    EXPECT_EQ(rm.GetAnimation("Tiles"), nullptr);
    EXPECT_EQ(rm.GetStringTable("Tiles"), nullptr);
    EXPECT_EQ(rm.GetResource("Tiles"), nullptr);
    // A null or an empty name is answered like an unknown one, with null or a zero handle.
    EXPECT_EQ(rm.GetSprite(nullptr), nullptr);
    EXPECT_EQ(rm.GetTexture(""), 0u);
}

TEST_F(hgeResourceManagerTest, PurgeFreesAGroupThatLoadsAgainOnUse) {
    // A second image in another group shows that purging one group leaves the other's texture
    // alone.
    engine.WriteFile("Images/Other.png", Png(8, 8));
    hgeResourceManager& rm = Script("Texture A { filename = \"" + image + "\" resgroup = 1 }\n"
                                    "Sprite SA { texture = A resgroup = 1 }\n"
                                    "Texture B { filename = \"" + engine.Path("Images/Other.png") +
                                    "\" resgroup = 2 }\n");
    // Group 0 loads groups 1 and 2 together, hence two textures.
    ASSERT_TRUE(rm.Precache(0));
    EXPECT_EQ(engine.backend().TextureCount(), 2u);
    // Drops texture A and the sprite that uses it, and leaves B of group 2.
    rm.Purge(1);
    EXPECT_EQ(engine.backend().TextureCount(), 1u);
    EXPECT_NE(rm.GetTexture("B"), 0u);
    ASSERT_NE(rm.GetSprite("SA"), nullptr);  // reloads its texture too
    EXPECT_EQ(engine.backend().TextureCount(), 2u);
    rm.Purge(0);
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
    // Destroying the manager after a full purge must cope with having nothing left to free.
    manager.reset();
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
}

TEST_F(hgeResourceManagerTest, DestructionFreesEverything) {
    hgeResourceManager& rm = Script("Texture A { filename = \"" + image + "\" }\nSprite S { texture = A }\n");
    // The script's texture is never asked for by name; loading the sprite brings it in.
    ASSERT_NE(rm.GetSprite("S"), nullptr);
    EXPECT_EQ(engine.backend().TextureCount(), 1u);
    manager.reset();
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
}

TEST_F(hgeResourceManagerTest, IncludeReadsAnotherScript) {
    // This script includes main.res, which is still being read at that point, so the circle has to
    // be noticed and logged instead of followed for ever.
    engine.WriteFile("Res/Sprites.res", "Sprite FromInclude { texture = Tiles }\nInclude \"" +
                                            engine.Path("Res/main.res") + "\"\n");
    // The first include is unquoted and spelt in another case than the file on disk, yet must be
    // found. The second names a file that doesn't exist, and the sprite after it shows that
    // reading goes on.
    hgeResourceManager& rm = Script("Texture Tiles { filename = \"" + image + "\" }\n"
                                    "Include " + engine.Path("res/sprites.RES") + "\n"
                                    "Include \"" + engine.Path("Res/Missing.res") + "\"\n"
                                    "Sprite After { texture = Tiles }\n");
    EXPECT_NE(rm.GetSprite("FromInclude"), nullptr);
    EXPECT_NE(rm.GetSprite("After"), nullptr);
    EXPECT_EQ(Logged("includes itself"), 1u);
    EXPECT_EQ(Logged("Missing.res can't be opened"), 1u);
}

// A file is known by what it is, not by how it is spelt: a script that includes itself under a
// dozen spellings is read once, and so is a file that two others include.
TEST_F(hgeResourceManagerTest, EachFileIsReadOnceWhateverItsSpelling) {
    // The file includes itself twelve times, as Res/./in.res, Res/././in.res and so on, so
    // comparing path strings would take each spelling for a new file.
    std::string self = "Texture Self { filename = \"" + image + "\" }\n";
    std::string dots;
    for (int i = 1; i <= 12; ++i) {
        dots += "./";
        self += "Include " + engine.Path("Res/" + dots + "in.res") + "\n";
    }
    engine.WriteFile("Res/in.res", self);
    engine.WriteFile("Res/common.res", "Sprite Common { texture = Self }\n"
                                       "Include " + engine.Path("Res/./common.res") + "\n");
    // The link's target is relative to the folder that holds the link, so it points at
    // Res/common.res.
    ASSERT_EQ(::symlink("common.res", engine.Path("Res/link.res").c_str()), 0);

    // Order matters for the counts: in.res and common.res are each read at their first mention,
    // the next three lines are further names of common.res, and the last line names the script
    // being read.
    hgeResourceManager& rm = Script("Include " + engine.Path("Res/in.res") + "\n"
                                    "Include " + engine.Path("Res/common.res") + "\n"
                                    "Include " + engine.Path("./res/COMMON.RES") + "\n"
                                    "Include " + engine.Path("Res/../Res/common.res") + "\n"
                                    "Include " + engine.Path("Res/link.res") + "\n"
                                    "Include " + engine.Path("Res/./main.res") + "\n");
    EXPECT_NE(rm.GetTexture("Self"), 0u);
    EXPECT_NE(rm.GetSprite("Common"), nullptr);
    // Reading a file twice would define Self or Common twice and leave this message.
    EXPECT_EQ(Logged("is already defined"), 0u);
    EXPECT_EQ(Logged("includes itself"), 14u);  // 12 spellings of in.res, one of common.res, one of main.res
    // A file that has been read to its end counts as included already; one that is still being
    // read counts as including itself.
    EXPECT_EQ(Logged("is included already"), 3u);
}

TEST_F(hgeResourceManagerTest, IncludesPerScriptAreCapped) {
    // Each of the 300 files defines one resource, so the names that exist afterwards show which
    // files were read.
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Res/part" + std::to_string(i) + ".res";
        engine.WriteFile(name, "Resource Part" + std::to_string(i) + " { filename = x.bin }\n");
        text += "Include " + engine.Path(name) + "\n";
    }
    Script(text + "Resource After { filename = x.bin }\n");
    // The limit is 256 includes, so Part0 to Part255 are read and Part256 is the first to be left
    // out.
    EXPECT_NE(Find(Kind::RES_RESOURCE, "Part255"), nullptr);
    EXPECT_EQ(Find(Kind::RES_RESOURCE, "Part256"), nullptr);
    EXPECT_EQ(Find(Kind::RES_RESOURCE, "Part299"), nullptr);
    EXPECT_NE(Find(Kind::RES_RESOURCE, "After"), nullptr);  // the script's own lines still count
    // The 44 includes beyond the limit share one message.
    EXPECT_EQ(Logged("more than 256 includes"), 1u);
}

TEST_F(hgeResourceManagerTest, AParticleSystemIsBuiltFromItsFileAndItsSprite) {
    // Starts from a file of zeros with the right size and fills in the few fields the test depends
    // on.
    std::vector<unsigned char> psi(hgeParticleSystem::kFileSize, 0);
    psi[4] = 42;  // particles per second
    // The fields are little-endian floats, so the sign and exponent of -1.0 (0xBF800000) land in
    // the last two bytes of the four, at offsets 10 and 11.
    psi[10] = 0x80;  // for ever (-1.0)
    psi[11] = 0xBF;
    psi[15] = psi[19] = 0x3F;  // each particle lives 0.5 s
    // The texture and the sprite are in group 1 and the system in group 2, so the two can be
    // purged apart. Copy has an empty block and takes everything from Smoke.
    hgeResourceManager& rm = Script("Texture Tiles { filename = \"" + image + "\" resgroup = 1 }\n"
                                    "Sprite Dot { texture = Tiles rect = 0,0,8,8 resgroup = 1 }\n"
                                    "Particle Smoke { filename = \"" + engine.WriteFile("Fx/Smoke.psi", psi) +
                                    "\" sprite = Dot resgroup = 2 }\n"
                                    "Particle Copy : Smoke { }\n");
    // Loading group 2 also has to load the sprite and the texture of group 1 that Smoke needs.
    ASSERT_TRUE(rm.Precache(2));
    hgeParticleSystem* smoke = rm.GetParticleSystem("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(rm.GetParticleSystem("Smoke"), smoke);
    EXPECT_EQ(smoke->info.nEmission, 42);
    // The system points at the manager's own sprite and not at a copy, so it must not outlive that
    // sprite.
    EXPECT_EQ(smoke->info.sprite, rm.GetSprite("Dot"));
    EXPECT_EQ(smoke->GetAge(), -2.0f);  // stopped until fired
    ASSERT_NE(rm.GetParticleSystem("Copy"), nullptr);
    EXPECT_NE(rm.GetParticleSystem("Copy"), smoke);  // each resource has its own
    EXPECT_EQ(rm.GetParticleSystem("smoke"), nullptr);
    EXPECT_EQ(rm.GetParticleSystem("Dot"), nullptr);
    EXPECT_EQ(rm.GetParticleSystem(nullptr), nullptr);
    EXPECT_FALSE(engine.LogContains("Resource manager")) << engine.LogText();
    EXPECT_FALSE(engine.LogContains("Particle system")) << engine.LogText();

    // A purged sprite takes the systems drawn with it along; they load again on use.
    rm.Purge(1);
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
    // The pointer in smoke went with the purge, so the system has to be fetched again.
    hgeParticleSystem* again = rm.GetParticleSystem("Smoke");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->info.sprite, rm.GetSprite("Dot"));
    EXPECT_EQ(engine.backend().TextureCount(), 1u);
    again->Fire();
    // 42 particles a second for 0.1 s make 4.2, of which 4 are whole; with a life of 0.5 s none
    // has died yet.
    again->Update(0.1f);
    ASSERT_EQ(again->GetParticlesAlive(), 4);
    // Earlier records are dropped so that the quads counted below come from this one scene, one
    // for each living particle.
    engine.ClearRecords();
    engine.DrawScene([&] { again->Render(); });
    EXPECT_EQ(engine.Quads().size(), 4u);
    // This time the system alone is purged and its sprite stays loaded; it must still be possible
    // to build it again.
    rm.Purge(2);
    ASSERT_NE(rm.GetParticleSystem("Smoke"), nullptr);
}

TEST_F(hgeResourceManagerTest, ParticleSystemsWithoutTheirFileOrSpriteAreLogged) {
    // Two ways for a file to fail: one path is never written, and the other file opens but holds
    // just twenty letters.
    const std::string missing = engine.Path("Fx/None.psi");
    const std::string damaged = engine.WriteFile("Fx/Short.psi", std::string(20, 'x'));
    // Each broken set-up has its own group, so that a Precache result below speaks for that one
    // alone.
    hgeResourceManager& rm = Script("Texture Tiles { filename = \"" + image + "\" }\n"
                                    "Texture Gone { filename = \"" + engine.Path("Images/None.png") + "\" }\n"
                                    "Sprite Dot { texture = Tiles }\n"
                                    "Sprite Broken { texture = Gone }\n"
                                    "Particle NoFile { filename = \"" + missing + "\" sprite = Dot resgroup = 1 }\n"
                                    "Particle Damaged { filename = \"" + damaged + "\" sprite = Dot resgroup = 1 }\n"
                                    "Particle NoName { sprite = Dot resgroup = 2 }\n"
                                    "Particle NoSprite { filename = \"" + missing + "\" resgroup = 3 }\n"
                                    "Particle Stranger { filename = \"" + missing + "\" sprite = Nobody resgroup = 4 }\n"
                                    "Particle Unloaded { filename = \"" + missing + "\" sprite = Broken resgroup = 5 }\n");
    // A file that cannot be read gives a system that never emits, as a font without glyphs.
    EXPECT_TRUE(rm.Precache(1));
    // Both systems exist and can be used like any other, but a full second after Fire they still
    // have no particles.
    for (const char* name : {"NoFile", "Damaged"}) {
        SCOPED_TRACE(name);
        hgeParticleSystem* system = rm.GetParticleSystem(name);
        ASSERT_NE(system, nullptr);
        system->Fire();
        system->Update(1.0f);
        EXPECT_EQ(system->GetParticlesAlive(), 0);
    }
    // The file was asked for by Precache and again by the Get call, yet one message results,
    // because the empty system is kept.
    EXPECT_EQ(Logged("None.psi: can't open the file"), 1u);
    EXPECT_EQ(Logged("Short.psi: not a particle system file"), 1u);

    // Without a file name or a usable sprite there is no system.
    const struct {
        const char* name;
        int group;
        const char* logged;
    } cases[] = {
        {"NoName", 2, "Particle 'NoName'"},
        {"NoSprite", 3, "the sprite '' of Particle 'NoSprite'"},
        {"Stranger", 4, "the sprite 'Nobody' of Particle 'Stranger'"},
        {"Unloaded", 5, "the sprite 'Broken' of Particle 'Unloaded'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Precache makes the first attempt and logs the reason; the two requests after it must
        // return null without another message.
        EXPECT_FALSE(rm.Precache(c.group));
        EXPECT_EQ(rm.GetParticleSystem(c.name), nullptr);
        EXPECT_EQ(rm.GetParticleSystem(c.name), nullptr);
        EXPECT_EQ(Logged(c.logged), 1u) << engine.LogText();  // not again on the next request
    }
    // Of the scripts' particle systems NoName alone lacks a file name; the others fail over their
    // sprite.
    EXPECT_EQ(Logged("has no file name"), 1u);
}

TEST_F(hgeResourceManagerTest, UnusedCommandsAreParsedAndLogged) {
    // These commands create nothing, but their blocks are still read, including parameters such as
    // amplify and zbuffer that the other commands here don't use.
    hgeResourceManager& rm = Script("Sound Click { filename = click.wav }\n"
                                    "Music Theme { filename = theme.mod amplify = 50 }\n"
                                    "Stream Song { filename = song.ogg }\n"
                                    "Target Screen { size = 256,256 zbuffer = false }\n"
                                    "Distortion Wave { texture = T rows = 8 cols = 8 }\n"
                                    "Texture Tiles { filename = \"" + image + "\" }\n");
    for (const char* line : {"Sound 'Click' is not used", "Music 'Theme' is not used", "Stream 'Song' is not used",
                             "Target 'Screen' is not used", "Distortion 'Wave' is not used"})
        EXPECT_EQ(Logged(line), 1u) << line;
    EXPECT_NE(rm.GetTexture("Tiles"), 0u);
    // Covers commands and parameters alike: being unused is reported differently from being
    // unknown.
    EXPECT_EQ(Logged("unknown"), 0u);
}

// Each fault is logged; what follows it is still read, and nothing stops the program.
TEST_F(hgeResourceManagerTest, BadScriptsAreLoggedAndSurvived) {
    // Most scripts below put the fault between these two lines. Sprite After can then be found
    // only if the parser got back in step behind the fault.
    const std::string tex = "Texture Tiles { filename = \"" + image + "\" }\n";
    const std::string after = "Sprite After { texture = Tiles }\n";
    // One faulty script, with a piece of the message it must cause exactly once and whether the
    // sprite After must exist afterwards.
    struct Case {
        const char* what;
        std::string script;
        const char* logged;
        bool afterIsRead;
    } cases[] = {
        {"unknown command with a block", tex + "Gizmo X { a = 1 }\n" + after, "unknown command 'Gizmo'", true},
        {"unknown command alone", tex + "Gizmo\n" + after, "unknown command 'Gizmo'", true},
        {"stray closing brace", tex + "}\n" + after, "unexpected '}'", true},
        {"block closed by the next command", tex + "Sprite Open { rect = 1,2,3,4\n" + after, "is not closed", true},
        {"block open at the end", tex + after + "Sprite Open { texture = Tiles\n", "is not closed", true},
        {"no brace", tex + "Sprite Lost texture = Tiles\n" + after, "no '{' after Sprite 'Lost'", true},
        {"no name", tex + "Sprite { z = 1 }\n" + after, "Sprite without a name", true},
        {"base that does not exist", tex + "Sprite D : Nobody { z = 1 }\n" + after,
         "the base 'Nobody' of Sprite 'D' does not exist", true},
        {"base of another command", tex + "Sprite D : Tiles { z = 1 }\n" + after,
         "the base 'Tiles' of Sprite 'D' does not exist", true},
        {"unknown parameter", tex + "Sprite D { texture = Tiles shine = 3 }\n" + after, "unknown parameter 'shine'",
         true},
        {"missing equals sign", tex + "Sprite D { texture Tiles }\n" + after, "no '=' after 'texture'", true},
        {"missing value", tex + "Sprite D { texture =\n}\n" + after, "no value for 'texture'", true},
        {"dangling comma", tex + "Sprite D { rect = 1,2,3, }\n" + after, "a value is missing after ','", true},
        {"bad rectangle", tex + "Sprite D { rect = 1,2,x,4 }\n" + after, "bad value '1,2,x,4' for 'rect'", true},
        {"short rectangle", tex + "Sprite D { rect = 1,2 }\n" + after, "bad value '1,2' for 'rect'", true},
        {"bad colour", tex + "Sprite D { color = FFGG0000 }\n" + after, "bad value 'FFGG0000'", true},
        {"bad blend mode", tex + "Sprite D { blendmode = SHINY }\n" + after, "bad value 'SHINY'", true},
        {"bad flip", tex + "Sprite D { flip = maybe,no }\n" + after, "bad value 'maybe,no'", true},
        {"no frames", tex + "Animation D { frames = 0 }\n" + after, "bad value '0' for 'frames'", true},
        {"negative speed", tex + "Animation D { fps = -5 }\n" + after, "bad value '-5' for 'fps'", true},
        {"bad mode", tex + "Animation D { mode = SIDEWAYS }\n" + after, "bad value 'SIDEWAYS'", true},
        {"huge group", tex + "Sprite D { resgroup = 99999999999 }\n" + after, "bad value '99999999999'", true},
        {"unclosed quote", tex + "Sprite \"Open name { z = 1 }\n" + after, "has no closing quote", true},
        {"duplicate name", tex + after + "Sprite After { z = 3 }\n", "is already defined at", true},
        {"include without a file", tex + "Include\n" + after, "Include without a file name", true},
    };
    const std::string prefix = "Resource script " + engine.Path("Res/main.res") + ", line ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by all cases, and some expect the same text, such as the two about an
        // unclosed block, so the new message is counted against the number before.
        const size_t before = Logged(c.logged);
        hgeResourceManager& rm = Script(c.script);
        EXPECT_EQ(Logged(c.logged), before + 1) << engine.LogText();
        EXPECT_EQ(rm.GetSprite("After") != nullptr, c.afterIsRead);
        // A bad value costs the parameter and not the resource: a sprite whose rect is refused
        // still loads, so the whole script can be precached.
        EXPECT_TRUE(rm.Precache(0));
    }
}

TEST_F(hgeResourceManagerTest, ABlockThatLostItsBraceKeepsWhatItRead) {
    // The command word on the second line ends the open block. Without that, After would be read
    // as a parameter of Open.
    Script("Sprite Open { rect = 1,2,3,4\nSprite After { z = 2 }\n");
    ASSERT_NE(Find(Kind::RES_SPRITE, "Open"), nullptr);
    // The rectangle read before the block broke off is kept.
    EXPECT_EQ(Find(Kind::RES_SPRITE, "Open")->rect[2], 3.0f);
    ASSERT_NE(Find(Kind::RES_SPRITE, "After"), nullptr);
    EXPECT_EQ(Find(Kind::RES_SPRITE, "After")->z, 2.0f);
}

TEST_F(hgeResourceManagerTest, MissingTexturesFailOnceAndQuietly) {
    // The groups keep the causes apart: 1 has a file that doesn't exist, 2 a texture name that was
    // never defined, 3 a texture without a file name, and 4 a sprite that needs no texture.
    hgeResourceManager& rm = Script("Texture Gone { filename = \"" + engine.Path("Images/None.png") +
                                    "\" resgroup = 1 }\n"
                                    "Texture NoFile { resgroup = 3 }\n"
                                    "Sprite S { texture = Gone resgroup = 1 }\n"
                                    "Sprite T { texture = Nowhere resgroup = 2 }\n"
                                    "Sprite Plain { rect = 0,0,10,10 resgroup = 4 }\n");
    EXPECT_FALSE(rm.Precache(1));
    EXPECT_FALSE(rm.Precache(2));
    EXPECT_FALSE(rm.Precache(3));
    EXPECT_TRUE(rm.Precache(4));
    // One failing resource is enough to make the result for group 0 false, although group 4 loads.
    EXPECT_FALSE(rm.Precache(0));
    EXPECT_EQ(rm.GetTexture("Gone"), 0u);
    EXPECT_EQ(rm.GetSprite("S"), nullptr);
    EXPECT_EQ(rm.GetSprite("T"), nullptr);
    // A sprite without a texture is a plain coloured rectangle.
    ASSERT_NE(rm.GetSprite("Plain"), nullptr);
    EXPECT_EQ(rm.GetSprite("Plain")->GetTexture(), 0u);
    // Asked every frame (as the cursor is), a failed resource is not tried and logged again.
    const size_t logged = Logged("Resource manager:");
    for (int i = 0; i < 10; ++i) {
        rm.GetSprite("S");
        rm.GetSprite("T");
    }
    EXPECT_EQ(Logged("Resource manager:"), logged);
    // T has been requested by two Precache calls and eleven Get calls by now, and still has a
    // single message.
    EXPECT_EQ(Logged("the texture 'Nowhere' of Sprite 'T'"), 1u);
}

TEST_F(hgeResourceManagerTest, AMissingScriptIsLoggedAndFailsThePrecache) {
    // Script would write the file, so the manager is built directly on a path that doesn't exist.
    manager.reset(new hgeResourceManager(engine.Path("Res/None.res").c_str()));
    EXPECT_TRUE(engine.LogContains("None.res can't be opened"));
    // There is no resource to fail here, so the false result has to come from the script that
    // could not be opened.
    EXPECT_FALSE(manager->Precache(1));
    EXPECT_EQ(manager->GetSprite("Cursor"), nullptr);

    // A manager without any script is no failure: it has nothing to load, and Precache succeeds.
    // The same goes for an empty script file below.
    manager.reset(new hgeResourceManager());
    EXPECT_TRUE(manager->Precache(1));
    Script("");
    EXPECT_TRUE(manager->Precache(1));
}

TEST_F(hgeResourceManagerTest, MegabyteLinesAreSurvived) {
    const std::string tex = "Texture Tiles { filename = \"" + image + "\" }\n";
    const std::string after = "Sprite After { texture = Tiles }\n";
    // 1 << 20 is 1,048,576 characters, used in turn as a comment, a name, a value, an unclosed
    // quote and an unknown command.
    const std::string mb(1 << 20, 'w');
    // The same length in commas, once as a line of its own and once as a list with empty items.
    const std::string commas(1 << 20, ',');
    const std::string lines[] = {
        "; " + mb + "\n",
        "Sprite " + mb + " { texture = Tiles }\n",
        "Sprite Long { texture = " + mb + " }\n",
        "Sprite \"" + mb + "\n",
        commas + "\n",
        "Sprite Commas { rect = 1" + commas + " }\n",
        mb + "\n",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 30));
        // The log carries on from one line to the next, so the growth is measured and not the
        // total size.
        const size_t logBefore = engine.LogText().size();
        hgeResourceManager& rm = Script(tex + line + after);
        EXPECT_NE(rm.GetSprite("After"), nullptr);
        // The result is ignored, since the sprite whose texture name is a megabyte long can't
        // load. The call is there to bring out the loading messages, which must be cut short too.
        rm.Precache(0);
        // Messages are cut and counted, so the log stays small.
        EXPECT_LT(engine.LogText().size() - logBefore, 64u * 1024u);
    }
}

TEST_F(hgeResourceManagerTest, SampleScriptHasTheCursorInGroupOne) {
    // Its paths are relative to the game's working folder, the repository root.
    char cwd[4096];
    // The working folder belongs to the whole process, so it is noted here for the chdir on the
    // last line.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(SKELLAN_SOURCE_DIR), 0);
    // The path has backslashes and must be found on a system that separates folders with forward
    // slashes.
    manager.reset(new hgeResourceManager("data\\Resource\\main.res"));
    EXPECT_TRUE(manager->Precache(1));
    hgeSprite* cursor = manager->GetSprite("Cursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_NE(cursor->GetTexture(), 0u);
    EXPECT_EQ(cursor->GetWidth(), 32.0f);
    float x, y;
    cursor->GetHotSpot(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // GetSprite would load the cursor from any group, so the group is checked on the description
    // itself.
    EXPECT_EQ(manager->FindDescription(Kind::RES_SPRITE, "Cursor")->resgroup, 1);

    // The stars of a highlighted scene object and the sample particle systems.
    hgeSprite* star = manager->GetSprite("StarParticle");
    ASSERT_NE(star, nullptr);
    EXPECT_NE(star->GetTexture(), 0u);
    EXPECT_EQ(star->GetWidth(), 32.0f);
    // The hint smoke and the found object's sparks, each with its own particle sprite.
    const std::pair<const char*, const char*> systems[] = {{"Smoke", "SmokeParticle"}, {"Tail", "ObjectPickParticle"}};
    for (const auto& [name, sprite] : systems) {
        SCOPED_TRACE(name);
        hgeParticleSystem* system = manager->GetParticleSystem(name);
        ASSERT_NE(system, nullptr);
        EXPECT_GT(system->info.nEmission, 0);
        ASSERT_NE(manager->GetSprite(sprite), nullptr);
        EXPECT_EQ(system->info.sprite, manager->GetSprite(sprite));
    }
    EXPECT_TRUE(manager->Precache(0));
    EXPECT_FALSE(engine.LogContains("Particle system")) << engine.LogText();
    EXPECT_FALSE(engine.LogContains("Resource script")) << engine.LogText();
    EXPECT_FALSE(engine.LogContains("Resource manager")) << engine.LogText();
    ASSERT_EQ(chdir(cwd), 0);
}
