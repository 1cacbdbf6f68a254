// Image loading: the input is handed to the engine as a texture in memory (PNG, JPEG, BMP, TGA
// through stb_image, DDS through our reader), as the game's textures are once read. A texture
// that loads is read back whole, so every pixel it claims must exist.
#include <cstdint>

#include "Framework/Engine/hge.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Size 0 would make the engine take the bytes for a file name.
    if (size == 0) return 0;
    HGE* hge = FuzzSupport::Engine();
    HTEXTURE tex = hge->Texture_Load(reinterpret_cast<const char*>(data), DWORD(size));
    if (tex) {
        const int w = hge->Texture_GetWidth(tex, true);
        const int h = hge->Texture_GetHeight(tex, true);
        const int surfaceW = hge->Texture_GetWidth(tex);
        const int surfaceH = hge->Texture_GetHeight(tex);
        if (w <= 0 || h <= 0 || surfaceW < w || surfaceH < h) FuzzSupport::Fail("a loaded texture has no pixels");
        if (DWORD* pixels = hge->Texture_Lock(tex, true)) {
            DWORD sum = 0;
            for (long i = 0; i < long(surfaceW) * surfaceH; ++i) sum += pixels[i];
            hge->Texture_Unlock(tex);
            (void)sum;
        }
        hge->Texture_Free(tex);
    }
    FuzzSupport::EndInput();
    return 0;
}
