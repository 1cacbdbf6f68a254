// Input: events, edges that last one frame, mouse buttons as keys, typed characters.
#include <gtest/gtest.h>

#include <gtest/gtest-spi.h>

#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;

// What one frame showed: the queued events, the edge and held state of the watched key, and the
// frame's last key, character and wheel sum.
struct FrameInput {
    std::vector<hgeInputEvent> events;
    bool down = false, up = false, held = false;
    int key = 0, chr = 0, wheel = 0;
};

// Runs frames and records, per frame, the events and the edge queries for one key.
std::vector<FrameInput> Record(NullEngine& engine, int frames, int key) {
    std::vector<FrameInput> out;
    engine.RunFrames(frames, [&](int) {
        HGE* hge = engine.hge();
        FrameInput f;
        hgeInputEvent e;
        while (hge->Input_GetEvent(&e)) f.events.push_back(e);
        // Asked after the queue has been emptied, so these answers have to come from state kept
        // apart from the events.
        f.down = hge->Input_KeyDown(key);
        f.up = hge->Input_KeyUp(key);
        f.held = hge->Input_GetKeyState(key);
        f.key = hge->Input_GetKey();
        f.chr = hge->Input_GetChar();
        f.wheel = hge->Input_GetMouseWheel();
        out.push_back(f);
    });
    return out;
}

// KeyDown and KeyUp hold only in the frame where the change happens, while the held state lasts
// from the press to the release. The third frame shows that the release edge is gone too.
TEST(HgeInput, KeyEdgesLastOneFrame) {
    NullEngine engine;
    engine.Key(HGEK_A);  // press in frame 0, release in frame 1
    auto f = Record(engine, 3, HGEK_A);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].down);
    EXPECT_FALSE(f[0].up);
    EXPECT_TRUE(f[0].held);
    EXPECT_EQ(f[0].key, HGEK_A);
    ASSERT_EQ(f[0].events.size(), 1u);
    EXPECT_EQ(f[0].events[0].type, INPUT_KEYDOWN);
    EXPECT_EQ(f[0].events[0].key, HGEK_A);

    EXPECT_FALSE(f[1].down);
    EXPECT_TRUE(f[1].up);
    EXPECT_FALSE(f[1].held);
    // A release does not count as the frame's key, so Input_GetKey goes back to 0.
    EXPECT_EQ(f[1].key, 0);
    ASSERT_EQ(f[1].events.size(), 1u);
    EXPECT_EQ(f[1].events[0].type, INPUT_KEYUP);

    EXPECT_FALSE(f[2].down || f[2].up || f[2].held);
    EXPECT_TRUE(f[2].events.empty());
}

// A repeat comes as a further key-down event and is reported by Input_GetKey, but KeyDown stays
// false because the key was already held. Code that reacts to KeyDown therefore runs once however
// long the key is pressed.
TEST(HgeInput, AutoRepeatIsFlaggedButIsNoNewPress) {
    NullEngine engine;
    engine.KeyDown(HGEK_LEFT, 0);
    engine.KeyDown(HGEK_LEFT, 1, true);
    auto f = Record(engine, 2, HGEK_LEFT);
    EXPECT_TRUE(f[0].down);
    EXPECT_FALSE(f[1].down);
    EXPECT_TRUE(f[1].held);
    EXPECT_EQ(f[1].key, HGEK_LEFT);
    ASSERT_EQ(f[1].events.size(), 1u);
    EXPECT_TRUE(f[1].events[0].flags & HGEINP_REPEAT);
}

