// The sample intro and the wrong-resolution dialog, run from the real scripts, resource script,
// fonts and Czech string table on the Null backend with injected mouse and keys: the intro's
// captions, the ways out of it into the menu (each marking the intro seen in the storage copy
// of the players' file), and the dialog's one button telling the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Game/GameResources.h"
#include "Screens/Common/ScriptedScreen.h"
#include "Script/ScriptCall.h"
#include "Script/ScriptManager.h"
#include "Support/NullEngine.h"
#include "Support/SampleScreenTest.h"
#include "Support/ScriptLog.h"

using TessikFramework::CEntity;

namespace {

// These paths also serve as screen names: LoadScreen takes them, and GetName() is compared with
// them later, so the spelling has to match exactly.
const char kIntro[] = "data/Lua/Screens/Intro.lua";
const char kMenu[] = "data/Lua/Screens/Menu.lua";
const char kDialog[] = "data/Lua/Screens/DialogWrongResolution.lua";

// Frames of 10 ms.
const int kFade = 60;
// Run counts frames, so Run(4 * kSecond) is 400 frames, or 4 seconds of game time, and kFade is
// 0.6 seconds.
const int kSecond = 100;

class IntroScreenTest : public TestSupport::SampleScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SampleScreenTest::SetUp());
        // The profiles go to the test's folder.
        host->DoFile("data/Lua/GameInit.lua");
        // The three screen globals are emptied after GameInit.lua has run, so a test meets only
        // the tables made by the screen scripts it loads.
        host->DoString("IntroScreen = nil DialogWrongResolution = nil MenuScreen = nil");
        manager = host->CallFunction<luabind::object>("GetProfileManager");
        // Both paths are set before LoadProfiles, which depends on them. Joining an empty name
        // adds a trailing separator: "/tmp/t" becomes "/tmp/t/".
        host->CallMethod(manager, "SetStoragePath", (folder / "").string());
        host->CallMethod(manager, "SetPlayersFile", std::string("data\\users.xml"));
        host->CallMethod(manager, "LoadProfiles");
        StringManager::Instance()->Load("data\\Text\\Czech.txt");
    }
    // One test replaces GetGameApp, so it is cleared here. The luabind object refers into the Lua
    // state and is emptied before the base class takes its fixture down.
    void TearDown() override {
        host->DoString("GetGameApp = nil");
        manager = luabind::object();
        SampleScreenTest::TearDown();
    }

    // Null when there is no current screen or when it is not a scripted one, hence the null checks
    // before GetName().
    CScriptedScreen* Current() const {
        return dynamic_cast<CScriptedScreen*>(GameManager::GetInstance()->GetCurrentScreen());
    }
    // Dead screens can still be in the manager's list, so they are left out of the count.
    static int LiveScreens(const std::string& name) {
        int count = 0;
        for (CScreenEx* screen : GameManager::GetInstance()->GetScreens())
            if (screen->GetName() == name && !screen->IsDead()) ++count;
        return count;
    }
    // Looks at direct children only and keeps their order, on which the caption and dialog checks
    // rely. The screen still owns the pointers.
    static std::vector<CTextEntity*> Texts(CEntity* screen) {
        std::vector<CTextEntity*> texts;
        for (CEntity* child : screen->GetChildren())
            if (auto* text = dynamic_cast<CTextEntity*>(child)) texts.push_back(text);
        return texts;
    }
    // Script errors reported from the files of this test (the menu's own are the menu test's).
    std::vector<std::string> OwnScriptErrors() const {
        std::vector<std::string> errors;
        for (const std::string& error : ErrorRows())
            for (const char* file : {"Intro.lua", "DialogWrongResolution.lua", "GameInit.lua"})
                if (error.find(file) != std::string::npos) errors.push_back(error);
        return errors;
    }
    // Empty until the players' file has been written to the storage folder; the caption test uses
    // this to show that nothing was saved early.
    std::string StorageCopy() const { return TestSupport::ReadWholeFile(folder / "users.xml"); }

    luabind::object manager;
};

