/*
 * Turns pixels held as 0xAARRGGBB words into PNG, TGA or JPEG files in memory, using
 * stb_image_write with a callback that collects the bytes.
 */
#include "Support/TestImages.h"

#include <stb/stb_image_write.h>

namespace TestSupport {

namespace {

// Shifts rather than copies memory, so byte order does not matter: 0x80FF4020 becomes FF 40 20 80.
std::vector<unsigned char> ToRgba(const std::vector<uint32_t>& argb) {
    std::vector<unsigned char> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = (argb[i] >> 16) & 0xFF;
        rgba[i * 4 + 1] = (argb[i] >> 8) & 0xFF;
        rgba[i * 4 + 2] = argb[i] & 0xFF;
        rgba[i * 4 + 3] = (argb[i] >> 24) & 0xFF;
    }
    return rgba;
}

// The encoder may deliver a file in several pieces, so each is added at the end.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<unsigned char> out;
    std::vector<unsigned char> rgba = ToRgba(argb);
    // The last argument is the row stride in bytes; argb must hold at least width * height pixels.
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::vector<unsigned char> EncodeTga(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<unsigned char> out;
    std::vector<unsigned char> rgba = ToRgba(argb);
    stbi_write_tga_to_func(Append, &out, width, height, 4, rgba.data());
    return out;
}

std::vector<unsigned char> EncodeJpeg(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<unsigned char> out;
    std::vector<unsigned char> rgba = ToRgba(argb);
    // Even at quality 100 JPEG is lossy and drops alpha, so decoded colours may differ slightly.
    stbi_write_jpg_to_func(Append, &out, width, height, 4, rgba.data(), 100);
    return out;
}

std::vector<uint32_t> SolidImage(int width, int height, uint32_t argb) {
    return std::vector<uint32_t>(size_t(width) * size_t(height), argb);
}

}  // namespace TestSupport
