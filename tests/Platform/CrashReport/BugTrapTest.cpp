#include "Platform/CrashReport/BugTrap.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "Support/RunProgram.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header ships with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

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

// Kept out of line, the address read at run time, so the compiler cannot see the fault coming
// (an optimised build otherwise warns of the constant address).
volatile uintptr_t g_lowAddress = 0x10;
__attribute__((noinline)) void WriteToLowAddress() {
    *reinterpret_cast<volatile int*>(g_lowAddress) = 1;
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

namespace {

// The unwinder stuck on a lock that the interrupted code holds.
int BlockingBacktrace(void**, int) {
    for (;;) ::pause();
}

// Like RunInChild, but a child still alive at the deadline is killed: -1.
template <typename Body>
int RunInChildFor(std::chrono::seconds limit, Body body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body();
        ::_exit(0);
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

}  // namespace

TEST_F(BugTrapTest, AReportWhoseBacktraceNeverReturnsIsWrittenWithoutItByTheWatchdog) {
    struct Case {
        const char* name;
        void (*crash)();
        const char* origin;
    } cases[] = {
        {"fault", [] { WriteToLowAddress(); }, "Fault address: 0x0000000000000010"},
        {"sent", [] { ::kill(::getpid(), SIGSEGV); }, "Sent by process "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(archive);
        const auto start = std::chrono::steady_clock::now();
        // Slack for a loaded sanitizer build; without the watchdog the child is never done.
        int status = RunInChildFor(std::chrono::seconds(CrashReport::kWatchdogSeconds + 30), [&] {
            Install(archive);
            CrashReport::SetBacktraceStep(BlockingBacktrace);
            c.crash();
            ::_exit(99);
        });
        ASSERT_NE(status, -1) << "still running after the watchdog time";
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(CrashReport::kWatchdogSeconds));
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        ASSERT_TRUE(fs::exists(archive));
        std::string report = Report();
        EXPECT_NE(report.find("Signal: 11 SIGSEGV"), std::string::npos) << report.substr(0, 600);
        EXPECT_NE(report.find(c.origin), std::string::npos) << report.substr(0, 600);
        EXPECT_NE(report.find("Backtrace:\n(not taken: the unwinder did not return)\n"), std::string::npos)
            << report.substr(0, 600);
        EXPECT_NE(report.find("Memory map (/proc/self/maps):\n"), std::string::npos);
        EXPECT_NE(report.find("[stack]"), std::string::npos);
    }
}

#if defined(__SANITIZE_ADDRESS__)
namespace {

// Set from the start of the crash report on: any allocation after it is one that can wait for
// an allocator lock held by the interrupted code.
volatile sig_atomic_t g_watchAllocations = 0;
const int kAllocatedInCrash = 77;

// The exit system call itself: the library's _exit runs the sanitizer's exit checks, which
// would wait for the allocator this hook is called from.
void ExitOnAllocation(const volatile void*, size_t) {
    if (g_watchAllocations) ::syscall(SYS_exit_group, kAllocatedInCrash);
}
void IgnoreFree(const volatile void*) {}

bool WatchThenSave(intptr_t) {
    g_watchAllocations = 1;
    return BT_SaveSnapshot(g_snapshotPath);
}

}  // namespace

// A crash may interrupt the main thread inside malloc, holding the allocator's lock: the handler
// on its alternate stack must not allocate, neither in the report nor on its way to the death.
TEST_F(BugTrapTest, TheCrashPathOnTheAlternateStackDoesNotAllocate) {
    int status = RunInChildFor(std::chrono::seconds(60), [&] {
        Install(archive);
        BT_SetPreErrHandler(WatchThenSave, 0);
        if (__sanitizer_install_malloc_and_free_hooks(ExitOnAllocation, IgnoreFree) == 0) ::_exit(98);
        ::kill(::getpid(), SIGSEGV);
        ::_exit(99);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << " (" << kAllocatedInCrash
                                     << ": allocated while crashing)";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    Report();
}
#endif
