// The sample game's menu and its yes/no dialog, run from the real scripts and the real resource
// script and fonts on the Null backend with injected mouse and keys: what the menu shows, its
// buttons reaching the script, the dialog opening over it and handing the menu back, and bad
// screen scripts that are reported while the game goes on to its menu.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Game/GameResources.h"
#include "Screens/Common/CreditsScreen.h"
#include "Screens/Common/CreditsText.h"
#include "Screens/Common/ScriptedScreen.h"
#include "Script/ScriptManager.h"
#include "Support/NullEngine.h"
#include "Support/SampleScreenTest.h"
#include "Support/ScriptLog.h"

using TessikFramework::CEntity;

namespace {

const char kMenu[] = "data/Lua/Screens/Menu.lua";
const char kDialog[] = "data/Lua/Screens/DialogYesNo.lua";
const char kCredits[] = "data/Lua/Screens/Credits.lua";

const char* const kCallbacks[] = {
    "OnSceneLoad",        "OnGainFocus",        "OnLostFocus",        "OnScreenShown",
    "OnButtonPress",      "OnButtonMouseEnter", "OnButtonMouseLeave", "OnMouseMove",
    "OnObjectMouseLeave", "OnObjectMouseEnter", "OnUpdate",           "OnObjectMouseDown",
    "OnToolApply",        "OnObjectMouseUp",    "OnObjectRightMouseDown", "OnObjectRightMouseUp",
    "OnSetTool",          "GetWindow",
};

// Each button and its caption's string-table key; the volume's caption adds the level.
const struct {
    const char* name;
    const char* caption;
} kMenuButtons[] = {{"Play", "MENU_PLAY"},         {"Credits", "MENU_CREDITS"}, {"Windowed", "MENU_WINDOWED"},
                    {"Volume", "MENU_VOLUME"},     {"Exit", "MENU_EXIT"}};

// The frames a screen needs to fade in from 0.2 (2 units a second, 10 ms frames), and a few more.
const int kFade = 45;

class MenuScreenTest : public TestSupport::SampleScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SampleScreenTest::SetUp());
        // The state outlives the tests: no callback or state table of an earlier test remains.
        std::string reset = "MenuScreen = nil DialogYesNo = nil CreditsScreen = nil";
        for (const char* name : kCallbacks) reset += std::string(" ") + name + " = nil";
        host->DoString(reset);
        ASSERT_NE(FontRegistry::Find("Options"), nullptr);
        StringManager::Instance()->Load("data\\Text\\Czech.txt");
    }

    void MoveTo(float x, float y) {
        hge.MouseMove(x, y);
        Run();
    }
    // Over the point, then a press and a release in frames of their own.
    void ClickAt(float x, float y) {
        MoveTo(x, y);
        hge.MouseDown();
        Run();
        hge.MouseUp();
        Run();
    }
    void PressKey(int key) {
        hge.Key(key);
        Run(2);
    }

    CScriptedScreen* Current() const {
        return dynamic_cast<CScriptedScreen*>(GameManager::GetInstance()->GetCurrentScreen());
    }

    // The screen's child buttons by name.
    static CButtonExEntity* Button(CEntity* screen, const std::string& name) {
        for (CEntity* child : screen->GetChildren())
            if (child->GetName() == name && !child->IsDead())
                if (auto* button = dynamic_cast<CButtonExEntity*>(child)) return button;
        return nullptr;
    }

    // The credits opened over the menu; Back closes them and hands the menu back.
    void CloseCredits(CScriptedScreen* menu) {
        CScriptedScreen* credits = Current();
        ASSERT_NE(credits, nullptr);
        ASSERT_NE(credits, menu);
        EXPECT_EQ(credits->GetName(), kCredits);
        // Drawn over the menu, whose buttons would otherwise cover the window and the list.
        EXPECT_GT(credits->GetLayer(), menu->GetLayer());
        // The sample script's window and small logo reach the list.
        auto* screen = dynamic_cast<CCreditsScreen*>(credits);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->GetCreditsText(), nullptr);
        EXPECT_FLOAT_EQ(screen->GetCreditsText()->GetTextX(), 512);
        EXPECT_FLOAT_EQ(screen->GetCreditsText()->GetStartY(), 530);
        EXPECT_NE(screen->GetCreditsText()->GetLogoMini(), nullptr);
        Run(kFade);
        CButtonExEntity* back = Button(credits, "Back");
        ASSERT_NE(back, nullptr);
        ClickAt(back->GetScrX(), back->GetScrY());
        Run(kFade + 20);
        EXPECT_EQ(Current(), menu);
    }

    std::vector<std::string> LuaInfoRows() const {
        std::vector<std::string> rows;
        for (const std::string& row : Rows())
            if (row.compare(0, 11, "Info: Lua: ") == 0) rows.push_back(row.substr(11));
        return rows;
    }
};

