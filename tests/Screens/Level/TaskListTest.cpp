// The task list of a real level with fonts whose glyphs are all 10 by 20: lines in the byte
// order of their texts from y 147, counts and plural texts, finished lines faded, wrapped texts,
// refilling, tasks sharing a text, the extra text and its separator, and the hover questions.
#include "Screens/Level/TaskList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Entities/AnimExEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/EntityManager.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/ScriptCall.h"
#include "TaskPanelFixture.h"

using TessikFramework::CEntity;

namespace {

class TaskListTest : public TaskPanelTest::LevelTest {
protected:
    // The level with these tasks, and its list filled.
    TaskList* List(const std::vector<CTask>& tasks) {
        level = Open();
        for (const CTask& task : tasks) level->AddTask(task);
        TaskList* list = level->GetTaskList();
        list->FillTaskList();
        engine.Frame(0);
        return list;
    }

    // The live text lines under the list, as "text@y", top to bottom.
    std::vector<std::string> Lines(TaskList* list) {
        std::vector<CTextEntity*> lines;
        for (CEntity* child : list->GetChildren()) {
            auto* line = dynamic_cast<CTextEntity*>(child);
            if (line && !line->IsDead() && line != list->GetExtraText()) lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end(), [](CTextEntity* a, CTextEntity* b) { return a->GetY() < b->GetY(); });
        std::vector<std::string> texts;
        for (CTextEntity* line : lines) texts.push_back(line->GetText() + "@" + std::to_string(int(line->GetY())));
        return texts;
    }

    LevelScreen* level = nullptr;
};

typedef std::vector<std::string> Strings;

TEST_F(TaskListTest, ACountedTaskShowsItsCountThenItsSingularTextThenFades) {
    TaskList* list = List({Task("COIN", "COINS", {"Coin1", "Coin2", "Coin3"})});
    CTextEntity* line = list->GetLine("COIN");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), "3 Coins");
    EXPECT_FLOAT_EQ(line->GetOpacity(), 1.0f);

    // Arrivals bring the copy the found object holds.
    CTask task = Task("COIN", "COINS", {"Coin3"});
    list->OnTaskObjectArrived(task);
    EXPECT_EQ(line->GetText(), "Coin");
    EXPECT_FLOAT_EQ(line->GetOpacity(), 1.0f);
    task.OnObjectFound("Coin3");
    list->OnTaskObjectArrived(task);
    EXPECT_EQ(line->GetText(), "Coin");
    EXPECT_FLOAT_EQ(line->GetOpacity(), 0.4f);
    // Still listed, in its place.
    EXPECT_EQ(Lines(list), (Strings{"Coin@147"}));
}

TEST_F(TaskListTest, LinesFollowTheByteOrderOfTheirTextsWhateverTheTaskOrder) {
    TaskList* list = List({Task("KEY", "", {"Key"}), Task("COIN", "", {"Coin"})});
    EXPECT_EQ(Lines(list), (Strings{"Coin@147", "Key@164"}));
    CTextEntity* coin = list->GetLine("COIN");
    EXPECT_FLOAT_EQ(coin->GetX(), 45);
    EXPECT_FLOAT_EQ(coin->GetScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(coin->GetZ(), 10);
    EXPECT_EQ(coin->GetName(), "COIN");
    EXPECT_EQ(coin->GetFont(), FontRegistry::Find("Bookman18"));
    const hgeRect& hit = coin->GetRelativeHitRect();
    EXPECT_FLOAT_EQ(hit.x1, -15);
    EXPECT_FLOAT_EQ(hit.y2 - hit.y1, 13);
    // Each line carries its marker, and all of them belong to the entity manager.
    ASSERT_EQ(coin->GetChildren().size(), 1u);
    const std::vector<CEntity*>& all = engine.Manager().GetEntities();
    EXPECT_NE(std::find(all.begin(), all.end(), coin), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), coin->GetChildren()[0]), all.end());
}

