/*
 * Resolves a texture name to a file, loads it through HGE and can fill the alpha channel from a
 * second image. LoadTexture takes the name as given when that file exists, otherwise the path and
 * extension that ProbeTextureFile finds. For a colour JPEG it hands both textures to
 * MergeAlphaTexture, then frees the alpha one and returns the colour one.
 */
#include "Framework/TextureLoader.h"

#include <stdexcept>

#include "Framework/Utils.h"

namespace {

// One engine reference for the length of a call.
class EngineRef {
public:
    EngineRef() : hge(hgeCreate(HGE_VERSION)) {}
    ~EngineRef() {
        if (hge) hge->Release();
    }
    // A copy would release the same engine reference twice.
    EngineRef(const EngineRef&) = delete;
    EngineRef& operator=(const EngineRef&) = delete;
    HGE* operator->() const { return hge; }
    explicit operator bool() const { return hge != nullptr; }

private:
    HGE* hge;
};

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

bool ProbeTextureFile(const std::string& baseName, const std::string& folder, std::string& path,
                      std::string& extension) {
    static const char* const kExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};
    bool found = false;
    // Every candidate is tested: the last existing one wins.
    for (const char* ext : kExtensions) {
        std::string candidate = folder + "/" + baseName + "." + ext;
        if (FileExists(candidate)) {
            path = candidate;
            extension = ext;
            found = true;
        }
    }
    return found;
}

void MergeAlphaTexture(HTEXTURE color, HTEXTURE alpha) {
    EngineRef hge;
    if (!hge || !color || !alpha) return;
    const int width = hge->Texture_GetWidth(color), height = hge->Texture_GetHeight(color);
    const int alphaWidth = hge->Texture_GetWidth(alpha), alphaHeight = hge->Texture_GetHeight(alpha);
    // The divisions and the upper bounds given to Clamp below need sizes of at least 1.
    if (width <= 0 || height <= 0 || alphaWidth <= 0 || alphaHeight <= 0) return;
    DWORD* target = hge->Texture_Lock(color, false);
    if (!target) return;
    const DWORD* source = hge->Texture_Lock(alpha, true);
    if (!source) {
        // The colour texture is already locked at this point, so this way out has to unlock it.
        hge->Texture_Unlock(color);
        return;
    }
    const float du = 1.0f / float(width), dv = 1.0f / float(height);
    float v = 0.0f;
    for (int row = 0; row < height; ++row, v += dv) {
        // Summed steps can reach 1.0 at the far edge: stay inside the alpha image.
        const int ay = Clamp(int(float(alphaHeight) * v), 0, alphaHeight - 1);
        const DWORD* alphaRow = source + size_t(ay) * size_t(alphaWidth);
        DWORD* texel = target + size_t(row) * size_t(width);
        float u = 0.0f;
        for (int col = 0; col < width; ++col, u += du) {
            // Nearest texel: with 4 colour columns and 2 alpha columns, u runs 0, 0.25, 0.5, 0.75
            // and ax is 0, 0, 1, 1.
            const int ax = Clamp(int(float(alphaWidth) * u), 0, alphaWidth - 1);
            const DWORD red = (alphaRow[ax] >> 16) & 0xFF;
            // Texels are 0xAARRGGBB: an alpha texel 0xFF804020 has red 0x80, which turns the
            // colour 0xFF112233 into 0x80112233.
            texel[col] = (texel[col] & 0x00FFFFFF) | (red << 24);
        }
    }
    hge->Texture_Unlock(alpha);
    hge->Texture_Unlock(color);
}

HTEXTURE LoadTexture(const std::string& name, const std::string* alphaFile, std::string* description) {
    const std::string ownExtension = GetFileExtension(name);
    // The extension is dropped here, so a missing "a/hero.tga" can still be found as "a/hero.png".
    const std::string baseName = GetFileBaseName(name);
    const std::string folder = GetFileDirectory(name);

    std::string path, extension;
    if (FileExists(name)) {
        path = name;
        extension = ownExtension;
    } else if (baseName.empty() || folder.empty() || !ProbeTextureFile(baseName, folder, path, extension)) {
        throw std::runtime_error("Specified wrong texture file name");
    }

    EngineRef hge;
    if (!hge) return 0;
    HTEXTURE tex = hge->Texture_Load(path.c_str(), 0, false);
    // Set even when the load gave 0, so the caller can tell which file was tried.
    if (description) *description = path;
    // Only the probe yields this two-part extension. GetFileExtension gives "jpg" for
    // "a/b.rgb.jpg", so a name spelled out in full is loaded without a merge.
    if (extension == "rgb.jpg" && tex) {
        const std::string alphaPath = alphaFile ? *alphaFile : folder + "/" + baseName + ".alpha.jpg";
        if (FileExists(alphaPath)) {
            HTEXTURE alpha = hge->Texture_Load(alphaPath.c_str(), 0, false);
            if (alpha) {
                MergeAlphaTexture(tex, alpha);
                hge->Texture_Free(alpha);
                if (description) *description += " (" + alphaPath + ")";
            }
        }
    }
    return tex;
}
