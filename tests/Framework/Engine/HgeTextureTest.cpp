// Textures: each file format over fixtures written here, locks over the CPU copy, bad input.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstring>

#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;
typedef std::vector<unsigned char> Bytes;

void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

// A 3 x 2 RGBA image; texel (1, 0) is the one the tests look at.
Bytes Pixels() {
    Bytes px(3 * 2 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200;
        px[i + 1] = 100;
        px[i + 2] = 50;
        px[i + 3] = 255;
    }
    const unsigned char probe[4] = {10, 20, 30, 40};
    std::memcpy(&px[4], probe, 4);
    return px;
}

Bytes Png() {
    Bytes out, px = Pixels();
    stbi_write_png_to_func(Append, &out, 3, 2, 4, px.data(), 3 * 4);
    return out;
}

Bytes Encoded(const std::string& format) {
    Bytes out, px = Pixels();
    if (format == "png") stbi_write_png_to_func(Append, &out, 3, 2, 4, px.data(), 3 * 4);
    if (format == "bmp") stbi_write_bmp_to_func(Append, &out, 3, 2, 4, px.data());
    if (format == "tga") stbi_write_tga_to_func(Append, &out, 3, 2, 4, px.data());
    return out;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// "DDS " + header; pixel-format flags, fourCC, bit count and masks as given.
Bytes DdsHeader(uint32_t width, uint32_t height, uint32_t pfFlags, const char* fourCC, uint32_t bits = 0,
                uint32_t r = 0, uint32_t g = 0, uint32_t b = 0, uint32_t a = 0) {
    Bytes d(128, 0);
    std::memcpy(&d[0], "DDS ", 4);
    Put32(d, 4, 124);
    Put32(d, 8, 0x1007);
    Put32(d, 12, height);
    Put32(d, 16, width);
    Put32(d, 76, 32);
    Put32(d, 80, pfFlags);
    if (fourCC) std::memcpy(&d[84], fourCC, 4);
    Put32(d, 88, bits);
    Put32(d, 92, r);
    Put32(d, 96, g);
    Put32(d, 100, b);
    Put32(d, 104, a);
    return d;
}

struct HgeTexture : ::testing::Test {
    NullEngine engine;
    HGE* hge = engine.hge();

    HTEXTURE LoadFile(const std::string& name, const Bytes& bytes) {
        return hge->Texture_Load(engine.WriteFile(name, bytes).c_str());
    }
    uint32_t Texel(HTEXTURE tex, int x, int y) {
        DWORD* p = hge->Texture_Lock(tex, true);
        if (!p) return 0xDEADBEEF;
        uint32_t v = p[y * hge->Texture_GetWidth(tex) + x];
        hge->Texture_Unlock(tex);
        return v;
    }
};

TEST_F(HgeTexture, StbFormatsDecodeToArgb) {
    for (const char* format : {"png", "bmp", "tga"}) {
        HTEXTURE tex = LoadFile(std::string("image.") + format, Encoded(format));
        ASSERT_NE(tex, 0u) << format;
        EXPECT_EQ(hge->Texture_GetWidth(tex), 3) << format;
        EXPECT_EQ(hge->Texture_GetHeight(tex), 2) << format;
        EXPECT_EQ(hge->Texture_GetWidth(tex, true), 3) << format;
        EXPECT_EQ(hge->Texture_GetHeight(tex, true), 2) << format;
        const uint32_t probe = Texel(tex, 1, 0);
        if (std::string(format) == "bmp" && GETA(probe) == 0xFF) {
            // A BMP writer may drop alpha; the colour must still be right.
            EXPECT_EQ(probe & 0xFFFFFF, 0x0A141Eu) << format;
        } else {
            EXPECT_EQ(probe, 0x280A141Eu) << format;
        }
        EXPECT_EQ(Texel(tex, 0, 1), 0xFFC86432u) << format;
        // The backend got the same pixels.
        const auto* bt = engine.backend().FindTexture(tex);
        ASSERT_NE(bt, nullptr);
        EXPECT_EQ(bt->argb[0], 0xFFC86432u);
        hge->Texture_Free(tex);
        EXPECT_EQ(engine.backend().FindTexture(tex), nullptr);
    }
}

TEST_F(HgeTexture, JpegDecodes) {
    Bytes rgb(16 * 16 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 40;
        rgb[i + 1] = 160;
        rgb[i + 2] = 220;
    }
    Bytes out;
    stbi_write_jpg_to_func(Append, &out, 16, 16, 3, rgb.data(), 95);
    HTEXTURE tex = LoadFile("photo.jpg", out);
    ASSERT_NE(tex, 0u);
    const uint32_t t = Texel(tex, 5, 5);
    EXPECT_EQ(GETA(t), 255u);
    EXPECT_NEAR(int(GETR(t)), 40, 4);
    EXPECT_NEAR(int(GETG(t)), 160, 4);
    EXPECT_NEAR(int(GETB(t)), 220, 4);
}

TEST_F(HgeTexture, LoadsFromMemory) {
    Bytes png = Png();
    HTEXTURE tex = hge->Texture_Load(reinterpret_cast<const char*>(png.data()), DWORD(png.size()));
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Texel(tex, 1, 0), 0x280A141Eu);
}

