// The crash reporter's exported names, as the game calls them. On this platform the reporter
// catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack, and uncaught C++
// exceptions through the terminate handler. On an error it calls the pre-error handler, which
// saves the report with BT_SaveSnapshot; then the process dies by its signal as it would have
// without the reporter. There is no user interface and no screen capture.
#pragma once

#include <cstdint>

// What the reporter does with a report. Only saving exists here; the others behave like it.
enum BUGTRAP_ACTIVITY {
    BTA_SHOWUI = 1,
    BTA_SAVEREPORT = 2,
    BTA_MAILREPORT = 3,
    BTA_SENDREPORT = 4,
};

// Report flags. Detailed mode is what this reporter always writes; a screen capture is never
// taken.
enum {
    BTF_NONE = 0x00,
    BTF_DETAILEDMODE = 0x01,
    BTF_SCREENCAPTURE = 0x20,
};

// Called on an error before the report is handled, with the parameter given at installation.
// It runs inside a signal handler: only async-signal-safe calls belong in it.
typedef bool (*BT_ErrHandler)(intptr_t param);

// Application name for the report; Windows-1250 text.
void BT_SetAppName(const char* appName);
void BT_SetPreErrHandler(BT_ErrHandler handler, intptr_t param);
void BT_SetActivityType(int activity);
void BT_SetFlags(uint32_t flags);
// Installs the signal handlers and the alternate stack of the calling thread.
void BT_InstallSehFilter();
// The terminate handler: reports the uncaught exception, then aborts with the default SIGABRT.
void BT_CallCppFilter();
// Writes a report of the process as it is now (in a crash: of the crash) as a zip archive.
// Async-signal-safe. False when the file cannot be written.
bool BT_SaveSnapshot(const char* fileName);

namespace CrashReport {

// A crash report that has not finished after this long (a lock held by the interrupted code, met
// in the unwinder or elsewhere) is cut short: a writer stuck in the backtrace writes the report
// again without it, and the process dies by its signal in any case.
constexpr unsigned kWatchdogSeconds = 5;

// The backtrace step of a report, glibc's backtrace unless a test puts in another; null restores it.
using BacktraceStep = int (*)(void** frames, int capacity);
void SetBacktraceStep(BacktraceStep step);

}  // namespace CrashReport
