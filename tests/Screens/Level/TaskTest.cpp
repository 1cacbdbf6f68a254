// The task value: its object names, the key checks that report missing and empty texts on the
// developer console, and the script class "Task".
#include "Screens/Level/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/StringManager.h"
#include "Script/Console.h"
#include "TaskPanelFixture.h"

namespace {

typedef std::vector<std::string> Strings;

class TaskTest : public TaskPanelTest::LevelTest {
protected:
    void SetUp() override {
        // Made before the log is this test's: it reports the start-up script's missing commands.
        console = CConsole::GetInstance();
        ASSERT_NO_FATAL_FAILURE(LevelTest::SetUp());
        console->SetVisible(false);
        console->AddLine(kMark);
    }

    // The console lines added since the last call, oldest first. The console keeps only its
    // latest lines, so the place reached is marked by a line of the test's own.
    Strings NewLines() {
        Strings added;
        for (const std::string& line : console->GetLines()) {
            if (line == kMark) break;
            added.insert(added.begin(), line);
        }
        console->AddLine(kMark);
        return added;
    }

    static constexpr const char* kMark = "-- task test --";
    CConsole* console = nullptr;
};

TEST_F(TaskTest, ObjectNamesAreFoundOneOccurrenceAtATime) {
    CTask task("COIN", "COINS");
    task.AddObject("Coin1");
    task.AddObject("Coin2");
    task.AddObject("Coin1");
    EXPECT_EQ(task.GetNumberOfObjects(), 3);
    EXPECT_TRUE(task.HasObject("Coin2"));
    EXPECT_FALSE(task.HasObject("Coin3"));

    task.OnObjectFound("Coin1");
    EXPECT_EQ(task.GetObjectNames(), (Strings{"Coin2", "Coin1"}));
    task.OnObjectFound("Coin3");  // not listed
    EXPECT_EQ(task.GetNumberOfObjects(), 2);
    task.OnObjectFound("Coin1");
    task.OnObjectFound("Coin2");
    EXPECT_EQ(task.GetNumberOfObjects(), 0);
    task.OnObjectFound("Coin2");
    EXPECT_EQ(task.GetNumberOfObjects(), 0);

    // Copies are independent values.
    CTask copy = task;
    copy.AddObject("Extra");
    EXPECT_EQ(task.GetNumberOfObjects(), 0);
    EXPECT_EQ(copy.GetTextSingular(), "COIN");
    EXPECT_EQ(copy.GetTextPlural(), "COINS");
}

TEST_F(TaskTest, KeysWithoutATextAreReportedOnTheConsole) {
    struct Case {
        std::string singular, plural;
        Strings lines;
    };
    const std::vector<Case> cases = {
        {"COIN", "COINS", {}},
        {"COIN", "", {}},
        {"", "", {}},
        {"NOSUCH", "", {"ERROR: String \"NOSUCH\" was not found in localization"}},
        {"EMPTY", "", {"WARNING: String \"EMPTY\" has empty localization"}},
        {"COIN", "NOSUCHS", {"ERROR: String \"NOSUCHS\" was not found in localization"}},
        {"NOSUCH", "EMPTY",
         {"ERROR: String \"NOSUCH\" was not found in localization", "WARNING: String \"EMPTY\" has empty localization"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.singular + "/" + c.plural);
        console->SetVisible(false);
        CTask task(c.singular, c.plural);
        EXPECT_EQ(NewLines(), c.lines);
        EXPECT_EQ(console->IsVisible(), !c.lines.empty());
        // A copy checks nothing again.
        CTask copy(task);
        EXPECT_TRUE(NewLines().empty());
    }
}

TEST_F(TaskTest, ScriptsBuildAndQueryTasks) {
    host->DoString(
        "t = Task('COIN', 'COINS') t:AddObject('A') t:AddObject('B') t:AddObject('A')\n"
        "t:OnObjectFound('A')\n"
        "names = t:GetObjectNames()\n"
        "one = Task('KEY')\n");
    EXPECT_EQ(Eval("t:GetTextSingular() .. '/' .. t:GetTextPlural()"), "COIN/COINS");
    EXPECT_EQ(Eval("t:GetNumberOfObjects()"), "2");
    EXPECT_EQ(Eval("t:HasObject('B')"), "true");
    EXPECT_EQ(Eval("t:HasObject('C')"), "false");
    EXPECT_EQ(Eval("one:GetTextPlural() == ''"), "true");
    // The list is the task's own: it stays usable after the script lets go of the task.
    host->DoString("t = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(Eval("names:size() .. ' ' .. names:get(0) .. ' ' .. names:get(1)"), "2 B A");
    EXPECT_EQ(ErrorRows(), Strings{});
    host->DoString("names = nil one = nil collectgarbage()");
}

}  // namespace
