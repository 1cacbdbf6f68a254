// Image files for fixtures, encoded in memory from ARGB pixels (rows top first).
#pragma once

#include <cstdint>
#include <vector>

namespace TestSupport {

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<uint32_t>& argb);
std::vector<unsigned char> EncodeTga(int width, int height, const std::vector<uint32_t>& argb);
// Quality 100; JPEG keeps no alpha.
std::vector<unsigned char> EncodeJpeg(int width, int height, const std::vector<uint32_t>& argb);
// One colour everywhere.
std::vector<uint32_t> SolidImage(int width, int height, uint32_t argb);

}  // namespace TestSupport
