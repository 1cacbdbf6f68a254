// The driver's version numbers as the log's machine description reads them from GL_VERSION.
#include "Platform/Video/SdlGl/GlAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GlAdapter, TheDriverVersionIsTheFirstDottedNumberAfterTheGlVersion) {
    const struct {
        const char* glVersion;
        std::vector<int> parts;
    } cases[] = {
        {"2.1 Mesa 22.3.6", {22, 3, 6, 0}},
        {"4.5 (Compatibility Profile) Mesa 23.2.1-1ubuntu3", {23, 2, 1, 0}},
        {"4.6.0 NVIDIA 525.60.11", {525, 60, 11, 0}},
        {"4.6.14761 Compatibility Profile Context 21.30.02.01 30.0.13002.1001", {21, 30, 2, 1}},
        {"3.0", {3, 0, 0, 0}},          // no vendor's text: the GL version
        {"2.1 build 7", {2, 1, 0, 0}},  // no dotted number in it
        {"1.2.3.4.5.6", {1, 2, 3, 4}},
        {"2.1 Mesa 99999999.1", {65535, 1, 0, 0}},
        {"2.1 Mesa 7.", {2, 1, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"unknown", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        int parts[4] = {-1, -1, -1, -1};
        Video::ParseDriverVersion(c.glVersion, parts);
        EXPECT_EQ(std::vector<int>(parts, parts + 4), c.parts) << c.glVersion;
    }
}