TEST(HgeInput, MouseButtonsAreKeysOneTwoAndFour) {
    for (int button : {HGEK_LBUTTON, HGEK_RBUTTON, HGEK_MBUTTON}) {
        NullEngine engine;
        engine.Click(300, 200, button);
        // A click first moves the pointer and then presses, so frame 0 has two events, and the
        // release follows in frame 1.
        auto f = Record(engine, 2, button);
        EXPECT_TRUE(f[0].down) << button;
        EXPECT_TRUE(f[0].held) << button;
        EXPECT_EQ(f[0].key, button);
        ASSERT_EQ(f[0].events.size(), 2u);
        EXPECT_EQ(f[0].events[0].type, INPUT_MOUSEMOVE);
        EXPECT_EQ(f[0].events[1].type, INPUT_MBUTTONDOWN);
        EXPECT_EQ(f[0].events[1].key, button);
        EXPECT_EQ(f[0].events[1].x, 300);
        EXPECT_EQ(f[0].events[1].y, 200);
        EXPECT_TRUE(f[1].up) << button;
        EXPECT_EQ(f[1].events[0].type, INPUT_MBUTTONUP);
        float x = 0, y = 0;
        // The position outlasts the click and can still be read after the frames have run.
        engine.hge()->Input_GetMousePos(&x, &y);
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 200);
        EXPECT_TRUE(engine.hge()->Input_IsMouseOver());
    }
}

// The sum belongs to one frame: 1 + 1 = 2, then -1, then 0 when nothing turns. The queue still
// holds each turn as an event with its own amount, so frame 0 has two events of 1.
TEST(HgeInput, WheelSumsWithinAFrame) {
    NullEngine engine;
    engine.Wheel(1, 0);
    engine.Wheel(1, 0);
    engine.Wheel(-1, 1);
    auto f = Record(engine, 3, 0);
    EXPECT_EQ(f[0].wheel, 2);
    EXPECT_EQ(f[1].wheel, -1);
    EXPECT_EQ(f[2].wheel, 0);
    ASSERT_EQ(f[0].events.size(), 2u);
    EXPECT_EQ(f[0].events[0].type, INPUT_MOUSEWHEEL);
    EXPECT_EQ(f[0].events[0].wheel, 1);
}

// The press is kept out of both the queue and the KeyDown edge, yet the held state is updated. A
// handler can thus meet a key-up event without a key-down before it.
TEST(HgeInput, WindowsKeysGiveNoKeyDownButTheirRelease) {
    NullEngine engine;
    engine.KeyDown(HGEK_LWIN, 0);
    engine.KeyUp(HGEK_LWIN, 1);
    auto f = Record(engine, 2, HGEK_LWIN);
    EXPECT_TRUE(f[0].events.empty());
    EXPECT_FALSE(f[0].down);
    EXPECT_TRUE(f[0].held);  // still known as held, for Win+Tab
    ASSERT_EQ(f[1].events.size(), 1u);
    EXPECT_EQ(f[1].events[0].type, INPUT_KEYUP);
    EXPECT_EQ(f[1].events[0].key, HGEK_LWIN);
    EXPECT_TRUE(f[1].up);
}

// Text arrives as UTF-8 and is handed on as single Windows-1250 bytes: C4 8D becomes E8, and E2 82
// AC becomes 80. A character typed in the same frame as a key press is joined to that press, so
// frame 0 has one event carrying both key and character.
TEST(HgeInput, TypedTextReachesTheKeyPressInWindows1250) {
    NullEngine engine;
    engine.KeyDown(HGEK_C, 0);
    engine.Type("\xC4\x8D", 0);  // U+010D, c with caron
    engine.Type("x\xE2\x82\xAC", 1);  // typed without a key event: one event per character
    engine.KeyDown(HGEK_BACKSPACE, 2);
    auto f = Record(engine, 3, HGEK_C);
    ASSERT_EQ(f[0].events.size(), 1u);
    EXPECT_EQ(f[0].events[0].key, HGEK_C);
    EXPECT_EQ(f[0].events[0].chr, 0xE8);
    EXPECT_EQ(f[0].chr, 0xE8);
    ASSERT_EQ(f[1].events.size(), 2u);
    EXPECT_EQ(f[1].events[0].chr, 'x');
    EXPECT_EQ(f[1].events[1].chr, 0x80);  // the euro sign
    EXPECT_EQ(f[1].events[1].key, 0);
    // Two characters came in this frame and Input_GetChar returns the last one; the x can be seen
    // only in the events.
    EXPECT_EQ(f[1].chr, 0x80);
    ASSERT_EQ(f[2].events.size(), 1u);
    EXPECT_EQ(f[2].events[0].chr, 8);  // control keys type their own character
}

