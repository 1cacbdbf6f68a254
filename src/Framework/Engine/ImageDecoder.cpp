/*
 * Turns the bytes of an image file into ARGB pixels, one 32-bit value each with alpha in the top
 * byte. Decode is the general way in: DDS data is unpacked here, either as DXT blocks or as pixels
 * described by channel masks, and other formats go to stb_image. Before stb_image loads anything,
 * the Huffman tables of a JPEG, the claimed dimensions and the file's length are checked in that
 * order. Pixels, size and error text travel back through reference parameters, and a false return
 * comes with error set.
 */
#include "Framework/Engine/ImageDecoder.h"

#include <climits>
#include <cstring>

#include <stb/stb_image.h>

namespace {

// Assembles little-endian bytes one by one, so neither the alignment of p nor the host's byte
// order matters. The caller must have checked that four bytes are there.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The first character lands in the low byte, which matches what ReadU32 yields for the same four
// bytes in a file.
uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// DDS layout: "DDS " then a 124-byte header whose pixel format starts at offset 72.
const size_t kDdsHeader = 124;
const size_t kDdsData = 4 + kDdsHeader;
const uint32_t DDSD_PITCH = 0x8;
const uint32_t DDPF_ALPHAPIXELS = 0x1;
const uint32_t DDPF_ALPHA = 0x2;
const uint32_t DDPF_FOURCC = 0x4;
const uint32_t DDPF_RGB = 0x40;
const uint32_t DDPF_LUMINANCE = 0x20000;

// Channels hold 0 to 255. ColourBlock relies on the default alpha of 255 for its mixed palette
// entries.
struct Rgba {
    uint32_t r = 0, g = 0, b = 0, a = 255;
};

// The top bits are repeated in the low ones so that full intensity stays full: 31 becomes 248 | 7
// = 255, where a shift alone would stop at 248.
void Expand565(uint32_t c, Rgba& out) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out.r = (r << 3) | (r >> 2);
    out.g = (g << 2) | (g >> 4);
    out.b = (b << 3) | (b >> 2);
    out.a = 255;
}

// Nothing is masked, so a channel above 255 would spill into its neighbour.
uint32_t Pack(const Rgba& c) { return (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b; }

// The sixteen pixels of a DXT colour block; DXT1 has a three-colour mode with transparent black.
void ColourBlock(const unsigned char* block, bool dxt1, uint32_t out[16]) {
    // A block starts with two little-endian 565 colours, followed by 32 bits of palette indices.
    const uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    Rgba p[4];
    Expand565(c0, p[0]);
    Expand565(c1, p[1]);
    // In DXT1 the order of the two colours selects the mode: c0 > c1 gives four opaque colours,
    // otherwise the fourth is transparent. The other DXT kinds carry alpha separately and always
    // use four colours. Channel values 255 and 0 give 170 and 85 in between.
    if (!dxt1 || c0 > c1) {
        p[2].r = (2 * p[0].r + p[1].r) / 3;
        p[2].g = (2 * p[0].g + p[1].g) / 3;
        p[2].b = (2 * p[0].b + p[1].b) / 3;
        p[3].r = (p[0].r + 2 * p[1].r) / 3;
        p[3].g = (p[0].g + 2 * p[1].g) / 3;
        p[3].b = (p[0].b + 2 * p[1].b) / 3;
    } else {
        p[2].r = (p[0].r + p[1].r) / 2;
        p[2].g = (p[0].g + p[1].g) / 2;
        p[2].b = (p[0].b + p[1].b) / 2;
        p[3].r = p[3].g = p[3].b = 0;
        p[3].a = 0;
    }
    const uint32_t bits = ReadU32(block + 4);
    // Two bits per pixel, lowest first, row by row: pixel 5 uses bits 10 and 11.
    for (int i = 0; i < 16; ++i) out[i] = Pack(p[(bits >> (2 * i)) & 3]);
}

// Replaces the alpha that ColourBlock wrote, so it must run after it. Each byte holds two pixels,
// the even one in the low half; repeating the four bits turns 0xA into 0xAA and 0xF into 255.
void Dxt3Alpha(const unsigned char* block, uint32_t px[16]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t a = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
        a = a | (a << 4);
        px[i] = (px[i] & 0x00FFFFFF) | (a << 24);
    }
}

