// The scripted screen on the Null backend with injected mouse, driven by screen scripts written
// to the test's folder: its callbacks and when they come, the object picker on textures with a
// transparent hole, hover with the custom cursor hidden and shown, the tool, input during the
// fade-in and after focus loss, scripts that fail, and objects the script destroys while the
// screen still points at them.
#include "Screens/Common/ScriptedScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <typeinfo>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Screens/Common/CreditsScreen.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/GameScriptTest.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;

namespace {

const char* const kCallbacks[] = {
    "OnSceneLoad",        "OnGainFocus",        "OnLostFocus",        "OnScreenShown",
    "OnButtonPress",      "OnButtonMouseEnter", "OnButtonMouseLeave", "OnMouseMove",
    "OnObjectMouseLeave", "OnObjectMouseEnter", "OnUpdate",           "OnObjectMouseDown",
    "OnToolApply",        "OnObjectMouseUp",    "OnObjectRightMouseDown", "OnObjectRightMouseUp",
    "OnSetTool",
};

// A screen script that notes every callback in the global list "calls", each note starting with
// the prefix; "runs" counts how often the file ran, "updates" the OnUpdate calls.
std::string JournalScript(const std::string& prefix = "") {
    return "runs = runs + 1\n"
           "local function note(s) calls[#calls + 1] = '" + prefix + "' .. s end\n"
           "local function name(o) return o and o:GetName() or 'nil' end\n"
           "function OnSceneLoad(screen) scr = screen note('load') end\n"
           "function OnGainFocus() note('gain') end\n"
           "function OnLostFocus() note('lost') end\n"
           "function OnScreenShown() note('shown') end\n"
           "function OnButtonPress(b) note('press ' .. b) end\n"
           "function OnButtonMouseEnter(b) note('benter ' .. b) end\n"
           "function OnButtonMouseLeave(b) note('bleave ' .. b) end\n"
           "function OnMouseMove(a, b) note(string.format('move %g,%g %g,%g', a.x, a.y, b.x, b.y)) end\n"
           "function OnObjectMouseEnter(o) note('enter ' .. name(o)) end\n"
           "function OnObjectMouseLeave(o) note('leave ' .. name(o)) end\n"
           "function OnUpdate(dt) updates = updates + 1 end\n"
           "function OnObjectMouseDown(o) note('down ' .. name(o)) end\n"
           "function OnObjectMouseUp(o) note('up ' .. name(o)) end\n"
           "function OnObjectRightMouseDown(o) note('rdown ' .. name(o)) end\n"
           "function OnObjectRightMouseUp(o) note('rup ' .. name(o)) end\n"
           "function OnToolApply(t, o) note('apply ' .. name(t) .. ' ' .. name(o)) end\n"
           "function OnSetTool(t) note('settool ' .. name(t)) end\n";
}

// The hole of the objects' 32 x 32 image: the 8 x 8 texels around the hot spot in its centre.
const int kSize = 32, kHoleFrom = 12, kHoleTo = 20;

class ScriptedScreenTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        ResetGlobals("calls = {} runs = 0 updates = 0 scr = nil", kCallbacks);
        Write("Journal.lua", JournalScript());

        texture = hge.hge()->Texture_Create(kSize, kSize);
        ASSERT_NE(texture, 0u);
        DWORD* pixels = hge.hge()->Texture_Lock(texture, false);
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool hole = x >= kHoleFrom && x < kHoleTo && y >= kHoleFrom && y < kHoleTo;
                pixels[y * kSize + x] = hole ? 0x00FFFFFF : 0xFFFFFFFF;
            }
        hge.hge()->Texture_Unlock(texture);
    }

    void TearDown() override {
        SetGameAppQueries(GameAppQueries());
        GameScriptTest::TearDown();
    }

    int Updates() { return std::stoi(Eval("updates")); }

    // Opens the script as load_screen does and lets it fade in.
    CScriptedScreen* Open(const std::string& script = "Journal.lua") {
        CScriptedScreen* screen = LoadScreen(script);
        Run(45);
        return screen;
    }

    // A scene object of the holed image, its hot spot in the centre.
    CGameObject* Object(CScreenEx* screen, const std::string& name, float x, float y, float z) {
        hgeAnimation* animation = new hgeAnimation(texture, 1, 0, 0, 0, kSize, kSize);
        animation->SetHotSpot(kSize / 2, kSize / 2);
        return screen->CreateObject(name, animation, x, y, z, 0, 1, 1);
    }

    void Run(int frames = 1) {
        hge.RunFrames(frames, [this](int) { engine.Frame(0.01f); });
    }
    void MoveTo(float x, float y) {
        hge.MouseMove(x, y);
        Run();
    }
    void Press(int button = HGEK_LBUTTON) {
        hge.MouseDown(button);
        Run();
    }
    void Release(int button = HGEK_LBUTTON) {
        hge.MouseUp(button);
        Run();
    }

    std::string NameAt(CScriptedScreen* screen, float x, float y) {
        CGameObject* found = screen->FindObjectByPos(hgeVector(x, y));
        return found ? found->GetName() : "nil";
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    HTEXTURE texture = 0;
};

