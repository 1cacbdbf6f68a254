/*
 * Checks how a texture name becomes a texture: ProbeTextureFile finds a file for a name without
 * extension, LoadTexture decodes it, and MergeAlphaTexture puts the red channel of a second image
 * into the alpha of the first. The tests take these steps singly and together. Images are
 * generated in memory, written into the null engine's folder, loaded, and read back by locking the
 * texture. Texels are 32-bit values with alpha in the top byte, then red, green and blue.
 */
#include "Framework/TextureLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/NullEngine.h"
#include "Support/TestImages.h"

using TestSupport::EncodeJpeg;
using TestSupport::EncodePng;
using TestSupport::EncodeTga;
using TestSupport::SolidImage;

namespace {

class TextureProbeTest : public ::testing::Test {
protected:
    // The result of mkdir is ignored, so asking for a folder that already exists is fine.
    std::string Dir(const std::string& name) {
        std::string path = engine.Path(name);
        ::mkdir(path.c_str(), 0755);
        return path;
    }

    // Every texel of a texture, rows packed at its surface width.
    std::vector<uint32_t> Texels(HTEXTURE tex, int* width = nullptr) {
        HGE* hge = engine.hge();
        int w = hge->Texture_GetWidth(tex), h = hge->Texture_GetHeight(tex);
        // Rows are as wide as the surface, which may be wider than the picture, so a caller that
        // indexes by row needs this width as its stride.
        if (width) *width = w;
        DWORD* p = hge->Texture_Lock(tex, true);
        std::vector<uint32_t> out;
        // A failed lock leaves the vector empty, which a caller can detect by its size.
        if (p) out.assign(p, p + size_t(w) * size_t(h));
        hge->Texture_Unlock(tex);
        return out;
    }

