// The profiler: what each booking gives each section on an injected clock, the report rows it
// writes when it goes, the script class, and the report of the program's profiler at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Script/Profiler.h"
#include "Script/ScriptCall.h"
#include "Support/RunProgram.h"
#include "Support/ScopedEnv.h"
#include "Support/ScriptHost.h"

namespace {

// Runs profilers on a clock the test sets by hand: Make builds one that reads nowMs, At moves the
// time, and Begin and End each book what has passed since the booking before. Times and shares are
// read while the profiler lives; the report rows are written when it is destroyed, so tests of the
// report destroy it first. The last two tests are a pair: the second starts this executable again
// with only the first selected, passes the log's path in an environment variable and reads the
// rows once that process has ended.
typedef std::vector<std::string> RowList;

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

class ProfilerTest : public TestSupport::ScriptHostTest<ProfilerTest> {
public:
    void RegisterBindings() { RegisterProfiler(L); }

protected:
    // A profiler on the test's clock, made at the clock's present reading.
    std::unique_ptr<Profiler> Make() {
        // The clock reads the member at each call, so later calls of At are seen. It refers to the
        // fixture, which the profiler must therefore not outlive.
        return std::unique_ptr<Profiler>(new Profiler([this] { return nowMs; }));
    }
    // Takes seconds and stores milliseconds: At(1) sets 1000.
    void At(double seconds) { nowMs = static_cast<int64_t>(seconds * 1000); }

