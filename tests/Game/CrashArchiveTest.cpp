// The real program's crash archives: started as a player starts it (working folder at the repo
// root, storage folder under a private XDG_DATA_HOME, offscreen GL driver), hit by SIGSEGV while
// it shows its first logo, it leaves a valid archive and dies by the signal; later crashes
// push the earlier archives one number up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Support/GameProgram.h"
#include "Support/RunProgram.h"

namespace fs = std::filesystem;

using TestSupport::CountOf;
using TestSupport::ReadWholeFile;

namespace {

// The first logo's first frame: from here on the program runs its frame loop.
const char kFirstLogoRow[] = "Logo shown: VantorLogo";

class CrashArchiveTest : public TestSupport::GameProgramTest {
protected:
    CrashArchiveTest() : GameProgramTest("crasharchive") {}

    fs::path Archive(int n) const { return storage / ("memory.dmp" + std::to_string(n) + ".zip"); }

    enum class Start { Running, NoOffscreenGl, Failed };

    // Starts the program and waits, with a deadline generous enough for a loaded sanitizer
    // build, until its first logo is on screen.
    Start StartUntilFirstLogo(std::string& why) {
        // The log keeps earlier runs: only a row more than they left counts.
        const size_t earlier = CountOf(ReadWholeFile(storage / "Log.html"), kFirstLogoRow);
        if (!Spawn(SKELLAN_SOURCE_DIR)) {
            why = "fork failed";
            return Start::Failed;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (CountOf(ReadWholeFile(storage / "Log.html"), kFirstLogoRow) > earlier) return Start::Running;
            if (WaitForExit(status, std::chrono::milliseconds(0))) {
                why = AppLog();
                if (why.find("ERORR: Error HGE creating.") != std::string::npos) return Start::NoOffscreenGl;
                why = "the program ended by itself, status " + std::to_string(status) + "\n" + why;
                return Start::Failed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "no first logo within the deadline\n" + AppLog();
        return Start::Failed;
    }

    // One crash of the real program; answers the crashed process's id (0 after a failure).
    pid_t CrashOnce() {
        std::string why;
        switch (StartUntilFirstLogo(why)) {
        case Start::NoOffscreenGl:
            skipped = "no offscreen GL on this machine:\n" + why;
            return 0;
        case Start::Failed:
            ADD_FAILURE() << why;
            return 0;
        case Start::Running:
            break;
        }
        const pid_t crashed = child;
        EXPECT_EQ(::kill(crashed, SIGSEGV), 0);
        int status = 0;
        if (!WaitForExit(status, std::chrono::seconds(60))) {
            ADD_FAILURE() << "still running a minute after SIGSEGV";
            return 0;
        }
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        }
        return crashed;
    }

    // The report inside an archive, after unzip has tested the archive whole.
    std::string Report(int n) const {
        EXPECT_EQ(TestSupport::RunProgram({"unzip", "-t", "-q", Archive(n).string()}), 0) << Archive(n);
        std::string report;
        EXPECT_EQ(TestSupport::RunProgram({"unzip", "-p", Archive(n).string()}, &report), 0) << Archive(n);
        return report;
    }

    std::string skipped;
};

TEST_F(CrashArchiveTest, SigsegvWhileTheLogoShowsLeavesAValidArchiveAndDiesByTheSignal) {
    const pid_t crashed = CrashOnce();
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_NE(crashed, 0);

    ASSERT_TRUE(fs::is_regular_file(Archive(0)));
    EXPECT_FALSE(fs::exists(Archive(1)));
    const std::string report = Report(0);
    EXPECT_NE(report.find("Application: Skellan Tobbel 2: Ostrel Kamby\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Process: " + std::to_string(crashed) + ","), std::string::npos) << report;
    EXPECT_NE(report.find("Signal: 11 SIGSEGV"), std::string::npos) << report;
    // Sent by this test, not a fault of the program's own.
    EXPECT_NE(report.find("Sent by process " + std::to_string(::getpid()) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
    EXPECT_NE(report.find("Memory map (/proc/self/maps):\n"), std::string::npos);
}

// The full six-archive rotation is covered on the handler itself (tests/Framework); three real
// starts show that the program rotates before writing, newest first.
TEST_F(CrashArchiveTest, ThreeCrashesKeepThreeArchivesNewestFirst) {
    std::vector<pid_t> crashed;
    for (int run = 0; run < 3; ++run) {
        crashed.push_back(CrashOnce());
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        ASSERT_NE(crashed.back(), 0) << "crash " << run;
    }
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(fs::is_regular_file(Archive(n))) << n;
        const std::string report = Report(n);
        EXPECT_NE(report.find("Process: " + std::to_string(crashed[2 - n]) + ","), std::string::npos)
            << "archive " << n << "\n"
            << report;
    }
    EXPECT_FALSE(fs::exists(Archive(3)));
}

}  // namespace