// Two overlapping objects: Low at (100, 100) and High at (110, 100). Both are opaque at
// (96, 90); at (112, 100) High has its hole; (90, 100) is Low's alone, (120, 100) High's alone.
TEST_F(ScriptedScreenTest, ThePickerFindsTheTopmostOpaqueTexel) {
    CScriptedScreen* screen = Open();
    CGameObject* low = Object(screen, "Low", 100, 100, 1);
    CGameObject* high = Object(screen, "High", 110, 100, 2);

    EXPECT_EQ(NameAt(screen, 96, 90), "High");
    EXPECT_EQ(NameAt(screen, 112, 100), "Low");  // through High's hole
    EXPECT_EQ(NameAt(screen, 90, 100), "Low");
    EXPECT_EQ(NameAt(screen, 120, 100), "High");
    EXPECT_EQ(NameAt(screen, 100, 100), "High");  // Low's own hole
    EXPECT_EQ(NameAt(screen, 200, 200), "nil");

    // Equal z: the later created wins, whichever way round the depths were reached.
    low->SetZ(2);
    EXPECT_EQ(NameAt(screen, 96, 90), "High");
    high->SetZ(1);
    low->SetZ(1);
    EXPECT_EQ(NameAt(screen, 96, 90), "High");
    low->SetZ(1.5f);
    EXPECT_EQ(NameAt(screen, 96, 90), "Low");

    // The summed z decides: Low under a deep parent wins over a greater own z.
    low->SetZ(1);
    high->SetZ(2);
    CEntity* deep = engine.Add(new CEntity());
    deep->AttachTo(screen);
    deep->SetZ(5);
    low->AttachTo(deep);
    EXPECT_EQ(NameAt(screen, 96, 90), "Low");
    low->AttachTo(screen);
    EXPECT_EQ(NameAt(screen, 96, 90), "High");

    // Opacity 0 and ignored names are never found, even where they are opaque.
    high->SetOpacity(0);
    EXPECT_EQ(NameAt(screen, 96, 90), "Low");
    EXPECT_EQ(NameAt(screen, 120, 100), "nil");
    high->SetOpacity(0.5f);
    screen->IgnoreOnTestPoint("High");
    EXPECT_TRUE(screen->IsIgnoredOnTestPoint(high));
    EXPECT_FALSE(screen->IsIgnoredOnTestPoint(low));
    EXPECT_FALSE(screen->IsIgnoredOnTestPoint(nullptr));
    EXPECT_EQ(NameAt(screen, 96, 90), "Low");
    EXPECT_EQ(NameAt(screen, 120, 100), "nil");
    screen->DoNotIgnoreOnTestPoint("High");
    EXPECT_EQ(NameAt(screen, 96, 90), "High");

    // The transform is undone before the texel is read: twice as large, the hole is too.
    CGameObject* big = Object(screen, "Big", 500, 500, 0);
    big->SetScaleX(2);
    big->SetScaleY(2);
    EXPECT_EQ(NameAt(screen, 525, 500), "Big");
    EXPECT_EQ(NameAt(screen, 506, 500), "nil");
    EXPECT_EQ(NameAt(screen, 533, 500), "nil");
    big->SetAngle(3.1415927f / 2);
    EXPECT_EQ(NameAt(screen, 500, 525), "Big");
    EXPECT_EQ(NameAt(screen, 525, 500), "Big");

    // No texture: never hit.
    screen->CreateObject("Ghost", new hgeAnimation(0, 1, 0, 0, 0, 32, 32), 700, 100, 9, 0, 1, 1);
    EXPECT_EQ(NameAt(screen, 700, 100), "nil");

    // The script class.
    EXPECT_EQ(Eval("scr:FindObjectByPos(Vector(96, 90)):GetName()"), "High");
    EXPECT_EQ(Eval("scr:FindObjectByPos(Vector(200, 200))"), "nil");
    host->DoString("scr:IgnoreOnTestPoint('High')");
    EXPECT_EQ(Eval("scr:IsIgnoredOnTestPoint(scr:GetObject('High'))"), "true");
    EXPECT_EQ(Eval("scr:FindObjectByPos(Vector(96, 90)):GetName()"), "Low");
    host->DoString("scr:DoNotIgnoreOnTestPoint('High')");
    EXPECT_EQ(Eval("scr:IsIgnoredOnTestPoint(scr:GetObject('High'))"), "false");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, MouseMovesAndHoverReachTheScript) {
    CScriptedScreen* screen = Open();
    EXPECT_EQ(Journal(), "load; shown");
    Object(screen, "Low", 100, 100, 1);
    Object(screen, "High", 110, 100, 2);

    // The first move starts from (0, 0).
    MoveTo(300, 300);
    EXPECT_EQ(Journal(), "move 0,0 300,300");
    // From empty space onto an object: no enter while the custom cursor is hidden ...
    MoveTo(90, 100);
    EXPECT_EQ(Journal(), "move 300,300 90,100");
    EXPECT_EQ(screen->GetHoveredObject()->GetName(), "Low");
    // ... but from object to object leave and enter come all the same.
    MoveTo(120, 100);
    EXPECT_EQ(Journal(), "move 90,100 120,100; leave Low; enter High");
    MoveTo(300, 300);
    EXPECT_EQ(Journal(), "move 120,100 300,300; leave High");
    // A frame without a move calls nothing.
    Run(3);
    EXPECT_EQ(Journal(), "");

    GameAppQueries queries;
    queries.isCustomCursorVisible = [] { return true; };
    SetGameAppQueries(queries);
    MoveTo(90, 100);
    EXPECT_EQ(Journal(), "move 300,300 90,100; enter Low");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, ButtonsOverObjectsCallTheObjectCallbacks) {
    CScriptedScreen* screen = Open();
    Object(screen, "Low", 100, 100, 1);
    Journal();

    MoveTo(90, 100);
    Press();
    Release();
    Press(HGEK_RBUTTON);
    Release(HGEK_RBUTTON);
    EXPECT_EQ(Journal(), "move 0,0 90,100; down Low; up Low; rdown Low; rup Low");

    // Over empty space, nothing.
    MoveTo(300, 300);
    Journal();
    Press();
    Release();
    Press(HGEK_RBUTTON);
    Release(HGEK_RBUTTON);
    EXPECT_EQ(Journal(), "");

    // The screen's buttons.
    screen->ButtonPress("Play");
    screen->ButtonMouseEnter("Play");
    screen->ButtonMouseLeave("Play");
    screen->ButtonRelease("Play");
    host->DoString("scr:ButtonPress('Quit')");
    EXPECT_EQ(Journal(), "press Play; benter Play; bleave Play; press Quit");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, AHeldToolFollowsTheMouseIsAppliedAndGoesHome) {
    CScriptedScreen* screen = Open();
    Object(screen, "Door", 100, 100, 1);
    CGameObject* key = Object(screen, "Key", 500, 400, 3);
    Journal();

    host->DoString("scr:SetTool(scr:GetObject('Key'))");
    EXPECT_EQ(Journal(), "settool Key");
    EXPECT_EQ(screen->GetTool(), key);
    EXPECT_EQ(key->GetZ(), 300);

    MoveTo(300, 300);
    EXPECT_EQ(key->GetX(), 300);
    EXPECT_EQ(key->GetY(), 300);
    // The held tool is not skipped by the picker: its own ring is found ...
    EXPECT_EQ(NameAt(screen, 290, 300), "Key");
    // ... but its hole is under the mouse, so a press on empty space finds nothing and keeps it.
    Journal();
    Press();
    Release();
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(screen->GetTool(), key);

    // A press on an object drops the tool before applying it; it fades out where it is, then
    // jumps home with the depth it had, at opacity 0.
    MoveTo(90, 100);
    Journal();
    Press();
    EXPECT_EQ(Journal(), "apply Key Door");
    EXPECT_EQ(screen->GetTool(), nullptr);
    Release();
    EXPECT_EQ(Journal(), "up Door");
    Run(10);
    EXPECT_EQ(key->GetX(), 90);
    EXPECT_GT(key->GetOpacity(), 0);
    EXPECT_LT(key->GetOpacity(), 1);
    Run(25);
    EXPECT_EQ(key->GetX(), 500);
    EXPECT_EQ(key->GetY(), 400);
    EXPECT_EQ(key->GetZ(), 3);
    EXPECT_EQ(key->GetOpacity(), 0);
    EXPECT_EQ(NameAt(screen, 490, 400), "nil");

    // Taken again it fades in; SetTool(nil) sends it home without OnSetTool.
    screen->SetTool(key);
    EXPECT_EQ(Journal(), "settool Key");
    Run(35);
    EXPECT_EQ(key->GetOpacity(), 1);
    EXPECT_EQ(key->GetX(), 90);
    host->DoString("scr:SetTool(nil)");
    EXPECT_EQ(screen->GetTool(), nullptr);
    Run(35);
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(key->GetX(), 500);
    EXPECT_EQ(key->GetZ(), 3);
    EXPECT_EQ(key->GetOpacity(), 0);
    EXPECT_TRUE(screen->GetToolTimer().IsEmpty());
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, InputWaitsForTheFadeInAndLeavesWithTheFocus) {
    GameAppQueries queries;
    queries.isCustomCursorVisible = [] { return true; };
    SetGameAppQueries(queries);
    CScriptedScreen* screen = LoadScreen("Journal.lua");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsInputAllowed());
    Object(screen, "Low", 100, 100, 1);
    EXPECT_EQ(Journal(), "load");

    // Fading in: hover goes on, OnUpdate and the clicks wait.
    MoveTo(90, 100);
    Press();
    Release();
    EXPECT_EQ(Journal(), "move 0,0 90,100; enter Low");
    EXPECT_EQ(Updates(), 0);
    Run(40);
    EXPECT_EQ(Journal(), "shown");
    EXPECT_TRUE(screen->IsInputAllowed());
    EXPECT_GT(Updates(), 0);
    Press();
    Release();
    EXPECT_EQ(Journal(), "down Low; up Low");

    // A screen on top takes the focus (and, sharing the names, the callbacks); the one below
    // loses its input but still follows the mouse.
    Write("Dialog.lua", JournalScript("dialog "));
    CScriptedScreen* dialog = LoadScreen("Dialog.lua");
    EXPECT_FALSE(screen->IsInputAllowed());
    EXPECT_EQ(Journal(), "lost; dialog load");
    EXPECT_EQ(Eval("runs"), "2");
    Run(45);
    EXPECT_EQ(Journal(), "dialog move 0,0 90,100; dialog shown");
    host->DoString("updates = 0");
    MoveTo(300, 300);
    Press();
    Release();
    EXPECT_EQ(Updates(), 3);  // the dialog's
    EXPECT_EQ(Journal(), "dialog move 90,100 300,300; dialog leave Low; dialog move 90,100 300,300");

    // When it goes, the screen below runs its script again before it hears of the gain.
    dialog->Destroy();
    Run();
    EXPECT_EQ(Eval("runs"), "3");
    EXPECT_TRUE(screen->IsInputAllowed());
    EXPECT_EQ(Journal(), "gain");

    screen->ScreenDestroy();
    EXPECT_FALSE(screen->IsInputAllowed());
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, FailingScriptsAreReportedAndTheScreenGoesOn) {
    // A syntax error: reported with the file and line; the callbacks it never defined are
    // reported as they are called, each per-frame one once a frame.
    Write("Broken.lua", "function OnSceneLoad(\n");
    // The first report of the run may bring reports of its own (the console starting).
    host->DoString("error('warm-up')");
    const size_t warm = ErrorRows().size();
    CScriptedScreen* broken = LoadScreen("Broken.lua");
    ASSERT_NE(broken, nullptr);
    std::vector<std::string> errors = ErrorRows();
    errors.erase(errors.begin(), errors.begin() + static_cast<long>(warm));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Lua error: Broken.lua:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Lua error: "), std::string::npos) << errors[1];
    Run(45);
    const size_t afterFade = ErrorRows().size();
    Run(5);
    EXPECT_EQ(ErrorRows().size(), afterFade + 5);
    MoveTo(50, 50);
    EXPECT_EQ(ErrorRows().size(), afterFade + 7);  // OnMouseMove and OnUpdate
    broken->Destroy();
    Run();

    // A script that defines nothing at all fares the same.
    Write("Empty.lua", "");
    CScriptedScreen* empty = Open("Empty.lua");
    const size_t before = ErrorRows().size();
    Run(3);
    EXPECT_EQ(ErrorRows().size(), before + 3);
    empty->Destroy();
    Run();

    // A script whose every callback raises.
    std::string angry;
    for (const char* name : kCallbacks)
        angry += std::string("function ") + name + "() error('boom " + name + "') end\n";
    Write("Angry.lua", angry);
    CScriptedScreen* screen = Open("Angry.lua");
    Object(screen, "Low", 100, 100, 1);
    MoveTo(90, 100);
    Press();
    Release();
    screen->ButtonPress("Play");
    errors = ErrorRows();
    for (const char* name : {"OnSceneLoad", "OnScreenShown", "OnUpdate", "OnMouseMove", "OnObjectMouseDown",
                             "OnObjectMouseUp", "OnButtonPress"}) {
        bool seen = false;
        for (const std::string& error : errors)
            seen = seen || error.find(std::string("boom ") + name) != std::string::npos;
        EXPECT_TRUE(seen) << name;
    }
    // The screen still ends as screens do.
    screen->ScreenDestroy();
    Run(60);
    EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), nullptr);
}

