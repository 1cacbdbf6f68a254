// Image files whose headers promise more than they hold: refused with a log line before the
// decoder allocates or reads on the header's word, while honest files of every kind still load.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>

#include "Framework/Engine/ImageDecoder.h"
#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;
typedef std::vector<unsigned char> Bytes;

// stb_image_write may hand over a file in several calls, so every call adds to the end of the
// Bytes behind context instead of replacing them.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

// Takes two hex digits per byte, so "ffd8" gives FF D8. An odd digit at the end is dropped, and
// std::stoi throws when a pair does not start with a hex digit.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An 18-byte TGA header: image type, size, bits per pixel, and for type 1 and 9 a colour map.
Bytes TgaHeader(int type, int width, int height, int bits, int mapLength = 0, int mapBits = 0) {
    // Starting from zeros leaves the ID length and the origins at 0, so the colour map or the
    // pixels follow the header directly.
    Bytes h(18, 0);
    h[1] = mapLength ? 1 : 0;
    h[2] = uint8_t(type);
    h[5] = uint8_t(mapLength & 0xFF);
    h[6] = uint8_t(mapLength >> 8);
    h[7] = uint8_t(mapBits);
    // Sizes are stored low byte first: 16384 is 0x4000 and becomes 00 40. Two bytes hold at most
    // 65535.
    h[12] = uint8_t(width & 0xFF);
    h[13] = uint8_t(width >> 8);
    h[14] = uint8_t(height & 0xFF);
    h[15] = uint8_t(height >> 8);
    h[16] = uint8_t(bits);
    h[17] = 0x28;  // top row first, 8 alpha bits
    return h;
}

// Run-length TGA pixels: full runs of 128 grey-blue pixels, then one shorter run.
Bytes TgaRuns(size_t pixels) {
    Bytes out;
    for (size_t left = pixels; left > 0;) {
        const size_t run = left < 128 ? left : 128;
        // The high bit marks a run and the low seven bits hold its length less one, so 128 pixels
        // give 0xFF. 1000 pixels become seven full runs and one of 104, 40 bytes in all.
        out.push_back(uint8_t(0x80 | (run - 1)));
        for (unsigned char c : {0x30, 0x20, 0x10, 0xFF}) out.push_back(c);
        left -= run;
    }
    return out;
}

// Encodes an image whose bytes are all 0x80. A format not listed here gives an empty result.
Bytes StbImage(const std::string& format, int width, int height) {
    Bytes out, px(size_t(width) * height * 4, 0x80);
    if (format == "bmp") stbi_write_bmp_to_func(Append, &out, width, height, 4, px.data());
    if (format == "png") stbi_write_png_to_func(Append, &out, width, height, 4, px.data(), width * 4);
    if (format == "jpg") stbi_write_jpg_to_func(Append, &out, width, height, 4, px.data(), 90);
    if (format == "tga" || format == "rle.tga") {
        // This switch is a global of stb_image_write, so it is put back to 1 afterwards and one
        // call cannot change what a later one writes.
        stbi_write_tga_with_rle = format == "rle.tga" ? 1 : 0;
        stbi_write_tga_to_func(Append, &out, width, height, 4, px.data());
        stbi_write_tga_with_rle = 1;
    }
    return out;
}

// The same BMP stored top row first: its height field negated.
Bytes TopDown(Bytes bmp) {
    int32_t height = 0;
    // The height lies 22 bytes in, which is not a multiple of four, so it is copied with memcpy
    // rather than read through a pointer. The bytes must be there already; nothing checks the
    // length.
    std::memcpy(&height, &bmp[22], 4);
    height = -height;
    std::memcpy(&bmp[22], &height, 4);
    return bmp;
}

// A Huffman table segment with the given 16 counts; values holds the codes actually present.
Bytes Dht(const std::vector<int>& counts, size_t values, size_t declaredLength = 0) {
    // The length counts its own 2 bytes, the table id, the 16 counts and the values. A nonzero
    // declaredLength replaces it, so a segment can claim less than it needs: five codes need 24,
    // and the stub case declares 10.
    const size_t length = declaredLength ? declaredLength : 2 + 17 + values;
    Bytes d = {0xFF, 0xC4, uint8_t(length >> 8), uint8_t(length & 0xFF), 0x00};
    for (int c : counts) d.push_back(uint8_t(c));
    d.resize(d.size() + values, 0x01);
    return d;
}

struct ImageDecoderTest : ::testing::Test {
    // Must stay above hge, whose initializer asks this engine for its pointer.
    NullEngine engine;
    HGE* hge = engine.hge();
};

