// The resource manager's texture loader: a name without extension is completed by probing the
// image extensions in its folder, and a colour JPEG ("name.rgb.jpg") takes its alpha channel
// from the red channel of a greyscale JPEG beside it ("name.alpha.jpg").
#pragma once

#include <string>

#include "Framework/Engine/hge.h"

// The texture, or 0 when the engine cannot decode the file. Throws std::runtime_error
// "Specified wrong texture file name" when no such file and no candidate exists (a name
// without a folder part loads only when it names an existing file). description, when given,
// gets the path and " (" alpha file ")" when an alpha image was merged.
HTEXTURE LoadTexture(const std::string& name, const std::string* alphaFile = nullptr,
                     std::string* description = nullptr);

// Tests folder/baseName + ".png", ".jpg", ".rgb.jpg", ".dds", ".bmp", ".dib", ".jpeg", ".tga" in
// this order; the last existing one wins. False when none exists.
bool ProbeTextureFile(const std::string& baseName, const std::string& folder, std::string& path,
                      std::string& extension);

// The alpha of every colour texel becomes the red channel of the alpha texel at the same relative
// position (nearest texel, no filtering).
void MergeAlphaTexture(HTEXTURE color, HTEXTURE alpha);