void Dxt5Alpha(const unsigned char* block, uint32_t px[16]) {
    uint32_t a[8];
    a[0] = block[0];
    a[1] = block[1];
    // The order of the end values selects the table: six steps between them, or four steps plus
    // exact 0 and 255. With 255 and 0, the first step is 6 * 255 / 7 = 218 and the last is 36.
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    // Sixteen 3-bit indices fill 48 bits, more than a 32-bit value holds, so the six bytes are
    // joined in 64 bits.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) px[i] = (px[i] & 0x00FFFFFF) | (a[(bits >> (3 * i)) & 7] << 24);
}

// One channel of a masked pixel, scaled to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    // A zero mask must leave here, since the loop below would never find a set bit.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    const uint32_t v = (pixel & mask) >> shift;
    if (max == 255) return v;
    // Adding max / 2 rounds to nearest. With mask 0x7E0 a value of 32 out of 63 gives (8160 + 31)
    // / 63 = 130. The 64-bit product keeps wide masks from overflowing.
    return uint32_t((uint64_t(v) * 255 + max / 2) / max);
}

uint32_t ReadU16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

// Accepts a run of 0xFF bytes before 0xD8, not just a single one.
bool IsJpeg(const unsigned char* data, size_t size) {
    size_t i = 0;
    while (i < size && data[i] == 0xFF) ++i;
    return i > 0 && i < size && data[i] == 0xD8;
}

// The decoder builds a 257-entry size table from each Huffman table's 16 code counts without
// checking their sum, so every table is checked here first: at most 256 codes, and the table
// within its segment. The walk follows the markers through the scans too, since progressive
// images define tables between them.
bool JpegTablesSound(const unsigned char* p, size_t n, std::string& error) {
    // Relies on IsJpeg having matched: the run of 0xFF then ends at the start marker inside the
    // data.
    size_t i = 0;
    while (i < n && p[i] == 0xFF) ++i;
    ++i;  // the start-of-image marker
    while (i < n) {
        if (p[i] != 0xFF) {  // scan data, or padding between segments
            ++i;
            continue;
        }
        while (i < n && p[i] == 0xFF) ++i;
        if (i >= n) break;
        const unsigned char marker = p[i++];
        // These markers have no length field. 0xFF 0x00 is an escaped data byte within a scan, and
        // the restart markers also stand between scan data, so the walk simply goes on.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || n - i < 2) break;
        const size_t length = (size_t(p[i]) << 8) | p[i + 1];
        if (length < 2) break;  // the decoder stops here too
        // The length counts its own two bytes but not the marker, so end is where the next segment
        // starts.
        const size_t end = i + length;
        if (marker == 0xC4) {
            if (end > n) {
                error = "a JPEG Huffman table runs past the end of the file";
                return false;
            }
            // One segment may hold several tables. Each takes an identifier byte, 16 counts and
            // one byte per code: counts that add up to 12 make a table of 29 bytes.
            for (size_t at = i + 2; at < end;) {
                if (end - at < 17) {
                    error = "a JPEG Huffman table runs past its segment";
                    return false;
                }
                size_t codes = 0;
                for (size_t k = 1; k <= 16; ++k) codes += p[at + k];
                if (codes > 256) {
                    error = "a JPEG Huffman table has " + std::to_string(codes) + " codes (at most 256)";
                    return false;
                }
                // The test for 17 bytes above keeps this subtraction from wrapping around.
                if (end - at - 17 < codes) {
                    error = "a JPEG Huffman table runs past its segment";
                    return false;
                }
                at += 17 + codes;
            }
        }
        // Other segments that reach the end of the data are not an error here; the decoder deals
        // with them.
        if (end >= n) break;
        i = end;
    }
    return true;
}

