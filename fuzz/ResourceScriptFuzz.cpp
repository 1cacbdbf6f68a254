// The resource script: the input is written as in.res in the scratch folder and loaded by name,
// so an Include of "in.res" (spelled any way) opens the input itself. Every resource it
// describes is then loaded, as Precache does at start-up.
#include <cstdint>

#include "Framework/Engine/hgeResourceManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    FuzzSupport::WriteFile("in.res", data, size);
    {
        hgeResourceManager manager("in.res");
        manager.Precache(0);
        manager.Purge(0);
    }
    FuzzSupport::EndInput();
    return 0;
}