// Both languages' captions fit, the longer ones of Windowed and Volume among them: a game in a
// window at full volume.
class MenuLanguageTest : public MenuScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuLanguageTest, TheMenuShowsItsTitleAndButtonsWithWholeCaptions) {
    StringManager* strings = StringManager::Instance();
    strings->Load(GetParam());
    host->DoString("GetGameApp = function() return { IsFullScreen = function() return false end, "
                   "GetSoundVolume = function() return 1 end } end");
    CScriptedScreen* menu = LoadScreen(kMenu);
    host->DoString("GetGameApp = nil");
    ASSERT_NE(menu, nullptr);
    Run(kFade);
    ASSERT_EQ(menu->GetOpacity(), 1);

    float previousBottom = -1;
    for (const auto& entry : kMenuButtons) {
        const std::string name = entry.name;
        SCOPED_TRACE(name);
        std::string text = strings->GetString(entry.caption);
        if (name == "Volume") text += " 100 %";
        if (name == "Windowed") text = strings->GetString("MENU_FULL_SCREEN");
        CButtonExEntity* button = Button(menu, name);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->GetUpSprite(), nullptr);  // the sprites of the resource script
        ASSERT_NE(button->GetCurrentSprite(), nullptr);  // drawn
        ASSERT_NE(button->GetCaption(), nullptr);
        EXPECT_EQ(button->GetCaption()->GetText(), text);
        // The caption fits its button, and the buttons stand apart, top to bottom.
        const float width = button->GetCurrentSprite()->GetWidth();
        const float height = button->GetCurrentSprite()->GetHeight();
        EXPECT_GT(button->GetCaption()->GetWidth(), 20);
        EXPECT_LT(button->GetCaption()->GetWidth(), width - 16);
        EXPECT_GT(button->GetScrY() - height / 2, previousBottom);
        previousBottom = button->GetScrY() + height / 2;
        EXPECT_LT(previousBottom, 768);
    }
    // The backdrop, the title and the subtitle, drawn below the buttons.
    int texts = 0;
    for (CEntity* child : menu->GetChildren())
        if (auto* text = dynamic_cast<CTextEntity*>(child)) {
            ++texts;
            EXPECT_FALSE(text->GetText().empty());
            EXPECT_GT(text->GetWidth(), 100);
        }
    EXPECT_EQ(texts, 2);
    hge.ClearRecords();
    Run();
    // Backdrop 1 + five buttons + the glyphs of the texts.
    EXPECT_GT(hge.Quads().size(), 1u + 5u + 20u);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

INSTANTIATE_TEST_SUITE_P(Tables, MenuLanguageTest,
                         ::testing::Values("data\\Text\\Czech.txt", "data\\Text\\English.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("Czech") != std::string::npos ? "Czech" : "English";
                         });

