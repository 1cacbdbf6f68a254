// The data-path resolver: the input is a path as a script or a data file names it, resolved
// against a fixture folder (made once in the scratch folder) that holds mixed-case folders, a
// plain file, a looping symbolic link and a link to the parent. A path the resolver says it
// found must exist; files it finds are opened for reading only.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/System/DataPath.h"

namespace {

void MakeFixture() {
    static bool made = false;
    if (made) return;
    made = true;
    FuzzSupport::ScratchDir();
    FuzzSupport::WriteFile("Data/Lua/GameInit.lua", "-- start\n");
    FuzzSupport::WriteFile("Data/Lua/Screens/Menu.lua", "-- menu\n");
    FuzzSupport::WriteFile("Data/text/English.txt", "[HGESTRINGTABLE]\n");
    FuzzSupport::WriteFile("data/Text/english.TXT", "[HGESTRINGTABLE]\n");
    FuzzSupport::WriteFile("file", "plain\n");
    if (symlink("loop", "loop") != 0 || symlink("..", "Data/up") != 0)
        FuzzSupport::Fail("cannot make the fixture's symbolic links");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MakeFixture();
    const std::string path(reinterpret_cast<const char*>(data), size);
    std::string resolved;
    if (Platform::ResolveDataPath(path, resolved)) {
        struct stat st;
        if (stat(resolved.c_str(), &st) != 0)
            FuzzSupport::Fail("ResolveDataPath found \"" + resolved + "\", which does not exist");
    }
    Platform::NormalizeSlashes(path);
    Platform::SplitPathComponents(path);
    Platform::ResolvePathOrNormalize(path);
    // Reading stays inside the fixture: a fuzzed absolute path could name any file there is.
    if (!path.empty() && path[0] != '/' && path[0] != '\\' && path.find("..") == std::string::npos) {
        std::vector<char> bytes;
        Platform::ReadDataFile(path, bytes);
        if (FILE* f = Platform::OpenDataFile(path, "rb")) std::fclose(f);
    }
    return 0;
}
