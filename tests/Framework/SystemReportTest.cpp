/*
 * Checks the one-line machine descriptions that go into the log. Where the operating system can be
 * asked directly (host name, uname) the text is compared with its answer; where values differ
 * between machines (processor, memory) only the shape is checked. The video text is tested live
 * through an SDL offscreen driver, chosen by environment variable before SDL is asked, and also
 * from hand-filled adapter records that need no driver.
 */
#include "Framework/SystemReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/OffscreenGl.h"
#include "Support/ScopedEnv.h"

TEST(SystemReport, ComputerNameIsTheHostName) {
    char name[256] = {};
    // One byte is held back so the zero-filled buffer stays terminated; gethostname need not
    // terminate a name it cuts short.
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(GetComputerNameString(), std::string(name));
    EXPECT_LE(GetComputerNameString().size(), 255u);
}

TEST(SystemReport, OsNamesKernelReleaseAndVersion) {
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(GetOSVersionString(), std::string(u.sysname) + " " + u.release + " " + u.version);
}

TEST(SystemReport, ProcessorAndMemoryHaveTheirShapes) {
    using ::testing::MatchesRegex;
    EXPECT_THAT(GetProcessorString(), MatchesRegex(".*, .*, ~[0-9]+ Mhz"));
    const std::string memory = GetMemoryStatusString();
    EXPECT_THAT(memory, MatchesRegex("physical [0-9]+\\.[0-9] mb \\(available [0-9]+\\.[0-9] mb\\), "
                                     "virtual [0-9]+\\.[0-9] mb \\(available [0-9]+\\.[0-9] mb\\)"));
    // The pattern would also accept zeros throughout, so a reading that failed and was printed as
    // 0.0 is ruled out here.
    EXPECT_EQ(memory.find("physical 0.0 mb"), std::string::npos);
}

// Before the engine's window exists, as when the log starts its run block: the driver is asked
// through a context made for the question, and asking again with the engine's context current
// gives the same text and leaves that context current.
TEST(SystemReport, VideoDescribesTheOpenGlDriverWithOrWithoutTheEnginesWindow) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "offscreen");
    Video::GlAdapter adapter;
    // This call is also the availability check: without an offscreen context the test is skipped,
    // not failed. The adapter it fills supplies the expected renderer name below.
    if (!Video::DescribeGlAdapter(adapter)) GTEST_SKIP() << "no offscreen OpenGL context: " << SDL_GetError();
    const std::string video = GetVideoString();
    EXPECT_THAT(video, ::testing::MatchesRegex(".+, D3D Driver: .*, Version: [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+, "
                                               "MaxSimultaneousTextures: [1-9][0-9]*"));
    // The 2 counts the ", " after the renderer. A plain compare is used because a renderer name
    // may hold characters that mean something in a regular expression.
    EXPECT_EQ(video.compare(0, adapter.renderer.size() + 2, adapter.renderer + ", "), 0) << video;
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);

    std::unique_ptr<Video::Backend> backend;
    ASSERT_TRUE(TestSupport::OpenOffscreenBackend(env, backend, 64, 32, "report"));
    SDL_GLContext engineContext = SDL_GL_GetCurrentContext();
    // Without this check the last comparison could pass with null on both sides.
    ASSERT_NE(engineContext, nullptr);
    EXPECT_EQ(GetVideoString(), video);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), engineContext);
    backend->Close();
}

TEST(SystemReport, VideoIsEmptyWhenNoGlContextCanBeHad) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "no-such-driver");
    EXPECT_EQ(GetVideoString(), "");
}

TEST(SystemReport, TheDriverVersionIsTheFirstDottedNumberAfterTheGlVersion) {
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
    // In "2.1 Mesa 22.3.6" the leading 2.1 is skipped, 22.3.6 is the first dotted number after it,
    // and the fourth part is filled with 0. "7." has no digit after its dot, so that row falls
    // back to 2.1. Parts beyond the fourth are dropped, and 99999999 is capped at 65535.
    for (const auto& c : cases) {
        // Starting from -1 shows that the parser writes all four parts, the zeros included.
        int parts[4] = {-1, -1, -1, -1};
        Video::ParseDriverVersion(c.glVersion, parts);
        EXPECT_EQ(std::vector<int>(parts, parts + 4), c.parts) << c.glVersion;
    }
}

TEST(SystemReport, TheDriversTextsAreWrittenAsTheyStand) {
    Video::GlAdapter adapter;
    // The percent signs would be taken as conversions if a driver's text were ever used as a
    // printf format.
    adapter.renderer = "Card %s%n 100%";
    adapter.vendor = "Vendor %d";
    adapter.version = "2.1 Mesa 22.3.6";
    adapter.textureUnits = 4;
    EXPECT_EQ(FormatVideoString(adapter),
              "Card %s%n 100%, D3D Driver: Vendor %d, Version: 22.3.6.0, MaxSimultaneousTextures: 4");
}

TEST(SystemReport, DescribeMachineGathersAllSix) {
    MachineDescription m = DescribeMachine();
    EXPECT_EQ(m.computerName, GetComputerNameString());
    EXPECT_EQ(m.os, GetOSVersionString());
    EXPECT_EQ(m.language, GetLocaleString());
    // Processor and memory are not compared with a second call, because the free memory can change
    // between two readings.
    EXPECT_FALSE(m.processor.empty());
    EXPECT_FALSE(m.memory.empty());
}