TEST_F(IntroScreenTest, TheCaptionsFadeInAndTheMenuFollowsWhenTheyHaveStood) {
    // Whatever its name suggests, this answers false before the intro has been seen and true
    // afterwards, as the second call below confirms.
    ASSERT_FALSE(host->CallFunction<bool>("IsIntroMustBeShown"));
    CScriptedScreen* intro = LoadScreen(kIntro);
    ASSERT_NE(intro, nullptr);
    const std::vector<CTextEntity*> captions = Texts(intro);
    ASSERT_EQ(captions.size(), 3u);
    for (size_t i = 0; i < captions.size(); ++i) {
        const std::string key = "INTRO_" + std::to_string(i + 1);
        // Checked separately because both sides of the next comparison would agree if a missing
        // key gave the same text to the script and to the test.
        EXPECT_TRUE(StringManager::Instance()->HasString(key)) << key;
        EXPECT_EQ(captions[i]->GetText(), StringManager::Instance()->GetString(key));
    }
    // One after another: the first stands while the last is still transparent.
    Run(2 * kSecond);
    EXPECT_GT(captions[0]->GetOpacity(), 0.9f);
    EXPECT_EQ(captions[2]->GetOpacity(), 0.0f);
    Run(4 * kSecond);
    // Now 600 frames in: the last caption stands, yet the intro is still current and has saved
    // nothing. The next 400 frames take it past its end.
    EXPECT_GT(captions[2]->GetOpacity(), 0.9f);
    EXPECT_EQ(Current(), intro);
    EXPECT_EQ(StorageCopy(), "");

    Run(4 * kSecond);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetName(), kMenu);
    EXPECT_NE(StorageCopy().find("introSeen=\"1\""), std::string::npos) << StorageCopy();
    EXPECT_TRUE(host->CallFunction<bool>("IsIntroMustBeShown"));
    // The menu is already current here, but the intro may still be leaving; it is counted only
    // after the fade.
    Run(kFade);
    EXPECT_EQ(LiveScreens(kIntro), 0);
    EXPECT_EQ(LiveScreens(kMenu), 1);
    // The message calls front() only when the expectation fails, that is, when the list has at
    // least one entry.
    EXPECT_TRUE(OwnScriptErrors().empty()) << OwnScriptErrors().front();
}

// The action is a plain function pointer, so the lambdas below must capture nothing; the engine
// comes in as the argument.
struct WayOut {
    const char* name;
    void (*act)(TestSupport::NullEngine&);
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class IntroWayOutTest : public IntroScreenTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(IntroWayOutTest, OpensOneMenuAtOnceAndMarksTheIntroSeen) {
    CScriptedScreen* intro = LoadScreen(kIntro);
    ASSERT_NE(intro, nullptr);
    // One second is well before the captions run out, since the intro is still current after six,
    // so a menu within the next three frames comes from the input.
    Run(kSecond);
    GetParam().act(hge);
    Run(3);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetName(), kMenu);
    EXPECT_NE(StorageCopy().find("introSeen=\"1\""), std::string::npos) << StorageCopy();
    Run(kFade);
    EXPECT_EQ(LiveScreens(kIntro), 0);
    // Exactly one menu matters most for the combined case, where a second input must not open
    // another.
    EXPECT_EQ(LiveScreens(kMenu), 1);
    EXPECT_TRUE(OwnScriptErrors().empty()) << OwnScriptErrors().front();
}

