// The loading screen's description: the input is "data/Screens/LoadScreen.xml", read by name
// as the screen reads it; a broken file yields an empty list, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Screens/LoadScreen/LoadScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    const std::string path = FuzzSupport::WriteFile("LoadScreen.xml", data, size);
    const std::vector<std::string> list = CLoadScreen::ReadDescription(path);
    if (list.size() > size) FuzzSupport::Fail("more resources than the file has bytes");
    FuzzSupport::EndInput();
    return 0;
}
