#include "Platform/CrashReport/BugTrap.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "Platform/CrashReport/StoredZip.h"
#include "Platform/System/CodePage.h"

namespace {

// Everything the handler touches is static and set up before any crash: a crash handler may
// neither allocate nor take a lock that the crashed code could be holding.
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

char g_appName[1024] = "";
BT_ErrHandler g_preErrHandler = nullptr;
intptr_t g_preErrParam = 0;
std::atomic<int> g_activity{BTA_SAVEREPORT};
std::atomic<uint32_t> g_flags{BTF_NONE};

// What is being reported; the snapshot writer reads it.
struct CrashContext {
    enum Kind { None, Signal, Terminate } kind = None;
    int signal = 0;
    int code = 0;
    const void* address = nullptr;
    pid_t sender = 0;
};
CrashContext g_context;
char g_reason[2048] = "";

std::atomic_flag g_inCrash = ATOMIC_FLAG_INIT;
std::atomic<long> g_crashThread{0};
std::atomic_flag g_snapshotBusy = ATOMIC_FLAG_INIT;

alignas(16) char g_altStack[256 * 1024];
char g_report[4 * 1024 * 1024];

CrashReport::BacktraceStep g_backtraceStep = backtrace;
// The archive being written, and whether its writer is inside the backtrace step: the two things
// the watchdog needs to write it again without the backtrace.
const char* volatile g_snapshotFile = nullptr;
volatile sig_atomic_t g_inBacktrace = 0;
volatile sig_atomic_t g_backtraceTimedOut = 0;

const char kEntryName[] = "crashreport.txt";

long CurrentThreadId() { return long(syscall(SYS_gettid)); }

void CopyText(char* dst, size_t capacity, const char* src) {
    size_t n = std::strlen(src);
    if (n >= capacity) n = capacity - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Appends into a fixed buffer; whatever does not fit is cut off.
class ReportText {
public:
    ReportText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    void Text(const char* s) { Bytes(s, std::strlen(s)); }
    void Bytes(const char* s, size_t n) {
        if (n > Remaining()) n = Remaining();
        std::memcpy(m_buffer + m_size, s, n);
        m_size += n;
    }
    void Decimal(uint64_t v, int minDigits = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v || n < minDigits);
        while (n) Bytes(&digits[--n], 1);
    }
    void Signed(int64_t v) {
        if (v < 0) {
            Text("-");
            Decimal(uint64_t(0) - uint64_t(v));
        } else {
            Decimal(uint64_t(v));
        }
    }
    void Hex(uint64_t v) {
        static const char kDigits[] = "0123456789abcdef";
        char out[18] = {'0', 'x'};
        for (int i = 0; i < 16; ++i) out[2 + i] = kDigits[(v >> (60 - 4 * i)) & 0xF];
        Bytes(out, sizeof out);
    }
    // Room for a read(2) straight into the buffer.
    char* Tail() { return m_buffer + m_size; }
    size_t Remaining() const { return m_capacity - m_size; }
    void Grow(size_t n) { m_size += n; }
    const char* Data() const { return m_buffer; }
    size_t Size() const { return m_size; }

private:
    char* m_buffer;
    size_t m_capacity;
    size_t m_size = 0;
};

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    }
    return "signal";
}

void AppendFile(ReportText& out, const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.Text("(cannot be read)\n");
        return;
    }
    for (;;) {
        if (out.Remaining() == 0) break;
        ssize_t n = ::read(fd, out.Tail(), out.Remaining());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.Grow(size_t(n));
    }
    ::close(fd);
}

// backtrace_symbols_fd writes without allocating; a pipe brings its lines into the report.
void AppendBacktrace(ReportText& out) {
    if (g_backtraceTimedOut) {
        out.Text("(not taken: the unwinder did not return)\n");
        return;
    }
    void* frames[64];
    g_inBacktrace = 1;
    int count = g_backtraceStep(frames, 64);
    g_inBacktrace = 0;
    int fds[2];
    if (count > 0 && pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        backtrace_symbols_fd(frames, count, fds[1]);
        ::close(fds[1]);
        for (;;) {
            if (out.Remaining() == 0) break;
            ssize_t n = ::read(fds[0], out.Tail(), out.Remaining());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.Grow(size_t(n));
        }
        ::close(fds[0]);
        return;
    }
    for (int i = 0; i < count; ++i) {
        out.Hex(uint64_t(reinterpret_cast<uintptr_t>(frames[i])));
        out.Text("\n");
    }
}

