/*
 * Checks how crash archives are named and rotated, and what a crashing process leaves on disk.
 * Naming and rotation are tested on CrashArchives directly, with Fill laying out a folder and
 * Contents reading it back. The handler itself is installed only inside child processes, since its
 * signal ends the process. The parent then judges the wait status and opens the archives with the
 * unzip program, which has to be installed.
 */
#include "Framework/CrashHandler.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Support/RunProgram.h"

namespace fs = std::filesystem;
using TestSupport::RunInChild;
using TestSupport::RunProgram;

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. What an earlier run with
        // the same id left behind is removed before the folder is made.
        dir = fs::temp_directory_path() / ("crashhandler-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Archive(int n) const { return (dir / ("memory.dmp" + std::to_string(n) + ".zip")).string(); }

    // What the folder holds: archive number to its content, or "<dir>" for a folder.
    std::map<int, std::string> Contents() const {
        std::map<int, std::string> out;
        // The scan goes one past 5, the highest number that rotation fills, so an archive pushed
        // on to 6 would show up.
        for (int n = 0; n <= 6; ++n) {
            // Folders are tested first because exists is true for them as well.
            if (fs::is_directory(Archive(n))) {
                out[n] = "<dir>";
            } else if (fs::exists(Archive(n))) {
                std::ifstream in(Archive(n));
                out[n].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        return out;
    }

    void Fill(const std::map<int, std::string>& contents) const {
        for (auto& [n, text] : contents) {
            if (text == "<dir>") fs::create_directories(Archive(n));
            else std::ofstream(Archive(n)) << text;
        }
    }

    fs::path dir;
};

TEST_F(CrashHandlerTest, ArchiveNamesTakeEitherSeparator) {
    struct Case {
        const char* folder;
        const char* base;
    } cases[] = {
        {"/home/u/.local/share/Game/", "/home/u/.local/share/Game/memory.dmp"},
        {"/home/u/.local/share/Game\\", "/home/u/.local/share/Game/memory.dmp"},
        {"/home/u/.local/share/Game", "/home/u/.local/share/Game/memory.dmp"},
        {"/home/u/.local/share\\Dalmor Quenby\\Tobbel the Skellan 2\\",
         "/home/u/.local/share/Dalmor Quenby/Tobbel the Skellan 2/memory.dmp"},
        {".", "./memory.dmp"},
        {"", "memory.dmp"},
    };
    // Backslashes become slashes, and a separator is added only where the folder lacks one at its
    // end. An empty folder gets none, so the name stays relative.
    for (const Case& c : cases) {
        CrashArchives archives;
        archives.SetFolder(c.folder);
        EXPECT_EQ(archives.GetBase(), c.base) << c.folder;
        EXPECT_EQ(std::string(archives.GetSnapshotName()), std::string(c.base) + "0.zip");
        EXPECT_EQ(std::string(archives.GetName(5)), std::string(c.base) + "5.zip");
    }
}

TEST_F(CrashHandlerTest, RotationTable) {
    struct Case {
        const char* name;
        std::map<int, std::string> before, after;
    } cases[] = {
        {"none present", {}, {}},
        {"0 to 5 present",
         {{0, "a0"}, {1, "a1"}, {2, "a2"}, {3, "a3"}, {4, "a4"}, {5, "a5"}},
         {{1, "a0"}, {2, "a1"}, {3, "a2"}, {4, "a3"}, {5, "a4"}}},
        {"gaps close up one step", {{0, "a0"}, {2, "a2"}}, {{1, "a0"}, {3, "a2"}}},
        {"the oldest stays oldest", {{5, "a5"}}, {{5, "a5"}}},
        {"a folder named like an archive stays",
         {{0, "a0"}, {1, "a1"}, {2, "<dir>"}},
         {{1, "a0"}, {2, "<dir>"}}},
        {"a folder at number 0 is not moved", {{0, "<dir>"}, {1, "a1"}}, {{0, "<dir>"}, {2, "a1"}}},
        {"a sixth archive is no concern", {{6, "a6"}}, {{6, "a6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Fill(c.before);
        CrashArchives archives;
        archives.SetFolder(dir.string() + "\\");
        // Each archive moves up one number and number 0 becomes free. With 0 to 5 present a5 is
        // dropped, but alone it stays, as nothing arrives to replace it. A folder at 2 blocks a1,
        // which is then replaced by a0.
        archives.Rotate();
        EXPECT_EQ(Contents(), c.after);
    }
}

TEST_F(CrashHandlerTest, CrashRotatesAndLeavesAValidArchiveAndDiesBySignal) {
    fs::path second = dir / "second";
    fs::create_directories(second);
    Fill({{0, "previous crash"}});
    int status = RunInChild([&] {
        InstallCrashHandler(dir.string() + "\\", "Skellan Tobbel 2: Ostrel Kamby");
        // A second installation is ignored, folder and all.
        InstallCrashHandler(second.string() + "/", "other");
        // Through a volatile address, so the compiler sees no constant out-of-bounds store.
        volatile uintptr_t lowAddress = 0x10;
        *reinterpret_cast<volatile int*>(lowAddress) = 1;
        ::_exit(99);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    // After writing the archive the handler must still let the process die by the original signal,
    // so that its parent sees a crash.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    ASSERT_TRUE(fs::exists(Archive(0)));
    EXPECT_EQ(Contents()[1], "previous crash");
    EXPECT_TRUE(fs::is_empty(second));
    EXPECT_EQ(RunProgram({"unzip", "-t", Archive(0)}), 0);
    std::string report;
    EXPECT_EQ(RunProgram({"unzip", "-p", Archive(0)}, &report), 0);
    EXPECT_NE(report.find("Application: Skellan Tobbel 2: Ostrel Kamby\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Signal: 11 SIGSEGV"), std::string::npos);
    EXPECT_NE(report.find("Fault address: 0x0000000000000010"), std::string::npos);
}

TEST_F(CrashHandlerTest, SixCrashesKeepSixArchivesNewestFirst) {
    for (int crash = 1; crash <= 7; ++crash) {
        int status = RunInChild([&] {
            InstallCrashHandler(dir.string(), "crash " + std::to_string(crash));
            std::abort();
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGABRT);
    }
    std::map<int, std::string> contents = Contents();
    // Seven crashes leave six archives: number n holds crash 7 - n, so 0 has crash 7, 5 has crash
    // 2, and crash 1 is gone.
    ASSERT_EQ(contents.size(), 6u);
    for (int n = 0; n < 6; ++n) {
        std::string report;
        ASSERT_EQ(RunProgram({"unzip", "-p", Archive(n)}, &report), 0) << n;
        EXPECT_NE(report.find("Application: crash " + std::to_string(7 - n) + "\n"), std::string::npos) << n;
    }
}
