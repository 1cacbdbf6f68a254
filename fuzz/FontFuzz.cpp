// The engine font: the input is the description handed over from memory, as the resource
// manager's system font is made; its "Bitmap" lines load images from the scratch folder (see
// FontImages.h). The font then measures and draws text of every character.
#include <cstdint>
#include <string>

#include "FontImages.h"
#include "FontTextSample.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeFont.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Size 0 would make the font read the named file instead.
    if (size == 0) return 0;
    HGE* hge = FuzzSupport::Engine();
    FuzzSupport::WriteFontImages();
    const std::string description(reinterpret_cast<const char*>(data), size);
    {
        hgeFont font(DWORD(size), description.c_str(), "Font/main.fnt", 0);
        const std::string text = FuzzSupport::FontTextSample();
        font.GetStringWidth(text.c_str());
        font.GetStringWidth(text.c_str(), false);
        hge->Gfx_BeginScene();
        font.Render(10, 10, HGETEXT_LEFT, text.c_str());
        font.Render(500, 10, HGETEXT_CENTER, text.c_str());
        font.RenderBox(0, 0, 200, 100, HGETEXT_RIGHT | HGETEXT_MIDDLE, text.c_str());
        font.RenderBox(0, 0, 0, 0, HGETEXT_CENTER | HGETEXT_BOTTOM, text.c_str());
        hge->Gfx_EndScene();
    }
    FuzzSupport::EndInput();
    return 0;
}