void BuildReport(ReportText& out, const CrashReport::ZipTime& now) {
    out.Text("Crash report\nApplication: ");
    out.Text(g_appName);
    out.Text("\nProcess: ");
    out.Decimal(uint64_t(getpid()));
    out.Text(", thread ");
    out.Decimal(uint64_t(CurrentThreadId()));
    out.Text("\nTime: ");
    out.Decimal(uint64_t(now.year), 4);
    out.Text("-");
    out.Decimal(uint64_t(now.month), 2);
    out.Text("-");
    out.Decimal(uint64_t(now.day), 2);
    out.Text(" ");
    out.Decimal(uint64_t(now.hour), 2);
    out.Text(":");
    out.Decimal(uint64_t(now.minute), 2);
    out.Text(":");
    out.Decimal(uint64_t(now.second), 2);
    out.Text(" UTC\n");
    switch (g_context.kind) {
    case CrashContext::Signal:
        out.Text("Signal: ");
        out.Decimal(uint64_t(g_context.signal));
        out.Text(" ");
        out.Text(SignalName(g_context.signal));
        out.Text(", code ");
        out.Signed(g_context.code);
        // A positive code means the kernel raised it for a fault; otherwise a process sent it
        // (abort, kill) and there is no fault address.
        if (g_context.code > 0) {
            out.Text("\nFault address: ");
            out.Hex(uint64_t(reinterpret_cast<uintptr_t>(g_context.address)));
        } else {
            out.Text("\nSent by process ");
            out.Decimal(uint64_t(g_context.sender));
        }
        out.Text("\n");
        break;
    case CrashContext::Terminate:
        out.Text("Reason: ");
        out.Text(g_reason);
        out.Text("\n");
        break;
    case CrashContext::None:
        out.Text("Reason: snapshot on request\n");
        break;
    }
    out.Text("\nBacktrace:\n");
    AppendBacktrace(out);
    out.Text("\nMemory map (/proc/self/maps):\n");
    AppendFile(out, "/proc/self/maps");
    if (out.Remaining() == 0) {
        static const char kCut[] = "\n(report cut short)\n";
        // Overwrite the end so the reader sees the cut.
        std::memcpy(out.Tail() - (sizeof kCut - 1), kCut, sizeof kCut - 1);
    }
}

void HandleError() {
    if (g_preErrHandler) g_preErrHandler(g_preErrParam);
}

// The sanitizer's hook before a call that does not return reads /proc/self/maps through malloc
// when it runs on the alternate stack, and so waits forever for an allocator lock that the
// interrupted code may hold; the code between the report and the death runs without it.
#if defined(__SANITIZE_ADDRESS__)
#define CRASH_PATH_NO_ASAN __attribute__((no_sanitize_address))
#else
#define CRASH_PATH_NO_ASAN
#endif

CRASH_PATH_NO_ASAN [[noreturn]] void DieBy(int sig) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    _exit(128 + sig);
}

// Enters the one crash report of this process. A second crash on another thread waits for the
// first report to finish (the process dies with it); on the same thread it gives up at once.
bool EnterCrash() {
    const long self = CurrentThreadId();
    if (!g_inCrash.test_and_set()) {
        g_crashThread = self;
        return true;
    }
    if (g_crashThread != self) {
        struct timespec wait = {0, 10 * 1000 * 1000};
        for (int i = 0; i < 1000; ++i) nanosleep(&wait, nullptr);
    }
    return false;
}

bool WriteSnapshot(const char* fileName);

// Expiry of the watchdog, on the crashed thread. A writer stuck in the unwinder (a lock that the
// interrupted code holds) is abandoned: the report is written again without the backtrace. Then
// the process dies by its own signal, whatever step hung.
CRASH_PATH_NO_ASAN void OnWatchdog(int) {
    if (g_inBacktrace && g_snapshotFile) {
        g_inBacktrace = 0;
        g_backtraceTimedOut = 1;
        WriteSnapshot(g_snapshotFile);
    }
    DieBy(g_context.signal);
}

