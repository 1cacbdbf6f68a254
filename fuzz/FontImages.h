// Glyph images for the font targets: a small 32-bit BMP under every name the seed fonts give in
// their "Bitmap" lines, written once into the scratch folder (the decoder goes by the bytes,
// not by the extension).
#pragma once

#include <string>

namespace FuzzSupport {

void WriteFontImages();

// A bottom-up 32-bit BMP of side x side pixels, opaque white with a grey grid.
std::string GridBmp(int side);

}  // namespace FuzzSupport