// The decoder allocates an image of the size its header claims before it reads a pixel, and
// fills what the file lacks: an uncompressed image must hold its pixels. A run-length TGA
// needs at least one packet (a count byte and a pixel) for every 128 pixels.
bool LongEnough(const unsigned char* p, size_t size, long long width, long long height) {
    // The caller has already run SizeAllowed, so both sides are positive and the product is
    // bounded. needed is a lower bound and stays 0 for formats without a rule below, which
    // therefore pass.
    const unsigned long long pixels = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    unsigned long long needed = 0;
    if (size >= 2 && p[0] == 'B' && p[1] == 'M') {
        // The header size is read from offset 14, which takes 18 bytes.
        if (size < 18) return false;
        const uint32_t header = ReadU32(p + 14);
        if (size < 14 + uint64_t(header)) return false;
        const bool core = header == 12;
        if (!core && header < 40) return true;  // a header the decoder refuses anyway
        if (!core && (ReadU32(p + 30) == 1 || ReadU32(p + 30) == 2)) return true;  // run-length: refused too
        const uint32_t bits = core ? ReadU16(p + 24) : ReadU16(p + 28);
        // Rows are rounded up to whole bytes without counting BMP's row padding. Three pixels of
        // 24 bits count as 9 bytes although the file stores 12, so a valid file is not refused.
        needed = 14 + uint64_t(header) + (static_cast<unsigned long long>(width) * bits + 7) / 8 * height;
    } else if (size >= 2 && p[0] == 'P' && (p[1] == '5' || p[1] == '6')) {
        const int channels = p[1] == '6' ? 3 : 1;
        const int bytes = stbi_is_16_bit_from_memory(p, int(size)) ? 2 : 1;
        // The text header is left out of the sum, which keeps the estimate on the low side.
        needed = pixels * channels * bytes;
    } else if (size >= 2 && p[1] <= 1) {
        // TGA has no signature; every other format stb reads has a second byte above 1.
        if (size < 18) return false;
        const unsigned long long bytesPerPixel = (p[16] + 7) / 8;
        const unsigned long long palette = p[1] == 1 ? ReadU16(p + 5) * ((p[7] + 7) / 8) : 0;
        // 300 run-length pixels of 3 bytes need at least 3 packets of 4 bytes, so 12 bytes are
        // enough to pass.
        const unsigned long long data = p[2] >= 8 ? (pixels + 127) / 128 * (1 + bytesPerPixel) : pixels * bytesPerPixel;
        needed = 18 + p[0] + palette + data;
    }
    return size >= needed;
}

}  // namespace

// The sides are tested before the product is formed, so the multiplication works on bounded
// values.
bool ImageDecoder::SizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

