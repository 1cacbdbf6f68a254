/*
 * Launches web addresses through an opener program and checks what that program receives and how
 * its end is reported. The fixture installs a shell script as the opener, and since it runs as a
 * separate process, the tests poll for its results. Starting and finishing are separate matters:
 * the launch call returns false if the opener cannot be started, while its exit status is
 * collected later from a list of finished launches.
 */
#include "Platform/System/OpenUrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// The opener is replaced by a script that writes its arguments, each ended by a NUL byte, and
// then moves the file into place so the test never reads half of it.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("openurl-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        script = root / "opener.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/args\"\n"
                                 ": > \"$out.part\"\n"
                                 "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.part\"; done\n"
                                 "mv \"$out.part\" \"$out\"\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started as a program.
        fs::permissions(script, fs::perms::owner_all);
        Platform::SetUrlOpenerProgram(script.c_str());
    }
    void TearDown() override {
        // The opener setting lives outside the fixture, so it is reset before the script it names
        // is deleted.
        Platform::SetUrlOpenerProgram(nullptr);
        fs::remove_all(root);
    }

    // The arguments the script received; waits for the spawned script to finish.
    std::vector<std::string> ReceivedArgs() {
        fs::path args = root / "args";
        // Waits at most 1000 times 10 ms, about ten seconds. If the file never appears, the stream
        // below fails to open and the result is an empty list, which the caller's size check
        // reports.
        for (int i = 0; i < 1000 && !fs::exists(args); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(args, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        size_t start = 0;
        // A NUL ends an argument rather than separating two, so "ab\0\0" gives "ab" and an empty
        // string. Bytes after the last NUL are dropped.
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\0') {
                out.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        }
        return out;
    }

    fs::path root, script;
};

TEST_F(OpenUrlTest, AddressArrivesAsOneArgumentAndNoShellRunsIt) {
    const std::string marker = (root / "pwned").string();
    // Holds a space, quotes, a wildcard and several forms of shell command that would create the
    // marker file. A shell reading this text would split it or run a touch, so one unchanged
    // argument and no marker show that it was passed on directly.
    const std::string url = "http://example.org/a b?x=1;touch " + marker + "; $(touch " + marker +
                            ") `touch " + marker + "` | touch " + marker + " & 'q' \"dq\" *";
    ASSERT_TRUE(Platform::OpenWebAddress(url));
    std::vector<std::string> args = ReceivedArgs();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], url);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(OpenUrlTest, MissingOpenerFails) {
    Platform::SetUrlOpenerProgram((root / "no-such-opener").c_str());
    EXPECT_FALSE(Platform::OpenWebAddress("http://example.org/"));
    // A bare name is searched for on PATH, unlike the full path above. Both failures must show in
    // the return value.
    Platform::SetUrlOpenerProgram("skellan-no-such-program-on-path");
    EXPECT_FALSE(Platform::OpenWebAddress("http://example.org/"));
}

// How each opener ended, collected off the thread that reaps it.
TEST_F(OpenUrlTest, HowTheOpenerEndedIsCollectedOnce) {
    struct Case {
        const char* body;
        bool succeeded;
    } cases[] = {
        {"exit 0", true},
        {"exit 3", false},  // xdg-open: no tool for the address
        {"kill -9 $$", false},
    };
    for (const Case& c : cases) {
        const fs::path opener = root / "opener-status.sh";
        std::ofstream(opener) << "#!/bin/sh\n" << c.body << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        Platform::SetUrlOpenerProgram(opener.c_str());
        // The script body makes the address different in each round, so a launch can be told apart
        // from those of other rounds and tests.
        const std::string url = std::string("http://example.org/") + c.body;
        // Expected to be true even for the openers that fail: it says that the program started,
        // not how it ended.
        ASSERT_TRUE(Platform::OpenWebAddress(url)) << c.body;

        std::vector<Platform::FinishedWebLaunch> mine;
        for (int i = 0; i < 1000 && mine.empty(); ++i) {
            // Taking the list also empties it, and it may hold launches from other tests, so
            // entries are picked by address. "kill -9 $$" ends the script by a signal, which has
            // to count as failure just like exit 3.
            for (const Platform::FinishedWebLaunch& launch : Platform::TakeFinishedWebLaunches())
                if (launch.url == url) mine.push_back(launch);
            if (mine.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(mine.size(), 1u) << c.body;
        EXPECT_EQ(mine[0].succeeded, c.succeeded) << c.body;
        for (const Platform::FinishedWebLaunch& launch : Platform::TakeFinishedWebLaunches())
            EXPECT_NE(launch.url, url) << "collected twice";
    }
}