    int64_t nowMs = 0;
};

// Begin at 1 gives Else 1 second; End at 3 gives A 2 of the 3 so far, or 66.6667%. The 7 seconds
// up to the end go to Else, which then has 8 of 10, or 80%. A's share is not worked out again, so
// the percentages need not add up to 100.
TEST_F(ProfilerTest, ATenSecondRunReportsTheTotalAndEachShareAtItsLastBooking) {
    At(0);
    std::unique_ptr<Profiler> profiler = Make();
    At(1);
    profiler->Begin("A");
    At(3);
    profiler->End();
    EXPECT_DOUBLE_EQ(profiler->GetSections().at("Else").time, 1);
    EXPECT_DOUBLE_EQ(profiler->GetSections().at("A").time, 2);
    EXPECT_EQ(profiler->GetOpenSection(), "");
    At(10);
    profiler.reset();
    EXPECT_EQ(Rows(), (RowList{"Info: Profiler: Total session time - 10 second", "Info: Profiler: A - 66.6667%",
                             "Info: Profiler: Else - 80%"}));
}

// A second Begin does not close the first section. Else gets 1 second at Begin("A") and 3 more at
// Begin("B"), A gets no entry at all, and B gets the 2 seconds up to End.
TEST_F(ProfilerTest, TimeBetweenTwoBeginsGoesToElse) {
    std::unique_ptr<Profiler> profiler = Make();
    At(1);
    profiler->Begin("A");
    At(4);
    profiler->Begin("B");
    At(6);
    profiler->End();
    EXPECT_EQ(profiler->GetSections().count("A"), 0u);
    EXPECT_DOUBLE_EQ(profiler->GetSections().at("Else").time, 4);
    EXPECT_DOUBLE_EQ(profiler->GetSections().at("B").time, 2);
    EXPECT_DOUBLE_EQ(profiler->GetTotal(), 6);
}

TEST_F(ProfilerTest, EndWithoutAnOpenSectionBooksToTheEmptyName) {
    std::unique_ptr<Profiler> profiler = Make();
    At(2);
    profiler->End();
    ASSERT_EQ(profiler->GetSections().size(), 1u);
    EXPECT_DOUBLE_EQ(profiler->GetSections().at("").time, 2);
    EXPECT_DOUBLE_EQ(profiler->GetSections().at("").share, 1);
}

TEST_F(ProfilerTest, NoReportUnlessMoreThanOneSectionWasBooked) {
    Make().reset();
    {
        // The inner block destroys the profiler before the rows are read. It has booked one
        // section, the empty name; the profiler above was dropped without a single Begin or End.
        std::unique_ptr<Profiler> profiler = Make();
        At(5);
        profiler->End();
    }
    EXPECT_TRUE(Rows().empty()) << Rows().front();
}

// The clock never moves, so the total is 0 and a share would be 0 divided by 0; the report must
// show 0%.
TEST_F(ProfilerTest, SectionsBookedBeforeAnyTimePassedHaveNoShare) {
    std::unique_ptr<Profiler> profiler = Make();
    profiler->Begin("A");
    profiler->End();
    profiler.reset();
    EXPECT_EQ(Rows(), (RowList{"Info: Profiler: Total session time - 0 second", "Info: Profiler: A - 0%",
                             "Info: Profiler: Else - 0%"}));
}

TEST_F(ProfilerTest, ScriptsGetTheOneProfilerAndCannotFreeIt) {
    host->DoString(
        "local p = GetProfiler()\n"
        "same = rawequal(p, GetProfiler()) or p == GetProfiler()\n"
        "p:Begin('Scripted')\n"
        "p:End()\n"
        "p = nil collectgarbage('collect')\n");
    // Asked for after the script has dropped its reference and run a full collection: the sections
    // are still there, so collecting the script's handle did not destroy the profiler. Begin made
    // the entry for Else, End the one for Scripted.
    Profiler* profiler = Profiler::GetInstance();
    EXPECT_EQ(profiler->GetSections().count("Scripted"), 1u);
    EXPECT_EQ(profiler->GetSections().count("Else"), 1u);
    EXPECT_TRUE(ErrorRows().empty());
}

TEST(ProfilerClockTest, TheDefaultClockIsTheSteadyClockInMilliseconds) {
    const int64_t before = Profiler::SteadyClockMs();
    ::usleep(20 * 1000);
    const int64_t after = Profiler::SteadyClockMs();
    EXPECT_GE(after - before, 20);
    // The upper bound settles the unit: a clock counting microseconds would advance by at least
    // 20000 here.
    EXPECT_LT(after - before, 20 * 1000);
}

// The program's profiler goes at exit, after the process has finished, and the log must still
// take its rows. Run as a program of its own (this test program, with only the next test), in
// which the profiler is made before anything has used the log.
const char kExitChildVariable[] = "SKELLAN_PROFILER_EXIT_LOG";

TEST(ProfilerAtExitTest, ChildMakesTheProfilerFirst) {
    const char* path = std::getenv(kExitChildVariable);
    if (!path) GTEST_SKIP() << "run by ThePrograms ProfilerReportsIntoTheLogAtExit only";
    // Made ahead of the first call of GetGameLog on purpose: static objects are destroyed in the
    // reverse order of their making, so this is the order in which the log could be gone before
    // the report.
    Profiler* profiler = Profiler::GetInstance();
    profiler->Begin("Child");
    profiler->End();
    GetGameLog()->SetPath(path);
    GetGameLog()->WriteHeader();
}

TEST(ProfilerAtExitTest, TheProgramsProfilerReportsIntoTheLogAtExit) {
    // The child process inherits the variable; without this check, running this test there would
    // start yet another child.
    if (std::getenv(kExitChildVariable)) GTEST_SKIP();
    char self[4096] = {};
    // readlink writes no terminating zero; the cleared buffer and the one byte held back supply
    // it.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // The process id keeps test runs going on at the same time from sharing a log.
    const std::string log = ::testing::TempDir() + "profiler-exit-" + std::to_string(::getpid()) + ".html";
    std::remove(log.c_str());
    ScopedEnv env;
    env.Set(kExitChildVariable, log.c_str());
    for (const std::string& option : TestSupport::ChildSanitizerEnvironment()) {
        // Split at the first "=" only, because the value may contain further ones, as in
        // NAME=a=1:b=2.
        const size_t equals = option.find('=');
        env.Set(option.substr(0, equals).c_str(), option.substr(equals + 1).c_str());
    }
    const int status = TestSupport::RunProgram({self, "--gtest_filter=ProfilerAtExitTest.ChildMakesTheProfilerFirst"});
    EXPECT_EQ(status, 0);
    const RowList rows = TestSupport::LogPageRows(TestSupport::ReadWholeFile(log));
    // Removed before the checks, so a failed assertion leaves no file behind.
    std::remove(log.c_str());
    ASSERT_EQ(rows.size(), 3u) << ::testing::PrintToString(rows);
    // Only the beginnings are compared, since the times come from the real clock; the 0 expects a
    // total below one second.
    EXPECT_TRUE(StartsWith(rows[0], "Info: Profiler: Total session time - 0")) << rows[0];
    EXPECT_TRUE(StartsWith(rows[1], "Info: Profiler: Child - ")) << rows[1];
    EXPECT_TRUE(StartsWith(rows[2], "Info: Profiler: Else - ")) << rows[2];
}

}  // namespace
