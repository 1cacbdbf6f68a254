// The game application's mouse over the engine: the system's pointer until it is pinned; while
// pinned, only a new position moves it, and every read pulls the pointer back to it.
#include "Entities/GameAppMouse.h"

#include <gtest/gtest.h>

#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"

namespace {

class GameAppMouseTest : public ::testing::Test {
protected:
    hgeVector Pointer() const {
        hgeVector p;
        hge.hge()->Input_GetMousePos(&p.x, &p.y);
        return p;
    }
    void Run() { hge.RunFrames(1, [](int) {}); }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    EngineGameAppMouse mouse;
};

TEST_F(GameAppMouseTest, TheSystemPointerUntilPinned) {
    hge.MouseMove(100, 200);
    Run();
    EXPECT_TRUE(mouse.IsSystemMousePosEnabled());
    EXPECT_EQ(mouse.GetMousePos(), hgeVector(100, 200));
    // Free: SetMousePos leaves the pointer alone.
    mouse.SetMousePos(hgeVector(5, 6));
    EXPECT_EQ(Pointer(), hgeVector(100, 200));
    EXPECT_EQ(mouse.GetPinnedPos(), hgeVector(0, 0));
}

TEST_F(GameAppMouseTest, APinnedPointerIsPulledBackOnEveryRead) {
    mouse.SetSystemMousePosEnabled(false);
    mouse.SetMousePos(hgeVector(300, 400));
    EXPECT_EQ(Pointer(), hgeVector(300, 400));
    EXPECT_EQ(engine.GetMouseX(), 300);
    EXPECT_EQ(engine.GetMouseY(), 400);

    hge.MouseMove(10, 20);  // the player
    Run();
    EXPECT_EQ(Pointer(), hgeVector(10, 20));
    EXPECT_EQ(mouse.GetMousePos(), hgeVector(300, 400));
    EXPECT_EQ(Pointer(), hgeVector(300, 400));

    mouse.SetSystemMousePosEnabled(true);
    hge.MouseMove(50, 60);
    Run();
    EXPECT_EQ(mouse.GetMousePos(), hgeVector(50, 60));
}

TEST_F(GameAppMouseTest, TheInstalledMouseAnswersUntilItIsTakenAway) {
    EXPECT_NE(GetGameAppMouse(), nullptr);
    EXPECT_NE(GetGameAppMouse(), &mouse);
    SetGameAppMouse(&mouse);
    EXPECT_EQ(GetGameAppMouse(), &mouse);
    SetGameAppMouse(nullptr);
    EXPECT_NE(GetGameAppMouse(), &mouse);
    EXPECT_TRUE(GetGameAppMouse()->IsSystemMousePosEnabled());
}

}  // namespace
