#include "Platform/System/OpenUrl.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

std::mutex g_programMutex;
std::string g_program = "xdg-open";

// Filled by the reaper threads; never destroyed, since a reaper may outlive static destruction.
struct FinishedLaunches {
    std::mutex mutex;
    std::vector<FinishedWebLaunch> list;
};
FinishedLaunches& Finished() {
    static FinishedLaunches* finished = new FinishedLaunches;
    return *finished;
}

}  // namespace

std::vector<FinishedWebLaunch> TakeFinishedWebLaunches() {
    FinishedLaunches& finished = Finished();
    std::lock_guard<std::mutex> lock(finished.mutex);
    std::vector<FinishedWebLaunch> taken;
    taken.swap(finished.list);
    return taken;
}

void SetUrlOpenerProgram(const char* program) {
    std::lock_guard<std::mutex> lock(g_programMutex);
    g_program = program ? program : "xdg-open";
}

bool OpenWebAddress(const std::string& url) {
    std::string program;
    {
        std::lock_guard<std::mutex> lock(g_programMutex);
        program = g_program;
    }
    // The address is one argv entry of its own: no shell ever sees it.
    std::string address = url;
    char* argv[] = {&program[0], &address[0], nullptr};

    // The child starts with no blocked signals and the default action for the ones the game
    // may have changed, as a program started from a desktop would.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;

    // xdg-open may stay until the browser quits; reap it off the game's thread so the game
    // neither waits nor leaves a zombie behind. How it ended is collected by the game's thread.
    Finished();
    std::thread([pid, url] {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        const bool succeeded = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        FinishedLaunches& finished = Finished();
        std::lock_guard<std::mutex> lock(finished.mutex);
        finished.list.push_back({url, succeeded});
    }).detach();
    return true;
}

}  // namespace Platform