// Flags are those in force when the event is queued, so the order within a frame matters. In frame
// 1 Shift is released before B is pressed and must be missing from B's flags, while Ctrl is still
// held from frame 0.
TEST(HgeInput, ModifierFlagsFollowHeldKeys) {
    NullEngine engine;
    engine.KeyDown(HGEK_SHIFT, 0);
    engine.KeyDown(HGEK_CTRL, 0);
    engine.KeyDown(HGEK_A, 0);
    engine.KeyDown(HGEK_CAPSLOCK, 1);
    engine.KeyUp(HGEK_SHIFT, 1);
    engine.KeyDown(HGEK_B, 1);
    auto f = Record(engine, 2, 0);
    ASSERT_EQ(f[0].events.size(), 3u);
    EXPECT_EQ(f[0].events[2].flags & (HGEINP_SHIFT | HGEINP_CTRL), HGEINP_SHIFT | HGEINP_CTRL);
    ASSERT_EQ(f[1].events.size(), 3u);
    // The mask includes Shift on purpose: the comparison fails if that flag is still set.
    EXPECT_EQ(f[1].events[2].flags & (HGEINP_SHIFT | HGEINP_CTRL | HGEINP_CAPSLOCK), HGEINP_CTRL | HGEINP_CAPSLOCK);
}

// The new position can be read at once, before a frame has run. The matching move event waits in
// the queue for the first frame.
TEST(HgeInput, SetMousePosMovesThePointer) {
    NullEngine engine;
    engine.hge()->Input_SetMousePos(12, 34);
    float x = 0, y = 0;
    engine.hge()->Input_GetMousePos(&x, &y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    auto f = Record(engine, 1, 0);
    ASSERT_EQ(f[0].events.size(), 1u);
    EXPECT_EQ(f[0].events[0].type, INPUT_MOUSEMOVE);
    EXPECT_EQ(f[0].events[0].x, 12);
}

// Codes outside the key table are dropped on the way in and answered with false on the way out, so
// neither side may use them as an index unchecked. A name that isn't known reads as a question
// mark.
TEST(HgeInput, BadKeyCodesAreHarmless) {
    NullEngine engine;
    engine.KeyDown(-5, 0);
    engine.KeyDown(300, 0);
    auto f = Record(engine, 1, 300);
    EXPECT_TRUE(f[0].events.empty());
    EXPECT_FALSE(engine.hge()->Input_KeyDown(-1));
    EXPECT_FALSE(engine.hge()->Input_GetKeyState(1000));
    EXPECT_STREQ(engine.hge()->Input_GetKeyName(HGEK_F5), "F5");
    EXPECT_STREQ(engine.hge()->Input_GetKeyName(999), "?");
}

// The fixture itself: a lost focus with nothing to bring it back must fail, never hang.
NullEngine* g_engine = nullptr;
// Works on the engine that g_engine points to, which has to be set first. The focus is lost in
// frame 0 and no event restores it, so the requested two frames can't run.
void RunSuspended() {
    g_engine->Focus(false, 0);
    g_engine->RunFrames(2);
}

TEST(HgeNullEngine, SuspendedFramesReportAFailureInsteadOfHanging) {
    NullEngine engine;
    g_engine = &engine;
    // Passes only if the call produces exactly one non-fatal failure whose message contains this
    // text. That failure is caught here and does not count against the test.
    EXPECT_NONFATAL_FAILURE(RunSuspended(), "frames are suspended");
    // The engine is a local of this test, so the pointer would dangle after its end.
    g_engine = nullptr;
}

}  // namespace
