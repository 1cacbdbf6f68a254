// The text-list file: the input is a text file read as a list of lines by name; the list is
// written out again and read back.
#include <cstdint>
#include <string>

#include "Framework/StringListFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzSupport::WriteFile("list.txt", data, size);
    CStringListFile list(path);
    for (int i = -1; i <= list.GetCount(); ++i) list.GetLine(i);
    if (!list.Save("copy.txt")) FuzzSupport::Fail("the list cannot be written to the scratch folder");
    CStringListFile again("copy.txt");
    // Lines never contain a line feed, so the copy has the same number of lines (a last empty
    // line is not written back).
    if (again.GetCount() > list.GetCount()) FuzzSupport::Fail("the written list reads back with more lines");
    return 0;
}