bool ImageDecoder::DecodeDds(const unsigned char* data, size_t size, std::vector<uint32_t>& argb, int& width,
                             int& height, std::string& error) {
    // This length covers the whole fixed header, so the field reads below need no checks of their
    // own.
    if (size < kDdsData || std::memcmp(data, "DDS ", 4) != 0) {
        error = "not a DDS file";
        return false;
    }
    const unsigned char* h = data + 4;
    if (ReadU32(h) != kDdsHeader || ReadU32(h + 72) != 32) {
        error = "DDS header has a wrong size";
        return false;
    }
    const uint32_t flags = ReadU32(h + 4);
    const uint32_t hgt = ReadU32(h + 8), wid = ReadU32(h + 12), pitchField = ReadU32(h + 16);
    const uint32_t pfFlags = ReadU32(h + 76), fourCC = ReadU32(h + 80), bitCount = ReadU32(h + 84);
    uint32_t rMask = ReadU32(h + 88), gMask = ReadU32(h + 92), bMask = ReadU32(h + 96), aMask = ReadU32(h + 100);
    // The unsigned fields widen to long long, so a huge value stays positive and is refused
    // instead of turning negative.
    if (!SizeAllowed(wid, hgt)) {
        error = "DDS size " + std::to_string(wid) + " x " + std::to_string(hgt) + " is not allowed";
        return false;
    }
    const unsigned char* pixels = data + kDdsData;
    const size_t available = size - kDdsData;
    const size_t w = wid, ht = hgt;

    if (pfFlags & DDPF_FOURCC) {
        int blockBytes = 0, alphaKind = 0;  // 0 none (DXT1), 3 explicit, 5 interpolated
        if (fourCC == FourCC('D', 'X', 'T', '1')) {
            blockBytes = 8;
        } else if (fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3')) {
            blockBytes = 16;
            alphaKind = 3;
        } else if (fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5')) {
            blockBytes = 16;
            alphaKind = 5;
        }
        if (blockBytes) {
            // Partial blocks count as whole ones: a 5 x 5 image takes 2 x 2 blocks, which is 32
            // bytes in DXT1.
            const size_t bw = (w + 3) / 4, bh = (ht + 3) / 4;
            if (bw * bh * size_t(blockBytes) > available) {
                error = "DDS data is shorter than its header says";
                return false;
            }
            argb.assign(w * ht, 0);
            for (size_t by = 0; by < bh; ++by) {
                for (size_t bx = 0; bx < bw; ++bx) {
                    const unsigned char* block = pixels + (by * bw + bx) * size_t(blockBytes);
                    uint32_t px[16];
                    if (alphaKind == 0) {
                        ColourBlock(block, true, px);
                    } else {
                        // Blocks with alpha keep it in the first 8 bytes and the colours in the
                        // last 8. Colours go first because the alpha step only replaces the top
                        // byte of each pixel.
                        ColourBlock(block + 8, false, px);
                        if (alphaKind == 3)
                            Dxt3Alpha(block, px);
                        else
                            Dxt5Alpha(block, px);
                    }
                    for (size_t y = 0; y < 4; ++y) {
                        const size_t row = by * 4 + y;
                        // Blocks at the lower and right edges reach past the image. For a width of
                        // 5, the second block supplies just its first column.
                        if (row >= ht) break;
                        for (size_t x = 0; x < 4; ++x) {
                            const size_t col = bx * 4 + x;
                            if (col < w) argb[row * w + col] = px[y * 4 + x];
                        }
                    }
                }
            }
            width = int(wid);
            height = int(hgt);
            return true;
        }
        // Some writers name an uncompressed Direct3D format by its number instead of masks.
        struct Known {
            // bits is the size of a pixel and the rest are its channel masks. An a of 0 makes the
            // pixels opaque.
            uint32_t code, bits, r, g, b, a;
        };
        static const Known known[] = {
            {20, 24, 0xFF0000, 0xFF00, 0xFF, 0},          {21, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
            {22, 32, 0xFF0000, 0xFF00, 0xFF, 0},          {23, 16, 0xF800, 0x7E0, 0x1F, 0},
            {24, 16, 0x7C00, 0x3E0, 0x1F, 0},             {25, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
            {26, 16, 0xF00, 0xF0, 0xF, 0xF000},           {28, 8, 0, 0, 0, 0xFF},
            {32, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u}, {50, 8, 0xFF, 0xFF, 0xFF, 0},
        };
        const Known* k = nullptr;
        for (const Known& kn : known)
            if (kn.code == fourCC) k = &kn;
        if (!k) {
            error = "DDS pixel format is not supported";
            return false;
        }
        return DecodeDdsMasked(pixels, available, w, ht, flags, pitchField, k->bits, k->r, k->g, k->b, k->a,
                               argb, width, height, error);
    }

    if (!(pfFlags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA))) {
        error = "DDS pixel format is not supported";
        return false;
    }
    // Using one mask for the three colours turns a luminance value into grey.
    if (pfFlags & DDPF_LUMINANCE) gMask = bMask = rMask;
    // The header's alpha mask counts only if the format flags announce alpha; otherwise the pixels
    // come out opaque.
    if (!(pfFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA))) aMask = 0;
    return DecodeDdsMasked(pixels, available, w, ht, flags, pitchField, bitCount, rMask, gMask, bMask, aMask, argb,
                           width, height, error);
}