    // The argb values are packed w to a row and must number at least w * h. The surface may be
    // wider, so the target steps by pitch while the source steps by w.
    HTEXTURE MakeTexture(int w, int h, const std::vector<uint32_t>& argb) {
        HGE* hge = engine.hge();
        HTEXTURE tex = hge->Texture_Create(w, h);
        int pitch = hge->Texture_GetWidth(tex);
        DWORD* p = hge->Texture_Lock(tex, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p[y * pitch + x] = argb[size_t(y) * w + x];
        hge->Texture_Unlock(tex);
        return tex;
    }

    TestSupport::NullEngine engine;
};

TEST_F(TextureProbeTest, LastExistingCandidateWins) {
    // Each row lists the files present and the extension that must win. With bmp, dib and jpeg all
    // there, jpeg is the last in probing order and is chosen. "rgb.jpg" counts as one extension,
    // while gif and alpha.jpg are not candidates at all.
    struct Case {
        std::vector<std::string> files;
        const char* chosen;  // null: no candidate
    } cases[] = {
        {{"png"}, "png"},
        {{"jpg"}, "jpg"},
        {{"jpg", "tga"}, "tga"},
        {{"png", "dds"}, "dds"},
        {{"png", "rgb.jpg"}, "rgb.jpg"},
        {{"bmp", "dib", "jpeg"}, "jpeg"},
        {{"gif", "alpha.jpg"}, nullptr},
        {{}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets its own folder, so files left by earlier cases cannot become candidates.
        std::string name = "case" + std::to_string(n++);
        std::string dir = Dir(name);
        for (const std::string& ext : c.files) engine.WriteFile(name + "/tex." + ext, "x");
        // These start values show that a failed probe leaves the path untouched.
        std::string path = "unchanged", ext = "unchanged";
        bool found = ProbeTextureFile("tex", dir, path, ext);
        EXPECT_EQ(c.chosen != nullptr, found) << dir;
        if (!c.chosen) {
            EXPECT_EQ("unchanged", path);
            continue;
        }
        EXPECT_EQ(c.chosen, ext);
        EXPECT_EQ(dir + "/tex." + c.chosen, path);
    }
}

TEST_F(TextureProbeTest, CandidatesMatchWithoutRegardToCase) {
    Dir("Mixed");
    engine.WriteFile("Mixed/Tex.PNG", "x");
    std::string path, ext;
    // The folder differs in case as well as the file. The extension comes back in the candidate's
    // own lower case, not as it is spelled on disk.
    EXPECT_TRUE(ProbeTextureFile("tex", engine.Path("mixed"), path, ext));
    EXPECT_EQ("png", ext);
}

TEST_F(TextureProbeTest, NameWithoutExtensionLoadsTheProbedFile) {
    Dir("img");
    engine.WriteFile("img/a.jpg", EncodeJpeg(8, 8, SolidImage(8, 8, 0xFF808080)));
    std::string description;
    HTEXTURE jpg = LoadTexture(engine.Path("img/a"), nullptr, &description);
    ASSERT_NE(0u, jpg);
    // Passing true asks for the width of the picture instead of the surface.
    EXPECT_EQ(8, engine.hge()->Texture_GetWidth(jpg, true));
    EXPECT_EQ(engine.Path("img/a.jpg"), description);

    // The JPEG is 8 wide and the TGA 16, so the width tells which was loaded. The JPEG is still
    // there; the TGA wins by probing order.
    engine.WriteFile("img/a.tga", EncodeTga(16, 4, SolidImage(16, 4, 0xFF00FF00)));
    HTEXTURE tga = LoadTexture(engine.Path("img/a"), nullptr, &description);
    ASSERT_NE(0u, tga);
    EXPECT_EQ(16, engine.hge()->Texture_GetWidth(tga, true));
    EXPECT_EQ(engine.Path("img/a.tga"), description);
}

// Writes a 32x32 colour JPEG for each test but only encodes the 16x16 alpha JPEG. The test decides
// whether that one reaches the disk, and under which name.
class RgbAlphaTest : public TextureProbeTest {
protected:
    void SetUp() override {
        Dir("rgb");
        engine.WriteFile("rgb/c.rgb.jpg", EncodeJpeg(32, 32, SolidImage(32, 32, kColour)));
        // Left half black, right half white: the 8x8 blocks are uniform, so JPEG keeps them.
        std::vector<uint32_t> alpha(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) alpha[y * 16 + x] = x < 8 ? 0xFF000000 : 0xFFFFFFFF;
        alphaJpeg = EncodeJpeg(16, 16, alpha);
    }

    // JPEG is lossy, so a channel may be off by up to 3.
    static void ExpectNear(int expected, int actual, const char* what, int x) {
        EXPECT_NEAR(expected, actual, 3) << what << " at column " << x;
    }

    void ExpectColourWithAlpha(HTEXTURE tex, bool merged) {
        int pitch = 0;
        std::vector<uint32_t> texels = Texels(tex, &pitch);
        // Guards the indexing below: row 31 must lie inside the vector.
        ASSERT_GE(texels.size(), size_t(pitch) * 32);
        for (int y : {0, 17, 31})
            for (int x = 0; x < 32; ++x) {
                uint32_t t = texels[size_t(y) * pitch + x];
                // The alpha image is half as wide as the colour image, so its black columns 0 to 7
                // cover columns 0 to 15 here. Column 15 takes alpha column 7 and gives 0; column
                // 16 takes column 8 and gives 255. Without a merge the image is opaque throughout.
                int expectedAlpha = !merged || x >= 16 ? 255 : 0;
                ExpectNear(expectedAlpha, int(t >> 24), "alpha", x);
                ExpectNear(0x40, int((t >> 16) & 0xFF), "red", x);
                ExpectNear(0x80, int((t >> 8) & 0xFF), "green", x);
                ExpectNear(0xC0, int(t & 0xFF), "blue", x);
            }
    }

    // The three colour channels differ, so a swap of red and blue would show.
    static constexpr uint32_t kColour = 0xFF4080C0;
    std::vector<unsigned char> alphaJpeg;
};

TEST_F(RgbAlphaTest, AlphaComesFromTheRedChannelScaledToTheColourImage) {
    engine.WriteFile("rgb/c.alpha.jpg", alphaJpeg);
    std::string description;
    HTEXTURE tex = LoadTexture(engine.Path("rgb/c"), nullptr, &description);
    ASSERT_NE(0u, tex);
    // The description names the colour file first and the alpha file in brackets.
    EXPECT_EQ(engine.Path("rgb/c.rgb.jpg") + " (" + engine.Path("rgb/c.alpha.jpg") + ")", description);
    ExpectColourWithAlpha(tex, true);
}

TEST_F(RgbAlphaTest, WithoutTheAlphaFileTheColourImageStaysAsLoaded) {
    std::string description;
    HTEXTURE tex = LoadTexture(engine.Path("rgb/c"), nullptr, &description);
    ASSERT_NE(0u, tex);
    EXPECT_EQ(engine.Path("rgb/c.rgb.jpg"), description);
    ExpectColourWithAlpha(tex, false);
}

TEST_F(RgbAlphaTest, FullNameEndingInRgbJpgIsAPlainJpeg) {
    engine.WriteFile("rgb/c.alpha.jpg", alphaJpeg);
    std::string description;
    // A name given in full is loaded as it stands, so the c.alpha.jpg beside it is not picked up.
    HTEXTURE tex = LoadTexture(engine.Path("rgb/c.rgb.jpg"), nullptr, &description);
    ASSERT_NE(0u, tex);
    EXPECT_EQ(engine.Path("rgb/c.rgb.jpg"), description);
    ExpectColourWithAlpha(tex, false);
}

TEST_F(RgbAlphaTest, NamedAlphaFileReplacesTheDefault) {
    engine.WriteFile("rgb/mask.jpg", alphaJpeg);
    std::string alpha = engine.Path("rgb/mask.jpg"), description;
    // No c.alpha.jpg exists in this test, so the expected alpha can come only from mask.jpg.
    HTEXTURE tex = LoadTexture(engine.Path("rgb/c"), &alpha, &description);
    ASSERT_NE(0u, tex);
    EXPECT_EQ(engine.Path("rgb/c.rgb.jpg") + " (" + alpha + ")", description);
    ExpectColourWithAlpha(tex, true);
}

TEST_F(TextureProbeTest, NameWithoutFolderLoadsOnlyAnExistingFile) {
    // The name has no folder, so the current directory is moved to the engine's folder for the
    // test. The checks before the way back are EXPECT, not ASSERT, so a failure still restores the
    // directory. The getcwd call allocates its buffer, which is freed at the end.
    char* old = ::getcwd(nullptr, 0);
    ASSERT_EQ(0, ::chdir(engine.Dir().c_str()));
    engine.WriteFile("plain.png", EncodePng(4, 4, SolidImage(4, 4, 0xFFFFFFFF)));
    // The file plain.png exists, but a bare name without extension is not probed for.
    EXPECT_THROW(LoadTexture("plain"), std::runtime_error);
    HTEXTURE tex = 0;
    EXPECT_NO_THROW(tex = LoadTexture("plain.png"));
    EXPECT_NE(0u, tex);
    EXPECT_EQ(0, ::chdir(old));
    std::free(old);
}

TEST_F(TextureProbeTest, UnusableNamesThrowAndUndecodableFilesGiveZero) {
    Dir("bad");
    engine.WriteFile("bad/broken.png", "not an image");
    try {
        // A name that leads to no file throws, while a file that is found but cannot be decoded
        // gives the handle 0, whether it was probed for or named in full.
        LoadTexture(engine.Path("bad/none"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Specified wrong texture file name", e.what());
    }
    EXPECT_THROW(LoadTexture(""), std::runtime_error);
    // A 4000-character file name is longer than common file systems allow and must end in the same
    // kind of exception.
    EXPECT_THROW(LoadTexture(engine.Path("bad/") + std::string(4000, 'n')), std::runtime_error);
    EXPECT_THROW(LoadTexture(engine.Path("bad/../bad/../none")), std::runtime_error);
    EXPECT_EQ(0u, LoadTexture(engine.Path("bad/broken")));
    EXPECT_EQ(0u, LoadTexture(engine.Path("bad/broken.png")));
}

TEST_F(TextureProbeTest, MergeTakesTheRedChannelOfTheNearestAlphaTexel) {
    HTEXTURE colour = MakeTexture(4, 2, SolidImage(4, 2, 0xFF112233));
    // Only the red bytes, 0x0A and 0xC8, may reach the result. The alpha bytes are set to FF and
    // 00 so that copying the wrong channel shows. Two texels spread over four columns give 0A 0A
    // C8 C8, in both rows.
    HTEXTURE alpha = MakeTexture(2, 1, {0xFF0A5566, 0x00C85566});
    MergeAlphaTexture(colour, alpha);
    int pitch = 0;
    std::vector<uint32_t> t = Texels(colour, &pitch);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(0x0A112233u, t[y * pitch + 0]);
        EXPECT_EQ(0x0A112233u, t[y * pitch + 1]);
        EXPECT_EQ(0xC8112233u, t[y * pitch + 2]);
        EXPECT_EQ(0xC8112233u, t[y * pitch + 3]);
    }
}

TEST_F(TextureProbeTest, MergeNeverReadsPastTheAlphaImage) {
    // Summing 1/8194 in single precision reaches 1.0 at the last texel of a row or column.
    const int n = 8194;
    // One wide and one tall image, so that the column and the row computation are each driven to
    // their last index.
    struct Shape {
        int w, h, aw, ah;
    } shapes[] = {{n, 1, 2, 1}, {1, n, 1, 2}};
    for (const Shape& s : shapes) {
        HTEXTURE colour = MakeTexture(s.w, s.h, SolidImage(s.w, s.h, 0xFF000000));
        HTEXTURE alpha = MakeTexture(s.aw, s.ah, {0xFF100000, 0xFFF00000});
        // The surface must not be rounded up, or the last element read below would not be the last
        // texel of the picture.
        ASSERT_EQ(s.w, engine.hge()->Texture_GetWidth(colour));
        ASSERT_EQ(s.h, engine.hge()->Texture_GetHeight(colour));
        MergeAlphaTexture(colour, alpha);
        std::vector<uint32_t> t = Texels(colour);
        ASSERT_EQ(size_t(n), t.size());
        EXPECT_EQ(0x10u, t.front() >> 24);
        // The last of the 8194 texels must still take alpha texel 1. A position rounded up to 1.0
        // would give index 2, one past the end.
        EXPECT_EQ(0xF0u, t.back() >> 24);
        engine.hge()->Texture_Free(colour);
        engine.hge()->Texture_Free(alpha);
    }
}

}  // namespace
