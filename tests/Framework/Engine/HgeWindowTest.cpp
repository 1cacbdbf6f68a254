// Window changes: the windowed toggle with its veto and notification, Alt+Enter, the Win+Tab
// path with the full-screen return, the window cursor and the black window before the first frame.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;

struct Toggle {
    static bool allow;
    static int asked, changed, restored;
    static std::function<void()> onAsk;
    static bool CanSwitch() {
        ++asked;
        if (onAsk) onAsk();
        return allow;
    }
    static bool Changed() {
        ++changed;
        return false;
    }
    static bool Restored() {
        ++restored;
        return false;
    }
    static void Install(HGE* hge) {
        allow = true;
        asked = changed = restored = 0;
        onAsk = nullptr;
        hge->System_SetState(HGE_CANSWITCHWINDOWEDFUNC, &CanSwitch);
        hge->System_SetState(HGE_WINDOWEDCHANGEDFUNC, &Changed);
        hge->System_SetState(HGE_GFXRESTOREFUNC, &Restored);
    }
};
bool Toggle::allow = true;
int Toggle::asked = 0, Toggle::changed = 0, Toggle::restored = 0;
std::function<void()> Toggle::onAsk;

TEST(HgeWindowedToggle, VetoChangesNothingAndSkipsTheNotification) {
    NullEngine engine;  // windowed
    Toggle::Install(engine.hge());
    Toggle::allow = false;
    EXPECT_FALSE(engine.impl()->ToggleWindowedMode());
    EXPECT_EQ(Toggle::asked, 1);
    EXPECT_EQ(Toggle::changed, 0);
    EXPECT_TRUE(engine.hge()->System_GetState(HGE_WINDOWED));
    EXPECT_EQ(engine.backend().SetWindowedCount(), 0);
}

TEST(HgeWindowedToggle, SwitchesResetsTheDeviceAndNotifies) {
    NullEngine engine;
    Toggle::Install(engine.hge());
    engine.hge()->System_SetState(HGE_TEXTURECLAMP, true);
    engine.ClearRecords();
    EXPECT_TRUE(engine.impl()->ToggleWindowedMode());
    EXPECT_FALSE(engine.hge()->System_GetState(HGE_WINDOWED));
    EXPECT_FALSE(engine.backend().Windowed());
    EXPECT_EQ(Toggle::changed, 1);
    EXPECT_EQ(Toggle::restored, 1);
    // The device set-up runs again and re-applies the stage-0 addressing.
    EXPECT_EQ(engine.backend().CurrentState(Video::RenderState::Stage0AddressClamp), 1);
    bool sawClamp = false;
    for (const auto& c : engine.backend().StateChanges())
        sawClamp |= c.state == Video::RenderState::Stage0AddressClamp && c.value == 1;
    EXPECT_TRUE(sawClamp);
}

