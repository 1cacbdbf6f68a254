// Opens a web address in the user's browser: posix_spawnp of xdg-open with the address as its
// one argument, never through a shell.
#pragma once

#include <string>

namespace Platform {

bool OpenWebAddress(const std::string& url);

// Tests replace the program that is spawned (null restores "xdg-open").
void SetUrlOpenerProgram(const char* program);

}  // namespace Platform
