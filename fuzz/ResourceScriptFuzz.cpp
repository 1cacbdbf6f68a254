// The resource script: the input is written as in.res in the scratch folder and loaded by name,
// so an Include of "in.res" (spelled any way) opens the input itself. Every resource it
// describes is then loaded, as Precache does at start-up; the files the sample script names
// (images, a font, a string table, particle systems) exist in the scratch folder, so loading
// goes past the open.
#include <cstdint>
#include <string>

#include "FontImages.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "FuzzSupport.h"

namespace {

void WriteDataFiles() {
    static bool written = false;
    if (written) return;
    written = true;
    FuzzSupport::WriteFontImages();
    const std::string image = FuzzSupport::GridBmp(64);
    for (const char* name :
         {"data/Images/cursor.png", "data/Images/spinner.png", "data/Images/star.png", "data/Images/particles.png"})
        FuzzSupport::WriteFile(name, image);
    FuzzSupport::WriteFile("data/Font/main.png", image);
    FuzzSupport::WriteFile("data/Font/main.fnt", "[HGEFONT]\nBitmap=main.png\nChar=41,0,0,8,16,0,1\n");
    FuzzSupport::WriteFile("data/Text/English.txt", "[HGESTRINGTABLE]\nTitle=\"Skellan\"\n");
    // A record of zeros but the emission: a valid system that emits particles of no life.
    std::string psi(128, '\0');
    psi[4] = 10;
    for (const char* name : {"data/ParticleSystem/Smoke.psi", "data/ParticleSystem/Tail.psi"})
        FuzzSupport::WriteFile(name, psi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    WriteDataFiles();
    FuzzSupport::WriteFile("in.res", data, size);
    {
        hgeResourceManager manager("in.res");
        manager.Precache(0);
        manager.Purge(0);
        manager.GetSprite("Cursor");
        manager.GetAnimation("Spinner");
        manager.GetFont("Fnt");
        manager.GetParticleSystem("Smoke");
    }
    FuzzSupport::EndInput();
    return 0;
}