TEST_F(HgeTexture, DdsBlockFormats) {
    struct Case {
        const char* fourCC;
        Bytes block;
        uint32_t texel0, texel15;
    } cases[] = {
        // DXT1, four colours: red and blue ends; pixel 0 index 0, pixel 15 index 1.
        {"DXT1", {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x40}, 0xFFFF0000u, 0xFF0000FFu},
        // DXT1, three colours (c0 <= c1): index 3 is transparent black.
        {"DXT1", {0x1F, 0x00, 0x00, 0xF8, 0x03, 0x00, 0x00, 0x00}, 0x00000000u, 0xFF0000FFu},
        // DXT3: explicit alpha 0x8 in pixel 0 and 0xF in pixel 15.
        {"DXT3",
         {0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00},
         0x88FF0000u, 0xFFFF0000u},
        // DXT5: alpha ends 255 and 0; pixel 0 index 1 (0), others index 0 (255).
        {"DXT5",
         {0xFF, 0x00, 0x01, 0, 0, 0, 0, 0, 0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0},
         0x0000FF00u, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        Bytes dds = DdsHeader(4, 4, 0x4, c.fourCC);
        dds.insert(dds.end(), c.block.begin(), c.block.end());
        HTEXTURE tex = LoadFile("block.dds", dds);
        ASSERT_NE(tex, 0u) << c.fourCC;
        EXPECT_EQ(Texel(tex, 0, 0), c.texel0) << c.fourCC;
        EXPECT_EQ(Texel(tex, 3, 3), c.texel15) << c.fourCC;
        hge->Texture_Free(tex);
    }
}

TEST_F(HgeTexture, DdsPartialBlocksAndUncompressed) {
    // 5 x 1 DXT1 needs two blocks; the second block's colour shows at x = 4.
    Bytes dds = DdsHeader(5, 1, 0x4, "DXT1");
    const unsigned char red[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, green[8] = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    dds.insert(dds.end(), red, red + 8);
    dds.insert(dds.end(), green, green + 8);
    HTEXTURE tex = LoadFile("wide.dds", dds);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(hge->Texture_GetWidth(tex), 5);
    EXPECT_EQ(Texel(tex, 3, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(tex, 4, 0), 0xFF00FF00u);

    // A8R8G8B8 with masks, 2 x 1.
    Bytes argb = DdsHeader(2, 1, 0x41, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    const unsigned char px[8] = {0x1E, 0x14, 0x0A, 0x28, 0xFF, 0xFF, 0xFF, 0x80};
    argb.insert(argb.end(), px, px + 8);
    tex = LoadFile("argb.dds", argb);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Texel(tex, 0, 0), 0x280A141Eu);
    EXPECT_EQ(Texel(tex, 1, 0), 0x80FFFFFFu);

    // R5G6B5 without alpha: opaque.
    Bytes rgb565 = DdsHeader(1, 1, 0x40, nullptr, 16, 0xF800, 0x7E0, 0x1F);
    rgb565.push_back(0x1F);
    rgb565.push_back(0x00);
    tex = LoadFile("565.dds", rgb565);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Texel(tex, 0, 0), 0xFF0000FFu);

    // 8-bit luminance.
    Bytes lum = DdsHeader(1, 1, 0x20000, nullptr, 8, 0xFF);
    lum.push_back(0x7F);
    tex = LoadFile("lum.dds", lum);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Texel(tex, 0, 0), 0xFF7F7F7Fu);
}

TEST_F(HgeTexture, LockReadsAndWriteLockUploadsOnUnlock) {
    HTEXTURE tex = hge->Texture_Create(4, 3);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Texel(tex, 3, 2), 0u);  // a new texture is transparent black
    DWORD* p = hge->Texture_Lock(tex, false, 1, 1, 2, 2);
    ASSERT_NE(p, nullptr);
    p[0] = 0xFF112233;      // (1, 1)
    p[4 + 1] = 0xFF445566;  // (2, 2): rows are packed at the texture width
    EXPECT_EQ(hge->Texture_Lock(tex), nullptr);  // already locked
    const auto* bt = engine.backend().FindTexture(tex);
    EXPECT_EQ(bt->uploads, 0);
    hge->Texture_Unlock(tex);
    EXPECT_EQ(bt->uploads, 1);
    EXPECT_EQ(bt->argb[1 * 4 + 1], 0xFF112233u);
    EXPECT_EQ(bt->argb[2 * 4 + 2], 0xFF445566u);
    EXPECT_EQ(Texel(tex, 2, 2), 0xFF445566u);
    EXPECT_EQ(bt->uploads, 1);  // read-only locks upload nothing

    EXPECT_EQ(hge->Texture_Lock(tex, true, 3, 0, 2, 1), nullptr);  // outside the texture
    EXPECT_EQ(hge->Texture_Lock(tex, true, -1, 0, 1, 1), nullptr);
}