// The regression: the hovered object, the held tool and a tool on its way home destroyed by the
// script; the frames that follow must not touch them (AddressSanitizer watches).
TEST_F(ScriptedScreenTest, ObjectsTheScriptDestroysAreLetGo) {
    CScriptedScreen* screen = Open();
    Object(screen, "Low", 100, 100, 1);
    Object(screen, "High", 110, 100, 2);
    Object(screen, "Key", 500, 400, 3);
    Object(screen, "Pin", 600, 400, 3);
    MoveTo(90, 100);
    ASSERT_NE(screen->GetHoveredObject(), nullptr);
    host->DoString("scr:SetTool(scr:GetObject('Key'))");
    Journal();

    host->DoString("scr:DeleteObject('Low') scr:GetObject('Key'):Destroy()");
    Run(3);
    EXPECT_EQ(screen->GetHoveredObject(), nullptr);
    EXPECT_EQ(screen->GetTool(), nullptr);
    // No leave for the object that is gone; the next one is hovered as from empty space.
    MoveTo(120, 100);
    EXPECT_EQ(Journal(), "move 90,100 120,100");
    EXPECT_EQ(screen->GetHoveredObject()->GetName(), "High");

    // A tool destroyed in the middle of its way home.
    host->DoString("scr:SetTool(scr:GetObject('Pin')) scr:SetTool(nil)");
    EXPECT_EQ(screen->GetToolTimer().GetActionCount(), 2u);
    host->DoString("scr:GetObject('Pin'):Destroy()");
    Run(40);
    EXPECT_TRUE(screen->GetToolTimer().IsEmpty());

    // A tool the script destroys in its own update, while the mouse moves it.
    Object(screen, "Hook", 700, 400, 3);
    host->DoString("scr:SetTool(scr:GetObject('Hook'))\n"
                   "function OnUpdate() local h = scr:GetObject('Hook') if h then h:Destroy() end end");
    for (int i = 0; i < 3; ++i) MoveTo(200.0f + i, 300);
    EXPECT_EQ(screen->GetTool(), nullptr);
    // And the hovered object destroyed from its own enter callback.
    GameAppQueries queries;
    queries.isCustomCursorVisible = [] { return true; };
    SetGameAppQueries(queries);
    host->DoString("function OnUpdate() end\n"
                   "function OnObjectMouseEnter(o) o:Destroy() end");
    MoveTo(300, 300);
    MoveTo(120, 100);
    Run(2);
    MoveTo(121, 100);
    EXPECT_EQ(screen->GetHoveredObject(), nullptr);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, LoadScreenPicksTheScreenAndFadesItIn) {
    std::filesystem::create_directories(folder / "Screens");
    const char* const paths[] = {"Screens/EndCredits.lua", "Screens/rollcredits.lua", "Screens/Menu.lua"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Write(path, JournalScript());
        host->DoString(std::string("opened = load_screen('") + path + "')");
        lua_getglobal(L, "opened");
        CScriptedScreen* screen =
            luabind::object_cast<CScriptedScreen*>(luabind::object(luabind::from_stack(L, -1)));
        lua_pop(L, 1);
        // "Credits" anywhere in the path, with its letter case, opens the credits screen.
        ASSERT_NE(screen, nullptr);
        const bool credits = std::string(path).find("Credits") != std::string::npos;
        EXPECT_EQ(typeid(*screen) == typeid(CCreditsScreen), credits);
        if (!credits) {
            EXPECT_EQ(typeid(*screen), typeid(CScriptedScreen));
        }
        EXPECT_EQ(screen->GetName(), path);
        EXPECT_FLOAT_EQ(screen->GetOpacity(), 0.2f);
        EXPECT_TRUE(screen->IsFadingIn());
        EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), screen);
        EXPECT_TRUE(screen->IsFocused());
        EXPECT_EQ(Eval("opened:GetName()"), path);
        EXPECT_EQ(Journal(), "load");
        Run(45);
        EXPECT_EQ(screen->GetOpacity(), 1);
        EXPECT_EQ(Journal(), "shown");
        screen->Destroy();
        Run();
    }
    host->DoString("opened = nil");

    // The focus functions refuse nil.
    const std::list<CEntity*> stack = engine.Manager().GetScreenStack();
    host->DoString("SetFocusTo(nil)");
    const size_t first = ErrorRows().size();
    ASSERT_GE(first, 1u);
    EXPECT_NE(ErrorRows().back().find("SetFocusTo: the screen is nil"), std::string::npos) << ErrorRows().back();
    host->DoString("ReleaseFocus(nil)");
    EXPECT_EQ(ErrorRows().size(), first + 1);
    EXPECT_NE(ErrorRows().back().find("ReleaseFocus: the screen is nil"), std::string::npos) << ErrorRows().back();
    EXPECT_EQ(engine.Manager().GetScreenStack(), stack);

    // No entity manager to own it: no screen.
    engine.DeleteManager();
    EXPECT_EQ(Eval("load_screen('Screens/Menu.lua')"), "nil");
    EXPECT_EQ(Rows().back(), "Warning: load_screen: there is no entity manager yet");
}