TEST(HgeWindowedToggle, FailingBackendKeepsTheMode) {
    NullEngine engine;
    engine.backend().SetSetWindowedFails(true);
    engine.hge()->System_SetState(HGE_WINDOWED, false);
    EXPECT_TRUE(engine.hge()->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(engine.LogContains("Can't switch to full-screen mode"));
}

// A switch that the engine refuses after the veto allowed it is no toggle: false, no notification.
TEST(HgeWindowedToggle, RefusedSwitchAnswersFalseAndSkipsTheNotification) {
    struct Case {
        const char* why;
        std::function<void(NullEngine&, bool&)> toggle;
    } cases[] = {
        {"the backend fails",
         [](NullEngine& engine, bool& toggled) {
             engine.backend().SetSetWindowedFails(true);
             toggled = engine.impl()->ToggleWindowedMode();
         }},
        {"a scene is being drawn",
         [](NullEngine& engine, bool& toggled) {
             engine.DrawScene([&] { toggled = engine.impl()->ToggleWindowedMode(); });
         }},
    };
    for (const Case& c : cases) {
        NullEngine engine;
        Toggle::Install(engine.hge());
        bool toggled = true;
        c.toggle(engine, toggled);
        EXPECT_FALSE(toggled) << c.why;
        EXPECT_EQ(Toggle::asked, 1) << c.why;
        EXPECT_EQ(Toggle::changed, 0) << c.why;
        EXPECT_TRUE(engine.hge()->System_GetState(HGE_WINDOWED)) << c.why;
    }
}

TEST(HgeWindowedToggle, AltEnterTogglesAndIsNotAKeyPress) {
    NullEngine engine;
    Toggle::Install(engine.hge());
    engine.KeyDown(HGEK_ALT, 0);
    engine.KeyDown(HGEK_ENTER, 0);
    engine.KeyDown(HGEK_ENTER, 0, true);  // held: no second toggle
    std::vector<int> keys;
    engine.RunFrames(1, [&](int) {
        hgeInputEvent e;
        while (engine.hge()->Input_GetEvent(&e))
            if (e.type == INPUT_KEYDOWN) keys.push_back(e.key);
        EXPECT_FALSE(engine.hge()->Input_KeyDown(HGEK_ENTER));
    });
    EXPECT_EQ(keys, std::vector<int>{HGEK_ALT});
    EXPECT_EQ(Toggle::changed, 1);
    EXPECT_FALSE(engine.hge()->System_GetState(HGE_WINDOWED));

    // With the veto answering false Alt+Enter does nothing.
    Toggle::allow = false;
    engine.KeyDown(HGEK_ENTER, 0);
    engine.RunFrames(1);
    EXPECT_EQ(Toggle::asked, 2);
    EXPECT_EQ(Toggle::changed, 1);
    EXPECT_FALSE(engine.hge()->System_GetState(HGE_WINDOWED));
}

// --- Win+Tab

class FakeWinKeys : public WinKeySystem {
public:
    bool vista = true;
    std::set<int> down;
    std::vector<int> sent;
    bool IsVistaOrLater() override { return vista; }
    bool IsKeyDown(int key) override { return down.count(key) > 0; }
    void SendKeyPress(int key) override { sent.push_back(key); }
};

struct HgeWinTab : ::testing::Test {
    NullEngine::Options FullScreen() {
        NullEngine::Options o;
        o.windowed = false;
        return o;
    }
    NullEngine engine{FullScreen()};
    FakeWinKeys keys;

    void SetUp() override {
        engine.impl()->SetWinKeySystem(&keys);
        Toggle::Install(engine.hge());
    }
    // Win+Tab in the next frame; answers whether the game saw the Tab press.
    bool PressWinTab(int winKey = HGEK_LWIN) {
        keys.down.insert(winKey);
        engine.KeyDown(winKey, 0);
        engine.KeyDown(HGEK_TAB, 0);
        bool sawTab = false;
        engine.RunFrames(1, [&](int) { sawTab = engine.hge()->Input_KeyDown(HGEK_TAB); });
        return sawTab;
    }
    bool Windowed() { return engine.hge()->System_GetState(HGE_WINDOWED); }
};

TEST_F(HgeWinTab, InFullScreenSwitchesToWindowedAndPassesTheKeysOn) {
    EXPECT_FALSE(PressWinTab(HGEK_RWIN));
    EXPECT_TRUE(Windowed());
    EXPECT_TRUE(engine.impl()->IsForcedWindowed());
    EXPECT_EQ(keys.sent, (std::vector<int>{HGEK_RWIN, HGEK_TAB}));
}

TEST_F(HgeWinTab, OnOlderWindowsOrInAWindowItIsLeftAlone) {
    keys.vista = false;
    EXPECT_TRUE(PressWinTab());
    EXPECT_FALSE(Windowed());
    EXPECT_TRUE(keys.sent.empty());

    keys.vista = true;
    engine.hge()->System_SetState(HGE_WINDOWED, true);
    EXPECT_TRUE(PressWinTab());
    EXPECT_TRUE(Windowed());
    EXPECT_TRUE(keys.sent.empty());
    EXPECT_FALSE(engine.impl()->IsForcedWindowed());
}

TEST_F(HgeWinTab, OutsideTheMainLoopTheHookPassesEverything) {
    keys.down.insert(HGEK_LWIN);
    EXPECT_FALSE(engine.impl()->LowLevelKeyboardHook(HGEK_TAB, true));  // the engine is not active
    EXPECT_FALSE(Windowed());
}

TEST_F(HgeWinTab, VetoedSwitchStillSwallowsTheTab) {
    Toggle::allow = false;
    EXPECT_FALSE(PressWinTab());
    EXPECT_FALSE(Windowed());
    EXPECT_TRUE(keys.sent.empty());
    EXPECT_FALSE(engine.impl()->IsForcedWindowed());
}

TEST_F(HgeWinTab, FailedSwitchSwallowsTheTabAndSendsNothing) {
    engine.backend().SetSetWindowedFails(true);
    EXPECT_FALSE(PressWinTab());
    EXPECT_FALSE(Windowed());
    EXPECT_EQ(Toggle::changed, 0);
    EXPECT_TRUE(keys.sent.empty());
    EXPECT_FALSE(engine.impl()->IsForcedWindowed());
}

TEST_F(HgeWinTab, WindowsKeyReleasedBeforeTheSwitchGoesStraightBack) {
    // The Windows key comes up while the switch is being asked for.
    Toggle::onAsk = [&] { keys.down.clear(); };
    EXPECT_FALSE(PressWinTab());
    EXPECT_FALSE(Windowed());
    EXPECT_EQ(Toggle::changed, 2);
    EXPECT_TRUE(keys.sent.empty());
    EXPECT_FALSE(engine.impl()->IsForcedWindowed());
}

TEST_F(HgeWinTab, ReactivationReturnsToFullScreenOneEngineSecondLater) {
    PressWinTab();
    keys.down.clear();
    engine.Focus(false, 0);  // the system's switcher takes the focus
    engine.Focus(true, 0);   // and the player comes back
    engine.RunFrames(1);
    const float armed = engine.impl()->FullScreenReturnTime();
    EXPECT_NEAR(armed, engine.hge()->Timer_GetTime() + 1.0f, 0.011f);
    EXPECT_TRUE(Windowed());

    // Frames of 10 ms: still windowed just before the second is up, full screen after it.
    float switchedAt = -1;
    engine.RunFrames(120, [&](int) {
        if (switchedAt < 0 && !Windowed()) switchedAt = engine.hge()->Timer_GetTime();
    });
    EXPECT_FALSE(Windowed());
    EXPECT_GE(switchedAt, armed);
    EXPECT_LE(switchedAt, armed + 0.021f);
    EXPECT_FALSE(engine.impl()->IsForcedWindowed());
    EXPECT_LT(engine.impl()->FullScreenReturnTime(), 0.0f);
    EXPECT_EQ(engine.backend().MinimizeCount(), 0);
}

TEST_F(HgeWinTab, LeavingWithinTheSecondMinimisesAndCancelsTheReturn) {
    PressWinTab();
    keys.down.clear();
    engine.hge()->System_SetState(HGE_DONTSUSPEND, true);  // keep frames running while inactive
    engine.Focus(false, 0);
    engine.Focus(true, 1);
    engine.Focus(false, 3);
    engine.RunFrames(150);
    EXPECT_EQ(engine.backend().MinimizeCount(), 1);
    EXPECT_TRUE(Windowed());
    EXPECT_LT(engine.impl()->FullScreenReturnTime(), 0.0f);
}

TEST(HgeWinTabOnLinux, DefaultSystemIsInert) {
    NullEngine::Options o;
    o.windowed = false;
    NullEngine engine(o);
    engine.KeyDown(HGEK_LWIN, 0);
    engine.KeyDown(HGEK_TAB, 0);
    bool sawTab = false;
    engine.RunFrames(1, [&](int) { sawTab = engine.hge()->Input_KeyDown(HGEK_TAB); });
    EXPECT_TRUE(sawTab);
    EXPECT_FALSE(engine.hge()->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(engine.impl()->IsHookInstalled());
    engine.hge()->System_Shutdown();
    EXPECT_FALSE(engine.impl()->IsHookInstalled());
}

// --- window cursor, black window, repaint

TEST(HgeWindow, CursorHiddenOnlyOverTheRunningGame) {
    NullEngine engine;  // the mouse is hidden
    int arrow = 0;
    engine.hge()->SetWindowCursor(&arrow);
    EXPECT_TRUE(engine.backend().CursorShown());  // not running yet
    engine.MouseMove(10, 10, 0);
    bool shownInFrame = true;
    engine.RunFrames(1, [&](int) { shownInFrame = engine.backend().CursorShown(); });
    EXPECT_FALSE(shownInFrame);

    Video::BackendEvent leave;
    leave.type = Video::BackendEvent::MouseLeave;
    engine.Inject(leave, 0);
    engine.RunFrames(1, [&](int) { shownInFrame = engine.backend().CursorShown(); });
    EXPECT_TRUE(shownInFrame);
    EXPECT_EQ(engine.backend().Cursor(), &arrow);

    engine.hge()->System_SetState(HGE_HIDEMOUSE, false);
    engine.MouseMove(10, 10, 0);
    engine.RunFrames(1, [&](int) { shownInFrame = engine.backend().CursorShown(); });
    EXPECT_TRUE(shownInFrame);
}

TEST(HgeWindow, PaintedBlackUntilTheFirstFrameAndRepaintedInAWindow) {
    NullEngine engine;
    EXPECT_GE(engine.backend().PaintBlackCount(), 2);  // on creation and after "Init done."
    EXPECT_TRUE(engine.LogContains("Init done."));
    EXPECT_EQ(engine.backend().ScenesPresented(), 0);

    int renders = 0;
    engine.OnRender([&] { ++renders; });
    Video::BackendEvent expose;
    expose.type = Video::BackendEvent::Exposed;
    engine.Inject(expose, 0);
    engine.RunFrames(1);
    EXPECT_EQ(renders, 2);  // the repaint and the frame

    engine.hge()->System_SetState(HGE_WINDOWED, false);
    engine.Inject(expose, 0);
    engine.RunFrames(1);
    EXPECT_EQ(renders, 3);  // full screen repaints only with frames
}

}  // namespace