TEST_F(MenuScreenTest, ButtonsReachTheScriptAndTheDialogHandsTheMenuBack) {
    CScriptedScreen* menu = LoadScreen(kMenu);
    Run(kFade);
    const float x = Button(menu, "Play")->GetScrX();
    auto y = [&](const char* name) { return Button(menu, name)->GetScrY(); };

    // Play opens the first level over the menu (tests/Game/LevelPlayTest.cpp), so it is left out.
    ClickAt(x, y("Volume"));
    ClickAt(x, y("Credits"));
    EXPECT_EQ(LuaInfoRows(), (std::vector<std::string>{"Menu: Volume 0.75", "Menu: Credits"}));
    ASSERT_NO_FATAL_FAILURE(CloseCredits(menu));
    // Between two buttons nothing is hit.
    ClickAt(x, (y("Play") + y("Credits")) / 2);
    EXPECT_EQ(LuaInfoRows().size(), 2u);

    // Exit opens the dialog over the menu; the menu hears nothing while it is open.
    ClickAt(x, y("Exit"));
    CScriptedScreen* dialog = Current();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog, menu);
    EXPECT_EQ(dialog->GetName(), kDialog);
    EXPECT_TRUE(dialog->IsFocused());
    EXPECT_FALSE(menu->IsFocused());
    Run(kFade);
    ASSERT_NE(Button(dialog, "Yes"), nullptr);
    ASSERT_NE(Button(dialog, "No"), nullptr);
    EXPECT_GT(dialog->GetLayer(), menu->GetLayer());
    ClickAt(x, y("Play"));  // under the dialog's window
    EXPECT_EQ(LuaInfoRows().size(), 2u);

    // "No" closes it; the menu's script is live again and its buttons answer.
    ClickAt(Button(dialog, "No")->GetScrX(), Button(dialog, "No")->GetScrY());
    Run(kFade + 20);
    EXPECT_EQ(Current(), menu);
    EXPECT_TRUE(menu->IsFocused());
    EXPECT_TRUE(menu->IsInputAllowed());
    ClickAt(x, y("Credits"));
    EXPECT_EQ(LuaInfoRows().back(), "Menu: Credits");
    ASSERT_NO_FATAL_FAILURE(CloseCredits(menu));

    // Escape is Exit's hot key; Enter answers "Yes", which closes the dialog (there is no exit
    // for scripts yet).
    PressKey(HGEK_ESCAPE);
    dialog = Current();
    ASSERT_NE(dialog, menu);
    EXPECT_EQ(dialog->GetName(), kDialog);
    Run(kFade);
    PressKey(HGEK_ENTER);
    EXPECT_EQ(LuaInfoRows().back(), "DialogYesNo: the program has no exit for scripts yet");
    Run(kFade + 20);
    EXPECT_EQ(Current(), menu);
    ClickAt(x, y("Windowed"));
    EXPECT_EQ(LuaInfoRows().back(), "Menu: Windowed - no game application");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

struct BadScript {
    const char* name;
    std::string text;
    const char* firstError;  // found in the first report
};

void PrintTo(const BadScript& script, std::ostream* out) { *out << script.name; }

std::string EveryCallbackRaises() {
    std::string text;
    for (const char* name : kCallbacks) text += std::string("function ") + name + "() error('boom " + name + "') end\n";
    return text;
}

class BadScreenScriptTest : public MenuScreenTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScreenScriptTest, IsReportedAtMostOncePerFrameAndTheGameGoesOnToItsMenu) {
    const BadScript& bad = GetParam();
    TestSupport::WriteWholeFile(folder / "Bad.lua", bad.text);
    // The first report of the run may bring reports of its own (the console starting).
    host->DoString("error('warm-up')");
    const size_t warm = ErrorRows().size();

    CScriptedScreen* screen = LoadScreen(Path("Bad.lua"));
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> errors = ErrorRows();
    ASSERT_GT(errors.size(), warm);
    EXPECT_NE(errors[warm].find(bad.firstError), std::string::npos) << errors[warm];
    Run(kFade);
    EXPECT_EQ(screen->GetOpacity(), 1);
    // Still frames: one report each (the per-frame callback), never more.
    const size_t before = ErrorRows().size();
    Run(10);
    EXPECT_EQ(ErrorRows().size(), before + 10);
    // A moved frame adds the mouse callback's report, once.
    MoveTo(40, 40);
    EXPECT_EQ(ErrorRows().size(), before + 12);

    // The screen ends as screens do, and the menu that opens next works.
    screen->ScreenDestroy();
    Run(kFade + 20);
    EXPECT_EQ(Current(), nullptr);
    CScriptedScreen* menu = LoadScreen(kMenu);
    Run(kFade);
    const size_t settled = ErrorRows().size();
    ClickAt(Button(menu, "Play")->GetScrX(), Button(menu, "Play")->GetScrY());
    Run(5);
    EXPECT_EQ(LuaInfoRows(), std::vector<std::string>{"Menu: Play"});
    EXPECT_EQ(ErrorRows().size(), settled);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BadScreenScriptTest,
                         ::testing::Values(BadScript{"SyntaxError", "function OnSceneLoad(\n", "Bad.lua:"},
                                           BadScript{"DefinesNothing", "", "Lua error: "},
                                           BadScript{"EveryCallbackRaises", EveryCallbackRaises(), "boom OnSceneLoad"}),
                         [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

}  // namespace
