// The settings file: the input is the engine's settings file, read through the engine's ini
// calls for the keys the game reads, then one key is written and must read back as written.
#include <cstdint>
#include <cstring>

#include "Framework/Engine/hge.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = FuzzSupport::Engine();
    FuzzSupport::WriteFile("engine.ini", data, size);
    hge->Ini_GetInt("SYSTEM", "Windowed", 1);
    hge->Ini_GetInt("SYSTEM", "SysCursor", 0);
    hge->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f);
    hge->Ini_GetFloat("SYSTEM", "MusicVolume", 1.0f);
    hge->Ini_GetString("SYSTEM", "Language", "1");
    hge->Ini_GetString("LANGUAGES", "1", "data\\Text\\English.txt");
    hge->Ini_SetString("SYSTEM", "MusicVolume", "0.250000");
    if (std::strcmp(hge->Ini_GetString("SYSTEM", "MusicVolume", "missing"), "0.250000") != 0)
        FuzzSupport::Fail("a setting just written does not read back");
    FuzzSupport::EndInput();
    return 0;
}