TEST_F(ScriptedScreenTest, DelayedCallsWithoutATimerGoOnTheCurrentScreensTimer) {
    CScriptedScreen* screen = Open();
    Journal();
    const size_t global = GameManager::GetInstance()->GetTimer().GetActionCount();
    host->DoString("function Mark() calls[#calls + 1] = 'mark' end\n"
                   "Timer('Mark', 0, nil)\n"
                   "TimerDoString(\"calls[#calls + 1] = 'code'\", 0, nil)");
    EXPECT_EQ(screen->GetTimer().GetActionCount(), 2u);
    EXPECT_EQ(GameManager::GetInstance()->GetTimer().GetActionCount(), global);
    Run();
    EXPECT_EQ(Journal(), "mark; code");

    // A cleared timer never runs what waited on it.
    host->DoString("Timer('Mark', 0.05, scr:GetTimer()) scr:GetTimer():Clear()");
    Run(10);
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(ScriptedScreenTest, TheMouseFunctionsAnswerTheGamesMousePosition) {
    hge.MouseMove(123, 45);
    Run();
    EXPECT_EQ(Eval("GetMouseX()"), "123");
    EXPECT_EQ(Eval("GetMouseY()"), "45");
    GameAppQueries queries;
    queries.getMousePos = [] { return hgeVector(7, 8.5f); };
    SetGameAppQueries(queries);
    EXPECT_EQ(Eval("GetMouseX()"), "7");
    EXPECT_EQ(Eval("GetMouseY()"), "8.5");
}

}  // namespace
