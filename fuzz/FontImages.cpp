/*
 * Builds a BMP byte by byte in a string and writes the same image under several names.
 */
#include "FontImages.h"

#include <cstdint>
#include <string>

#include "FuzzSupport.h"

namespace FuzzSupport {

namespace {

// Low byte first, as BMP fields are stored: 0x1234 goes out as 34 12.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

}  // namespace

std::string GridBmp(int side) {
    const uint32_t pixelBytes = uint32_t(side) * uint32_t(side) * 4;
    std::string s = "BM";
    // The pixels start after 54 header bytes, 14 for the file and 40 for the image; side 128 gives
    // 65536 pixel bytes and a file of 65590.
    Put32(s, 54 + pixelBytes);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(side));
    Put32(s, uint32_t(side));
    Put16(s, 1);
    Put16(s, 32);
    Put32(s, 0);
    Put32(s, pixelBytes);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    // Rows need no padding, as four bytes a pixel already end each on a four-byte boundary.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) Put32(s, (x % 8 == 0 || y % 8 == 0) ? 0xFF808080u : 0xFFFFFFFFu);
    return s;
}

void WriteFontImages() {
    static bool written = false;
    if (written) return;
    written = true;
    const std::string image = GridBmp(128);
    for (const char* name : {"font.png", "main.png", "SchoolbookBI31.png", "Font/main.png"}) WriteFile(name, image);
}

}  // namespace FuzzSupport
