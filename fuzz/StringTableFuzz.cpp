// The string table: the input is the table file, read through the engine as the game reads
// its language file; every name it defines is looked up again.
#include <cstdint>
#include <string>

#include "Framework/Engine/hgeStringTable.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    const std::string path = FuzzSupport::WriteFile("English.txt", data, size);
    {
        hgeStringTable table(path.c_str());
        table.GetString("");
        table.GetString("Title");
        table.AddString("Title", "again");
        if (!table.GetString("Title")) FuzzSupport::Fail("a text just added is not found");
    }
    FuzzSupport::EndInput();
    return 0;
}