// The last argument names each case by its label, which GoogleTest requires to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Intro, IntroWayOutTest,
    ::testing::Values(WayOut{"Click", [](TestSupport::NullEngine& e) { e.Click(700, 600); }},
                      WayOut{"Letter", [](TestSupport::NullEngine& e) { e.Type("x"); }},
                      WayOut{"Escape", [](TestSupport::NullEngine& e) { e.Key(HGEK_ESCAPE); }},
                      WayOut{"Space", [](TestSupport::NullEngine& e) { e.Key(HGEK_SPACE); }},
                      WayOut{"Enter", [](TestSupport::NullEngine& e) { e.Key(HGEK_ENTER); }},
                      WayOut{"ClickAndLetterTogether",
                             [](TestSupport::NullEngine& e) {
                                 // Both inputs are queued before any frame runs, so neither has
                                 // been handled when the other arrives.
                                 e.Type("x");
                                 e.Click(300, 200);
                             }}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// The screen after the intro here is a bare scene whose script defines no callbacks, as a level's
// may: a click on it reaches nothing of the intro's, and the intro keeps no reference to its
// screen.
TEST_F(IntroScreenTest, LeavesNoScreenReferenceAndNoCallbackBehind) {
    TestSupport::WriteWholeFile(folder / "Bare.lua",
                                "function OnSceneLoad(screen)\n"
                                "  local backdrop = CreateAnimation('data/Images/menubackground.png', 0, 0, 512, 384, 1, 0)\n"
                                "  screen:CreateObject('Backdrop', backdrop, 256, 192, 0, 0, 1, 1)\n"
                                "end\n");
    CScriptedScreen* intro = LoadScreen(kIntro);
    ASSERT_NE(intro, nullptr);
    // This has to follow LoadScreen: SetUp left IntroScreen nil, and the intro's script makes the
    // table whose menu field is redirected here.
    host->DoString("IntroScreen.menu = '" + Path("Bare.lua") + "'");
    Run(kSecond);
    hge.Click(700, 600);
    Run(3);
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->GetName(), Path("Bare.lua"));
    Run(kFade);
    EXPECT_EQ(LiveScreens(kIntro), 0);
    // Nothing of the intro's is left: its screen, or a global callback from Intro.lua.
    host->DoString("function IntroLeftovers() "
                   "  local left = {} "
                   "  if IntroScreen.screen ~= nil then table.insert(left, 'IntroScreen.screen') end "
                   "  for name, value in pairs(_G) do "
                   "    if type(value) == 'function' and name:match('^On') "
                   "       and debug.getinfo(value, 'S').source:find('Intro.lua', 1, true) then "
                   "      table.insert(left, name) end end "
                   "  table.sort(left) return table.concat(left, ' ') end");
    // The Lua helper lists global functions whose names start with On and whose source is
    // Intro.lua. The search is plain text, so the dot is no pattern character. An empty string
    // means none is left.
    EXPECT_EQ(host->CallFunction<std::string>("IntroLeftovers"), "");
    // A click on the bare scene calls nothing that leads back into the intro.
    host->DoString("introCalls = 0 IntroScreenLeave = function() introCalls = introCalls + 1 end "
                   "function IntroCalls() return introCalls end");
    // IntroScreenLeave is now a counter, so a leftover handler calling it by its global name would
    // raise the count above zero.
    hge.Click(256, 192);
    Run(3);
    EXPECT_EQ(host->CallFunction<int>("IntroCalls"), 0);
    EXPECT_EQ(LiveScreens(Path("Bare.lua")), 1);
}

TEST_F(IntroScreenTest, TheWrongResolutionDialogsButtonTellsTheApplicationAndCloses) {
    // A table takes the application's place, set before either screen loads. Its OnMessageHide
    // only logs, and that row is counted at the end.
    host->DoString("GetGameApp = function() return { OnMessageHide = function(self) Log('message hidden') end, "
                   "IsFullScreen = function(self) return true end, "
                   "GetSoundVolume = function(self) return 0.5 end } end");
    CScriptedScreen* below = LoadScreen(kMenu);
    Run(kFade);
    CScriptedScreen* dialog = LoadScreen(kDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(dialog->GetLayer(), below->GetLayer());
    Run(kFade);
    // The warning and its message, as the string table has them.
    std::vector<std::string> shown;
    for (CTextEntity* text : Texts(dialog)) shown.push_back(text->GetText());
    // Comparing whole vectors fixes the number of texts and their order too: caption first, then
    // message.
    EXPECT_EQ(shown, (std::vector<std::string>{StringManager::Instance()->GetString("MESSAGE_CAPTION"),
                                               StringManager::Instance()->GetString("MESSAGE_NO_WINDOW")}));
    CButtonExEntity* ok = nullptr;
    for (CEntity* child : dialog->GetChildren())
        if (auto* button = dynamic_cast<CButtonExEntity*>(child)) ok = button;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetName(), "OK");
    ASSERT_NE(ok->GetCaption(), nullptr);
    EXPECT_EQ(ok->GetCaption()->GetText(), "OK");

    hge.Key(HGEK_ENTER);
    Run(2);
    Run(kFade);
    // The same menu object is current again, not a newly loaded one.
    EXPECT_EQ(Current(), below);
    EXPECT_EQ(LiveScreens(kDialog), 0);
    std::vector<std::string> lua;
    // The prefix has 11 characters, so "Info: Lua: message hidden" is kept as "message hidden". A
    // count of one rules out a second notification during the fade.
    for (const std::string& row : Rows())
        if (row.compare(0, 11, "Info: Lua: ") == 0) lua.push_back(row.substr(11));
    EXPECT_EQ(std::count(lua.begin(), lua.end(), "message hidden"), 1);
    EXPECT_TRUE(OwnScriptErrors().empty()) << OwnScriptErrors().front();
}

}  // namespace
