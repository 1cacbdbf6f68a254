#include "Framework/SystemReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

TEST(SystemReport, ComputerNameIsTheHostName) {
    char name[256] = {};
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
    EXPECT_EQ(memory.find("physical 0.0 mb"), std::string::npos);
}

TEST(SystemReport, VideoIsEmptyWithoutAnEngineContext) { EXPECT_EQ(GetVideoString(), ""); }

TEST(SystemReport, DescribeMachineGathersAllSix) {
    MachineDescription m = DescribeMachine();
    EXPECT_EQ(m.computerName, GetComputerNameString());
    EXPECT_EQ(m.os, GetOSVersionString());
    EXPECT_EQ(m.language, GetLocaleString());
    EXPECT_FALSE(m.processor.empty());
    EXPECT_FALSE(m.memory.empty());
}