// Arms a one-shot timer that signals this thread after kWatchdogSeconds. Raw system calls: the
// library's timer functions are not async-signal-safe.
void ArmWatchdog() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnWatchdog;
    sa.sa_flags = SA_ONSTACK;
    sigfillset(&sa.sa_mask);
    if (sigaction(SIGALRM, &sa, nullptr) != 0) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);

    struct sigevent event;
    std::memset(&event, 0, sizeof event);
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = pid_t(CurrentThreadId());  // the library names it only in newer headers
    int timer = -1;
    if (syscall(SYS_timer_create, CLOCK_MONOTONIC, &event, &timer) != 0) return;
    struct itimerspec expiry;
    std::memset(&expiry, 0, sizeof expiry);
    expiry.it_value.tv_sec = CrashReport::kWatchdogSeconds;
    syscall(SYS_timer_settime, timer, 0, &expiry, nullptr);
}

CRASH_PATH_NO_ASAN void OnCrashSignal(int sig, siginfo_t* info, void*) {
    if (EnterCrash()) {
        ArmWatchdog();
        g_context.kind = CrashContext::Signal;
        g_context.signal = sig;
        g_context.code = info ? info->si_code : 0;
        g_context.address = info ? info->si_addr : nullptr;
        g_context.sender = info && info->si_code <= 0 ? info->si_pid : 0;
        HandleError();
    }
    DieBy(sig);
}

// The uncaught exception in words; runs in the terminate handler, where allocating is fine.
void DescribeCurrentException() {
    std::string text = "uncaught C++ exception";
    std::exception_ptr current = std::current_exception();
    if (!current) {
        text = "std::terminate called without an active exception";
    } else {
        if (std::type_info* type = abi::__cxa_current_exception_type()) {
            int status = 0;
            char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            text += " of type ";
            text += (status == 0 && name) ? name : type->name();
            std::free(name);
        }
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text += ": ";
            text += e.what();
        } catch (...) {
        }
    }
    CopyText(g_reason, sizeof g_reason, text.c_str());
}

}  // namespace

void BT_SetAppName(const char* appName) {
    CopyText(g_appName, sizeof g_appName, Platform::Cp1250ToUtf8(appName ? appName : "").c_str());
}

void BT_SetPreErrHandler(BT_ErrHandler handler, intptr_t param) {
    g_preErrParam = param;
    g_preErrHandler = handler;
}

void BT_SetActivityType(int activity) { g_activity = activity; }

void BT_SetFlags(uint32_t flags) { g_flags = flags; }

void BT_InstallSehFilter() {
    // The first backtrace loads the unwinder; do it now, not in the handler.
    void* warmUp[4];
    backtrace(warmUp, 4);

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = OnCrashSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kCrashSignals) sigaddset(&sa.sa_mask, sig);
    for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
}

void BT_CallCppFilter() {
    DescribeCurrentException();
    if (EnterCrash()) {
        g_context.kind = CrashContext::Terminate;
        g_context.signal = SIGABRT;
        ArmWatchdog();
        HandleError();
    }
    DieBy(SIGABRT);
}

namespace {

bool WriteSnapshot(const char* fileName) {
    struct timespec now = {0, 0};
    clock_gettime(CLOCK_REALTIME, &now);
    const CrashReport::ZipTime time = CrashReport::ZipTimeFromUnix(int64_t(now.tv_sec));
    ReportText report(g_report, sizeof g_report);
    BuildReport(report, time);

    bool ok = false;
    int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ok = CrashReport::WriteStoredZip(fd, kEntryName, report.Data(), report.Size(), time);
        if (::close(fd) != 0) ok = false;
        if (!ok) ::unlink(fileName);
    }
    return ok;
}

}  // namespace

void CrashReport::SetBacktraceStep(BacktraceStep step) { g_backtraceStep = step ? step : backtrace; }

bool BT_SaveSnapshot(const char* fileName) {
    if (!fileName || !*fileName) return false;
    if (g_snapshotBusy.test_and_set()) return false;
    g_snapshotFile = fileName;
    const bool ok = WriteSnapshot(fileName);
    g_snapshotFile = nullptr;
    g_snapshotBusy.clear();
    return ok;
}
