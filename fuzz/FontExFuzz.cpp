// The game's font: the input is a ".fnt" file in the scratch folder, loaded by name as the
// game loads its fonts (every "Bitmap" line loads an image; see FontImages.h). The font then
// measures, wraps and draws text of every character.
#include <cstdint>
#include <string>

#include "FontImages.h"
#include "FontTextSample.h"
#include "Framework/Engine/hge.h"
#include "Framework/hgeFontEx.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = FuzzSupport::Engine();
    FuzzSupport::WriteFontImages();
    const std::string path = FuzzSupport::WriteFile("Font/main.fnt", data, size);
    {
        hgeFontEx font(path.c_str());
        const std::string text = FuzzSupport::FontTextSample();
        float w = 0, h = 0;
        font.GetLineWidth(text.c_str());
        font.GetWrappedTextSize(text.c_str(), 150, &w, &h);
        font.GetWrappedTextSize(text.c_str(), 0, &w, &h);
        font.GetWrappedLineCount(text.c_str(), 80);
        hge->Gfx_BeginScene();
        font.SetRotation(0.5f);
        font.Render(10, 10, HGETEXT_LEFT, text.c_str());
        font.Render(500, 10, HGETEXT_RIGHT, text.c_str());
        font.RenderBox(0, 0, 200, 100, HGETEXT_CENTER | HGETEXT_MIDDLE, text.c_str());
        font.RenderBox(0, 0, 0, 0, HGETEXT_LEFT | HGETEXT_BOTTOM, text.c_str());
        hge->Gfx_EndScene();
    }
    FuzzSupport::EndInput();
    return 0;
}
