// The real program's crash archives: started as a player starts it (working folder at the repo
// root, storage folder under a private XDG_DATA_HOME, offscreen GL driver), hit by SIGSEGV while
// it shows its first logo, it leaves a valid archive and dies by the signal; later crashes
// push the earlier archives one number up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/RunProgram.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// The first logo's first frame: from here on the program runs its frame loop.
const char kFirstLogoRow[] = "Logo shown: VantorLogo";

class CrashArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("crasharchive-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
        storage = home / "Dalmor Quenby" / "Tobbel the Skellan 2";
    }
    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        fs::remove_all(home);
    }

    fs::path Archive(int n) const { return storage / ("memory.dmp" + std::to_string(n) + ".zip"); }

    void Spawn() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            bool replaced = false;
            for (const char* name :
                 {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_DATA_HOME=", "ASAN_OPTIONS=", "LSAN_OPTIONS="})
                replaced = replaced || entry.compare(0, std::char_traits<char>::length(name), name) == 0;
            if (!replaced) env.push_back(entry);
        }
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("XDG_DATA_HOME=" + home.string());
        for (const std::string& option : TestSupport::ChildSanitizerEnvironment()) env.push_back(option);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        const std::string binary = std::string(SKELLAN_BINARY_DIR) + "/src/game";
        char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};

        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The crashes are meant: no core files.
            struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (::chdir(SKELLAN_SOURCE_DIR) != 0) ::_exit(126);
            ::execve(binary.c_str(), argv, envp.data());
            ::_exit(127);
        }
    }

    // True when the child has ended (status filled in); waits at most the given time.
    bool WaitForExit(int& status, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                return true;
            }
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    enum class Start { Running, NoOffscreenGl, Failed };

    // Starts the program and waits, with a deadline generous enough for a loaded sanitizer
    // build, until its first logo is on screen.
    Start StartUntilFirstLogo(std::string& why) {
        // The log keeps earlier runs: only a row more than they left counts.
        const size_t earlier = CountOf(ReadFile(storage / "Log.html"), kFirstLogoRow);
        Spawn();
        if (child <= 0) return Start::Failed;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (CountOf(ReadFile(storage / "Log.html"), kFirstLogoRow) > earlier) return Start::Running;
            if (WaitForExit(status, std::chrono::milliseconds(0))) {
                why = ReadFile(storage / "app.log");
                if (why.find("ERORR: Error HGE creating.") != std::string::npos) return Start::NoOffscreenGl;
                why = "the program ended by itself, status " + std::to_string(status) + "\n" + why;
                return Start::Failed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "no first logo within the deadline\n" + ReadFile(storage / "app.log");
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

    fs::path home, storage;
    pid_t child = -1;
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
