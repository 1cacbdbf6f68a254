// Opens a web address in the user's browser: posix_spawnp of xdg-open with the address as its
// one argument, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace Platform {

// False when the opener cannot be started. How it ends is known only later: see
// TakeFinishedWebLaunches.
bool OpenWebAddress(const std::string& url);

struct FinishedWebLaunch {
    std::string url;
    bool succeeded;  // the opener exited with status 0
};
// The launches whose opener has ended since the last call, in the order they ended. The openers
// are reaped off the caller's thread; any thread may collect them.
std::vector<FinishedWebLaunch> TakeFinishedWebLaunches();

// Tests replace the program that is spawned (null restores "xdg-open").
void SetUrlOpenerProgram(const char* program);

}  // namespace Platform