TEST_F(HgeTexture, HandlesThatNameNothingAreHarmless) {
    hge->Texture_Free(0);
    hge->Texture_Free(12345);
    hge->Texture_Unlock(0);
    EXPECT_EQ(hge->Texture_GetWidth(0), 0);
    EXPECT_EQ(hge->Texture_GetHeight(999), 0);
    EXPECT_EQ(hge->Texture_Lock(0), nullptr);
    EXPECT_EQ(hge->Texture_Create(0, 5), 0u);
    EXPECT_EQ(hge->Texture_Create(-1, -1), 0u);
    EXPECT_EQ(hge->Texture_Create(100000, 1), 0u);
}

TEST_F(HgeTexture, FreeingTheBoundTextureDrawsWhatWasQueuedFirst) {
    HTEXTURE tex = hge->Texture_Create(2, 2);
    engine.DrawScene([&] {
        hgeQuad q;
        q.tex = tex;
        q.blend = 2;
        hge->Gfx_RenderQuad(&q);
        hge->Texture_Free(tex);
        HTEXTURE other = hge->Texture_Create(2, 2);
        q.tex = other;
        hge->Gfx_RenderQuad(&q);
    });
    const auto& b = engine.Batches();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].texture, tex);
    EXPECT_NE(b[1].texture, 0u);
}

// Bad input answers 0 with a line in the engine log, never a crash.
TEST_F(HgeTexture, BadFilesAnswerZeroWithALogLine) {
    Bytes png = Png();
    Bytes truncated(png.begin(), png.begin() + png.size() / 2);
    Bytes garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3};

    Bytes lyingDxt = DdsHeader(1024, 1024, 0x4, "DXT5");  // claims 1 MiB, holds 16 bytes
    lyingDxt.resize(lyingDxt.size() + 16, 0xAB);
    Bytes lyingRgb = DdsHeader(64, 64, 0x41, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    lyingRgb.resize(lyingRgb.size() + 100, 0);
    Bytes hugeDds = DdsHeader(0x7FFFFFFF, 0x7FFFFFFF, 0x4, "DXT1");
    Bytes zeroDds = DdsHeader(0, 4, 0x4, "DXT1");
    Bytes badSizeDds = DdsHeader(4, 4, 0x4, "DXT1");
    Put32(badSizeDds, 4, 999);
    badSizeDds.resize(badSizeDds.size() + 8);
    Bytes dx10 = DdsHeader(4, 4, 0x4, "DX10");
    dx10.resize(dx10.size() + 64);
    Bytes oddBits = DdsHeader(4, 4, 0x40, nullptr, 12, 0xF00, 0xF0, 0xF);
    oddBits.resize(oddBits.size() + 64);
    Bytes headerOnly(png.begin(), png.begin() + 8);
    Bytes wideHeader = png;  // IHDR width patched far beyond any device
    wideHeader[16] = 0x00;
    wideHeader[17] = 0x01;
    wideHeader[18] = 0x11;
    wideHeader[19] = 0x70;

    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated.png", truncated}, {"garbage.png", garbage},     {"empty.png", {}},
        {"lying.dds", lyingDxt},      {"lying2.dds", lyingRgb},     {"huge.dds", hugeDds},
        {"zero.dds", zeroDds},        {"badsize.dds", badSizeDds},  {"dx10.dds", dx10},
        {"oddbits.dds", oddBits},     {"sig.png", headerOnly},      {"wide.png", wideHeader},
        {"DDS", Bytes{'D', 'D', 'S', ' '}},
    };
    for (const Case& c : cases) {
        HTEXTURE tex = LoadFile(c.name, c.bytes);
        EXPECT_EQ(tex, 0u) << c.name;
        EXPECT_TRUE(engine.LogContains(std::string("Can't load texture: ") + engine.Path(c.name))) << c.name;
    }
    // Paths that cannot be read: a missing file and a folder.
    EXPECT_EQ(hge->Texture_Load(engine.Path("missing.png").c_str()), 0u);
    EXPECT_TRUE(engine.LogContains("Can't load texture: " + engine.Path("missing.png")));
    EXPECT_EQ(hge->Texture_Load(engine.Dir().c_str()), 0u);
    EXPECT_EQ(hge->Texture_Load(nullptr), 0u);
    // And a bad buffer in memory.
    EXPECT_EQ(hge->Texture_Load(reinterpret_cast<const char*>(garbage.data()), DWORD(garbage.size())), 0u);
    EXPECT_TRUE(engine.LogContains("Can't load texture: (memory)"));
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
}

}  // namespace