TEST_F(TaskListTest, AWrappedTextMovesTheNextLineDownByTwoLines) {
    // At 0.9 the glyphs are 9 wide: 14 of them fit into the line's 145.
    TaskList* list = List({Task("KEY", "", {"Key"}), Task("CANDLE", "", {"Candle"})});
    EXPECT_EQ(Lines(list), (Strings{"Golden candle sticks@147", "Key@178"}));
    const hgeRect& hit = list->GetLine("CANDLE")->GetRelativeHitRect();
    EXPECT_FLOAT_EQ(hit.y2 - hit.y1, 2 * 13 + 14.0f / 3.0f);
    // The shared font is left at its own scale.
    EXPECT_FLOAT_EQ(FontRegistry::Find("Bookman18")->GetScale(), 1.0f);
}

TEST_F(TaskListTest, FillingAgainLeavesOneLinePerTask) {
    TaskList* list = List({Task("KEY", "", {"Key"}), Task("COIN", "COINS", {"Coin1", "Coin2"})});
    const size_t children = list->GetChildren().size();
    list->FillTaskList();
    list->FillTaskList();
    engine.Frame(0);
    EXPECT_EQ(Lines(list), (Strings{"2 Coins@147", "Key@164"}));
    // The replaced lines are deleted, the last of them (still pending when replaced) a frame
    // later; counted, as a freed line's address may belong to a later one.
    engine.Frame(0);
    EXPECT_EQ(list->GetChildren().size(), children);
}

TEST_F(TaskListTest, TasksSharingATextBothGetALine) {
    TaskList* list = List({Task("KEY_TOO", "", {"Key2"}), Task("KEY", "", {"Key1"}), Task("COIN", "", {"Coin"})});
    // Same text: by key.
    EXPECT_EQ(Lines(list), (Strings{"Coin@147", "Key@164", "Key@181"}));
    EXPECT_FLOAT_EQ(list->GetLine("KEY")->GetY(), 164);
    EXPECT_FLOAT_EQ(list->GetLine("KEY_TOO")->GetY(), 181);
    EXPECT_FLOAT_EQ(list->GetTaskTargetPosition("Key2").y, 181);

    // A repeated key is one task line: the first task's.
    level->AddTask(Task("COIN", "COINS", {"Coin2", "Coin3"}));
    list->FillTaskList();
    engine.Frame(0);
    EXPECT_EQ(Lines(list), (Strings{"Coin@147", "Key@164", "Key@181"}));
}

TEST_F(TaskListTest, ALongPluralTextIsShownWhole) {
    const std::string plural(300, 'x');
    Write("long.txt", "[HGESTRINGTABLE]\nMANY=\"One\"\nMANYS=\"" + plural + "\"\n");
    StringManager::Instance()->LoadTable(Path("long.txt").c_str());
    TaskList* list = List({Task("MANY", "MANYS", {"A", "B"})});
    EXPECT_EQ(list->GetLine("MANY")->GetText(), "2 " + plural);
}

TEST_F(TaskListTest, TasksWithoutATextGetNoLineAndAnEmptyTextIsLogged) {
    TaskList* list = List({Task("NOSUCH", "", {"Ghost"}), Task("EMPTY", "", {"Blank"})});
    EXPECT_EQ(list->GetLine("NOSUCH"), nullptr);
    ASSERT_NE(list->GetLine("EMPTY"), nullptr);
    const Strings rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Warning: Task text is empty for EMPTY"), rows.end());
    // The objects of a task without a line fly to the corner.
    hgeVector target = list->GetTaskTargetPosition("Ghost");
    EXPECT_FLOAT_EQ(target.x, 0);
    EXPECT_FLOAT_EQ(target.y, 0);
    target = list->GetTaskTargetPosition("Nobody");
    EXPECT_FLOAT_EQ(target.x, 0);
    // An arrival for a task without a line changes nothing.
    list->OnTaskObjectArrived(Task("NOSUCH", "", {}));
}

TEST_F(TaskListTest, TheTargetIsTheLinesScreenPosition) {
    TaskList* list = List({Task("COIN", "", {"Coin"})});
    CTextEntity* line = list->GetLine("COIN");
    const hgeVector target = list->GetTaskTargetPosition("Coin");
    EXPECT_FLOAT_EQ(target.x, line->GetScrX());
    EXPECT_FLOAT_EQ(target.y, line->GetScrY());
}

