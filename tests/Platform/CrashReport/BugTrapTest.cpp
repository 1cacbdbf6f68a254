#include "Platform/CrashReport/BugTrap.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "Support/RunProgram.h"

namespace fs = std::filesystem;
using TestSupport::RunInChild;
using TestSupport::RunProgram;

namespace {

// The archive the test pre-error handler writes; set before the child crashes.
char g_snapshotPath[4096];
int g_handlerCalls = 0;

bool SaveToTestPath(intptr_t param) {
    ++g_handlerCalls;
    if (param != 42) return false;
    return BT_SaveSnapshot(g_snapshotPath);
}

void Install(const std::string& archive) {
    std::strncpy(g_snapshotPath, archive.c_str(), sizeof g_snapshotPath - 1);
    BT_SetAppName("Skellan Tobbel 2: Ostrel Kamby \xE8");
    BT_SetPreErrHandler(SaveToTestPath, 42);
    BT_SetActivityType(BTA_SAVEREPORT);
    BT_SetFlags(BTF_DETAILEDMODE | BTF_SCREENCAPTURE);
    BT_InstallSehFilter();
    std::set_terminate(BT_CallCppFilter);
}

// Kept out of line so the compiler cannot see the fault coming.
__attribute__((noinline)) void WriteToLowAddress() {
    *reinterpret_cast<volatile int*>(uintptr_t(0x10)) = 1;
}

__attribute__((noinline)) void Throw() { throw std::runtime_error("boom in the game"); }

volatile int g_depthLimit = 1 << 30;

// Runs out of stack: only a handler on its own stack can still report that.
__attribute__((noinline)) int Recurse(int depth) {
    volatile char frame[256];
    frame[0] = char(depth);
    if (depth >= g_depthLimit) return frame[0];
    return Recurse(depth + 1) + frame[0];
}

// The test framework would catch the exception; a noexcept frame makes it reach terminate.
void ThrowUncaught() noexcept { Throw(); }

}  // namespace

class BugTrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bugtrap-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        archive = (dir / "memory.dmp0.zip").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The report inside the archive, after unzip has tested it.
    std::string Report() {
        EXPECT_EQ(RunProgram({"unzip", "-t", archive}), 0) << archive;
        std::string text;
        EXPECT_EQ(RunProgram({"unzip", "-p", archive, "crashreport.txt"}, &text), 0);
        return text;
    }

    fs::path dir;
    std::string archive;
};

TEST_F(BugTrapTest, SnapshotOnRequestDescribesTheProcess) {
    BT_SetAppName("Snapshot \xE8");
    ASSERT_TRUE(BT_SaveSnapshot(archive.c_str()));
    std::string report = Report();
    EXPECT_NE(report.find("Application: Snapshot \xC4\x8D\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Reason: snapshot on request"), std::string::npos);
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
    EXPECT_NE(report.find("Memory map (/proc/self/maps):\n"), std::string::npos);
    EXPECT_NE(report.find("[stack]"), std::string::npos);
    // Stops short of the NUL: the text is the whole entry.
    EXPECT_EQ(report.find('\0'), std::string::npos);
}

TEST_F(BugTrapTest, SnapshotIntoAMissingFolderFails) {
    EXPECT_FALSE(BT_SaveSnapshot((dir / "no" / "such" / "a.zip").c_str()));
    EXPECT_FALSE(BT_SaveSnapshot(""));
    EXPECT_FALSE(BT_SaveSnapshot(nullptr));
}

TEST_F(BugTrapTest, EachCrashKindLeavesAReportAndDiesByItsSignal) {
    struct Case {
        const char* name;
        void (*crash)();
        int signal;
        const char* expected;
        const char* origin;  // a fault has an address, a sent signal a sender
    } cases[] = {
        {"fault", [] { WriteToLowAddress(); }, SIGSEGV, "Signal: 11 SIGSEGV",
         "Fault address: 0x0000000000000010"},
        {"stack overflow", [] { Recurse(0); }, SIGSEGV, "Signal: 11 SIGSEGV", "Fault address: 0x"},
        {"abort", [] { std::abort(); }, SIGABRT, "Signal: 6 SIGABRT", "Sent by process "},
        {"trap", [] { __builtin_trap(); }, SIGILL, "Signal: 4 SIGILL", "Fault address: 0x"},
        {"fpe", [] { raise(SIGFPE); }, SIGFPE, "Signal: 8 SIGFPE", "Sent by process "},
        {"bus", [] { raise(SIGBUS); }, SIGBUS, "Signal: 7 SIGBUS", "Sent by process "},
        {"exception", [] { ThrowUncaught(); }, SIGABRT,
         "Reason: uncaught C++ exception of type std::runtime_error: boom in the game", "Reason: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(archive);
        int status = RunInChild([&] {
            Install(archive);
            c.crash();
            ::_exit(99);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        ASSERT_TRUE(fs::exists(archive));
        std::string report = Report();
        EXPECT_NE(report.find(c.expected), std::string::npos) << report.substr(0, 600);
        EXPECT_NE(report.find(c.origin), std::string::npos) << report.substr(0, 600);
        EXPECT_NE(report.find("Application: Skellan Tobbel 2: Ostrel Kamby \xC4\x8D\n"), std::string::npos);
        EXPECT_NE(report.find("Memory map (/proc/self/maps):\n"), std::string::npos);
    }
}

TEST_F(BugTrapTest, TheBacktraceListsTheFrames) {
    int status = RunInChild([&] {
        Install(archive);
        WriteToLowAddress();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string report = Report();
    std::string trace = report.substr(report.find("Backtrace:"), report.find("Memory map") - report.find("Backtrace:"));
    // The test binary has no exported symbols, so the frames name the module and an address.
    EXPECT_NE(trace.find("[0x"), std::string::npos) << trace;
    EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 4) << trace;
}
