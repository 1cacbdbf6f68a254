// Turns the bytes of an image file into 32-bit ARGB pixels (rows packed, top row first).
// PNG, JPEG, BMP/DIB and TGA go through stb_image; DDS (DXT1, DXT3, DXT5 and uncompressed
// RGB, RGBA, luminance and alpha surfaces) through our own reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageDecoder {
public:
    // Images wider or taller than this are refused: no device takes them.
    static const int kMaxSide = 16384;
    // Nor more pixels than this (64 MiB of ARGB): a header alone must not claim gigabytes.
    static const long long kMaxPixels = 4096LL * 4096LL;

    // Whether an image or texture of this size may be made.
    static bool SizeAllowed(long long width, long long height);

    // False with a reason for the log when the data is not an image we can read.
    static bool Decode(const unsigned char* data, size_t size, std::vector<uint32_t>& argb, int& width,
                       int& height, std::string& error);
    static bool DecodeDds(const unsigned char* data, size_t size, std::vector<uint32_t>& argb, int& width,
                          int& height, std::string& error);

private:
    static bool DecodeDdsMasked(const unsigned char* pixels, size_t available, size_t w, size_t h, uint32_t flags,
                                uint32_t pitchField, uint32_t bitCount, uint32_t rMask, uint32_t gMask,
                                uint32_t bMask, uint32_t aMask, std::vector<uint32_t>& argb, int& width,
                                int& height, std::string& error);
};