TEST_F(TaskListTest, VisibilityHidesTheLinesAndAsksForTheCover) {
    TaskList* list = List({Task("COIN", "", {"Coin"})});
    Journal();
    list->SetTaskListVisible(false);
    EXPECT_FALSE(list->IsTaskListVisible());
    EXPECT_TRUE(list->GetLine("COIN")->IsHidden());
    EXPECT_EQ(Journal(), "cover");
    // A refill keeps the choice.
    list->FillTaskList();
    EXPECT_TRUE(list->GetLine("COIN")->IsHidden());
    list->SetPhoneVisible(true);
    EXPECT_FALSE(list->IsHidden());
    EXPECT_FALSE(list->GetLine("COIN")->IsHidden());
    EXPECT_EQ(Journal(), "cover");
}

TEST_F(TaskListTest, TheExtraTextSitsBelowItsSeparator) {
    TaskList* list = List({});
    SpriteExEntity* separator = list->GetSeparator();
    EXPECT_FLOAT_EQ(separator->GetOpacity(), 0);
    EXPECT_FLOAT_EQ(separator->GetScaleX(), 140);

    // Two sentences, a line each: L = 20 (height 20, spacing 1).
    list->SetExtraTaskText("Find the key. Open the box.");
    EXPECT_EQ(list->GetExtraTaskText(), "Find the key. Open the box.");
    EXPECT_FLOAT_EQ(separator->GetOpacity(), 1);
    EXPECT_FLOAT_EQ(separator->GetY(), 555 - 2 * 20 - 20);

    list->SetExtraTaskText("");
    EXPECT_FLOAT_EQ(separator->GetOpacity(), 0);
    EXPECT_EQ(list->GetExtraTaskText(), "");

    list->SetExtraTaskText("Look.");
    list->CenterExtraTask();
    EXPECT_FLOAT_EQ(separator->GetOpacity(), 0);
    EXPECT_FLOAT_EQ(list->GetExtraText()->GetY(), 147);
    EXPECT_EQ(list->GetExtraText()->GetTextAlignment(), 0);
}

TEST_F(TaskListTest, HoverAsksForTheSilhouetteOfTheLineEntered) {
    Write("Scene.lua",
          "function OnScenePreLoad(field)\n"
          "  field:CreateObject('Coin1', CreateAnimationByTextureName('dot.png'), 300, 300, 1, 0, 1, 1)\n"
          "end\n");
    TaskList* list = List({Task("COIN", "", {"Coin1"}), Task("KEY", "", {"Key"})});
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    Journal();

    list->ButtonMouseEnter("NOT_A_LINE");
    EXPECT_EQ(Journal(), "");
    list->ButtonMouseEnter("COIN");
    EXPECT_EQ(Journal(), "can");
    EXPECT_NE(silhouette->GetAnimation(), nullptr);
    EXPECT_FALSE(silhouette->IsHidden());
    // Leaving a line other than the one entered last asks nothing.
    list->ButtonMouseLeave("KEY");
    EXPECT_FALSE(silhouette->IsHidden());
    list->ButtonMouseLeave("COIN");
    EXPECT_TRUE(silhouette->IsHidden());
}

TEST_F(TaskListTest, ScriptsReachTheListsMembers) {
    TaskList* list = List({Task("COIN", "", {"Coin"})});
    host->SetGlobal("list", list);
    host->DoString("list:SetExtraTaskText('Hello.') list:SetTaskListVisible(false) list:Update(0.1) list:Render()");
    EXPECT_EQ(list->GetExtraTaskText(), "Hello.");
    EXPECT_EQ(Eval("list:IsTaskListVisible()"), "false");
    EXPECT_EQ(Eval("list:GetExtraTaskText()"), "Hello.");
    host->DoString("list:FillTaskList() list:CenterExtraTask() list:SetPhoneVisible(true)");
    EXPECT_EQ(Eval("list:IsTaskListVisible()"), "true");
    EXPECT_TRUE(ErrorRows().empty());
    host->DoString("list = nil");
}

}  // namespace