TEST_F(ImageDecoderTest, HeadersThatPromiseTooMuchAreRefused) {
    std::vector<int> tooMany(16, 0);
    // A count is one byte, so a total of 257 has to be spread over two code lengths: 255 + 2.
    tooMany[0] = 255;
    tooMany[1] = 2;  // 257 codes
    std::vector<int> five(16, 0);
    five[2] = 5;
    const Bytes soi = {0xFF, 0xD8}, eoi = {0xFF, 0xD9};

    // A real JPEG with a bad table after its scan, where the decoder still reads tables.
    Bytes jpeg = StbImage("jpg", 16, 16);
    ASSERT_GT(jpeg.size(), 2u);
    // Cuts off the two-byte end marker, so that the bad table can go between the scan and a new
    // end marker.
    Bytes badAfterScan(jpeg.begin(), jpeg.end() - 2);
    badAfterScan = badAfterScan + Dht(tooMany, 257) + eoi;

    Bytes bmp = StbImage("bmp", 64, 64);
    // Uncompressed, so it holds 18 + 8 * 8 * 4 = 274 bytes; the case that is one byte short keeps
    // 273.
    Bytes tga = StbImage("tga", 8, 8);
    ASSERT_GT(bmp.size(), 54u);
    ASSERT_GT(tga.size(), 18u);
    const std::string pnm = "P6\n64 64\n255\n";

    // The over-the-cap case carries all its runs, so only its size can get it refused. The
    // nopalette case has its 64 index bytes but not the 768 bytes of colour map its header
    // announces.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"huge.tga", Hex("000002000000000000000000004000402008"), "image size 16384 x 16384 is not allowed"},
        {"over-the-cap.tga", TgaHeader(10, 8192, 4096, 32) + TgaRuns(8192u * 4096u), "8192 x 4096 is not allowed"},
        {"headeronly.tga", TgaHeader(2, 64, 64, 32), "shorter than the pixels"},
        {"onebyteshort.tga", Bytes(tga.begin(), tga.begin() + 18 + 8 * 8 * 4 - 1), "shorter than the pixels"},
        {"norleruns.tga", TgaHeader(10, 1024, 1024, 32) + TgaRuns(1000), "shorter than the pixels"},
        {"nopalette.tga", TgaHeader(1, 8, 8, 8, 256, 24) + Bytes(64, 0), "shorter than the pixels"},
        {"headeronly.bmp", Bytes(bmp.begin(), bmp.begin() + 54), "shorter than the pixels"},
        {"headeronly-topdown.bmp", TopDown(Bytes(bmp.begin(), bmp.begin() + 54)), "shorter than the pixels"},
        {"headeronly.ppm", Bytes(pnm.begin(), pnm.end()), "shorter than the pixels"},
        {"dht-sum.jpg", Hex("ffd8ffc40101013eff"), "Huffman table"},
        {"dht-257.jpg", soi + Dht(tooMany, 257) + eoi, "has 257 codes"},
        {"dht-short.jpg", soi + Dht(five, 1) + eoi, "runs past its segment"},
        {"dht-stub.jpg", soi + Dht(five, 0, 10) + eoi, "runs past its segment"},
        {"dht-after-scan.jpg", badAfterScan, "has 257 codes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hge->Texture_Load(engine.WriteFile(c.name, c.bytes).c_str()), 0u) << c.name;
        // The message must name the file by its full path; the reason is looked for separately.
        EXPECT_TRUE(engine.LogContains("Can't load texture: " + engine.Path(c.name) + ": ")) << c.name;
        EXPECT_TRUE(engine.LogContains(c.reason)) << c.name;
    }
    EXPECT_EQ(engine.backend().TextureCount(), 0u);
}

TEST_F(ImageDecoderTest, HonestFilesStillLoad) {
    const std::string ppm = "P6\n3 2\n255\n";
    // Two map entries in blue, green, red order (red, then green), followed by four one-byte
    // indices: 18 + 6 + 4 bytes with nothing to spare, so a length check that is off by one would
    // refuse it.
    Bytes palette = TgaHeader(1, 2, 2, 8, 2, 24) + Bytes{0, 0, 255, 0, 255, 0} + Bytes{0, 1, 1, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        int width, height;
    } cases[] = {
        {"plain.tga", StbImage("tga", 3, 2), 3, 2},
        {"runs.tga", StbImage("rle.tga", 3, 2), 3, 2},
        {"paletted.tga", palette, 2, 2},
        {"widest.tga", TgaHeader(2, 16384, 1, 32) + Bytes(16384 * 4, 0x40), 16384, 1},
        {"at-the-cap.tga", TgaHeader(10, 4096, 4096, 32) + TgaRuns(4096u * 4096u), 4096, 4096},
        {"image.bmp", StbImage("bmp", 3, 2), 3, 2},
        {"topdown.bmp", TopDown(StbImage("bmp", 3, 2)), 3, 2},
        {"image.png", StbImage("png", 3, 2), 3, 2},
        {"image.jpg", StbImage("jpg", 16, 16), 16, 16},
        {"image.ppm", Bytes(ppm.begin(), ppm.end()) + Bytes(3 * 2 * 3, 0x7F), 3, 2},
    };
    for (const Case& c : cases) {
        HTEXTURE tex = hge->Texture_Load(engine.WriteFile(c.name, c.bytes).c_str());
        // A failed load ends the test here, and the log is printed because it holds the reason for
        // the refusal.
        ASSERT_NE(tex, 0u) << c.name << "\n" << engine.LogText();
        EXPECT_EQ(hge->Texture_GetWidth(tex), c.width) << c.name;
        EXPECT_EQ(hge->Texture_GetHeight(tex), c.height) << c.name;
        hge->Texture_Free(tex);
    }
}

TEST_F(ImageDecoderTest, TexturesAreCappedByPixelsAsWellAsBySide) {
    // Both sides are within 16384, but the product is 33,554,432 pixels, twice the 16,777,216 of
    // 4096 x 4096.
    EXPECT_EQ(hge->Texture_Create(8192, 4096), 0u);
    EXPECT_TRUE(engine.LogContains("Can't create texture 8192 x 4096"));
    HTEXTURE strip = hge->Texture_Create(16384, 1);
    EXPECT_NE(strip, 0u);
    hge->Texture_Free(strip);
    EXPECT_TRUE(ImageDecoder::SizeAllowed(4096, 4096));
    // One column more than the largest square: 16,781,312 pixels. The next line passes the side
    // limit by one while staying far below the pixel limit.
    EXPECT_FALSE(ImageDecoder::SizeAllowed(4097, 4096));
    EXPECT_FALSE(ImageDecoder::SizeAllowed(16385, 1));
    EXPECT_FALSE(ImageDecoder::SizeAllowed(0, 1));
}

}  // namespace
