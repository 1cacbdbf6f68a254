// Fixture for tests that run the real program as a player starts it: a folder of its own
// (unique per process and test) with the home the child gets as XDG_DATA_HOME, the game's
// storage folder under that home, and the child killed if a test leaves it running.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Support/LogRows.h"
#include "Support/RunProgram.h"

extern char** environ;

namespace TestSupport {

class GameProgramTest : public ::testing::Test {
protected:
    // prefix names the test's folder in the temporary folder.
    explicit GameProgramTest(const char* prefix) : m_prefix(prefix) {}

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               (m_prefix + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        home = root / "home";
        std::filesystem::create_directories(home);
        storage = home / "Dalmor Quenby" / "Tobbel the Skellan 2";
    }
    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        std::filesystem::remove_all(root);
    }

    // Starts the program in workDir (false when it cannot fork) with this process's environment,
    // the offscreen video driver, the dummy audio driver, the test's home and the sanitizer
    // options for a child; an entry of set ("NAME=value") replaces the one of its name. No core
    // files: some children are crashed on purpose.
    bool Spawn(const std::string& workDir, const std::vector<std::string>& set = {}) {
        std::vector<std::string> own = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                        "XDG_DATA_HOME=" + home.string()};
        for (const std::string& option : ChildSanitizerEnvironment()) own.push_back(option);
        for (const std::string& entry : set) {
            RemoveVariable(own, entry);
            own.push_back(entry);
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        for (const std::string& entry : own) RemoveVariable(env, entry);
        env.insert(env.end(), own.begin(), own.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        const std::string binary = std::string(SKELLAN_BINARY_DIR) + "/src/game";
        char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};

        child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (::chdir(workDir.c_str()) != 0) ::_exit(126);
            ::execve(binary.c_str(), argv, envp.data());
            ::_exit(127);
        }
        return true;
    }

    // True when the child has ended (status filled in); waits at most the given time, and looks
    // once even when that is none.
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

    std::string AppLog() const { return ReadWholeFile(storage / "app.log"); }

    std::filesystem::path root, home, storage;
    pid_t child = -1;

private:
    // Drops the entries of entry's name ("NAME=" and what follows) from list.
    static void RemoveVariable(std::vector<std::string>& list, const std::string& entry) {
        const size_t equals = entry.find('=');
        const std::string name = equals == std::string::npos ? entry + "=" : entry.substr(0, equals + 1);
        std::vector<std::string> kept;
        for (std::string& e : list)
            if (e.compare(0, name.size(), name) != 0) kept.push_back(std::move(e));
        list.swap(kept);
    }

    std::string m_prefix;
};

}  // namespace TestSupport
