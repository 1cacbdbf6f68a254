// Child processes for tests: a program run without a shell (tools such as unzip), and a forked
// child that may crash on purpose.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

// Environment entries for a child that runs the real program under the sanitizers: leaks are
// reported (the child then exits non-zero), except those inside the system libraries.
inline std::vector<std::string> ChildSanitizerEnvironment() {
    return {"ASAN_OPTIONS=detect_leaks=1",
            std::string("LSAN_OPTIONS=suppressions=") + SKELLAN_SOURCE_DIR + "/tests/lsan.supp"};
}

// The program's exit code, or -1 when it could not start or did not exit normally. With output,
// its standard output (standard error is dropped).
inline int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr) {
    if (args.empty()) return -1;
    char capture[] = "/tmp/runprogram-XXXXXX";
    if (output) {
        int fd = ::mkstemp(capture);
        if (fd < 0) return -1;
        ::close(fd);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output ? capture : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (output) std::remove(capture);
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (output) {
        std::ifstream in(capture, std::ios::binary);
        output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(capture);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a forked child, without core dumps; answers the child's raw wait status (-1 when
// fork fails). A body that returns ends the child with exit code 0.
template <class Body>
int RunInChild(Body body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace TestSupport