bool ImageDecoder::DecodeDdsMasked(const unsigned char* pixels, size_t available, size_t w, size_t h,
                                   uint32_t flags, uint32_t pitchField, uint32_t bitCount, uint32_t rMask,
                                   uint32_t gMask, uint32_t bMask, uint32_t aMask, std::vector<uint32_t>& argb,
                                   int& width, int& height, std::string& error) {
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        error = "DDS bit count " + std::to_string(bitCount) + " is not supported";
        return false;
    }
    const size_t bpp = bitCount / 8;
    const size_t rowBytes = w * bpp;
    size_t pitch = rowBytes;
    // A pitch smaller than a packed row is ignored, since rows would overlap.
    if ((flags & DDSD_PITCH) && pitchField >= rowBytes) pitch = pitchField;
    // The last row needs no padding: two rows of 9 bytes with a pitch of 12 need 21 bytes, not 24.
    // The height is at least 1 here, so h - 1 cannot wrap.
    if (pitch * (h - 1) + rowBytes > available) {
        error = "DDS data is shorter than its header says";
        return false;
    }
    argb.assign(w * h, 0);
    for (size_t y = 0; y < h; ++y) {
        const unsigned char* row = pixels + y * pitch;
        for (size_t x = 0; x < w; ++x) {
            const unsigned char* p = row + x * bpp;
            uint32_t v = 0;
            for (size_t i = 0; i < bpp; ++i) v |= uint32_t(p[i]) << (8 * i);
            // Without an alpha mask Channel would return 0 and make the image invisible, so 255 is
            // used instead.
            const uint32_t a = aMask ? Channel(v, aMask) : 255;
            argb[y * w + x] = (a << 24) | (Channel(v, rMask) << 16) | (Channel(v, gMask) << 8) | Channel(v, bMask);
        }
    }
    width = int(w);
    height = int(h);
    return true;
}

bool ImageDecoder::Decode(const unsigned char* data, size_t size, std::vector<uint32_t>& argb, int& width,
                          int& height, std::string& error) {
    // Outputs are reset first, so an early failure does not leave the caller with an older image.
    argb.clear();
    width = height = 0;
    if (!data || size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return DecodeDds(data, size, argb, width, height, error);
    // stb_image takes the length as an int. DDS data has already branched off and is not bound by
    // this limit.
    if (size > size_t(INT_MAX)) {
        error = "the file is too large";
        return false;
    }
    // Has to come before the stb_image calls below, which are given the same bytes.
    if (IsJpeg(data, size) && !JpegTablesSound(data, size, error)) return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) {
        const char* reason = stbi_failure_reason();
        error = std::string("not an image we can read (") + (reason ? reason : "unknown") + ")";
        return false;
    }
    // A BMP stored top row first has a negative height, which the header query passes on as it
    // is; the decoder takes its magnitude.
    long long rows = h;
    if (rows < 0 && data[0] == 'B' && size >= 2 && data[1] == 'M') rows = -rows;
    if (!SizeAllowed(w, rows)) {
        error = "image size " + std::to_string(w) + " x " + std::to_string(rows) + " is not allowed";
        return false;
    }
    // Runs before the load, which allocates by the claimed size. It gets rows, not h, because the
    // height must be positive.
    if (!LongEnough(data, size, w, rows)) {
        error = "the file is shorter than the pixels its header claims";
        return false;
    }
    // The final 4 asks for four channels whatever the file holds. w and h are written again, and
    // the copy below uses these values.
    unsigned char* rgba = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        error = std::string("the image does not decode (") + (reason ? reason : "unknown") + ")";
        return false;
    }
    argb.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < argb.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        // stb_image delivers bytes in the order R, G, B, A, so they are regrouped with alpha on
        // top: 10, 20, 30, 255 becomes 0xFF0A141E.
        argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
    }
    // argb holds its own copy by now, and stb_image's buffer has to go back through its own
    // release function.
    stbi_image_free(rgba);
    width = w;
    height = h;
    return true;
}
