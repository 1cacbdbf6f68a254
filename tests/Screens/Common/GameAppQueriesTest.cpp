// The screens' mouse question: an installed answer wins; without one it is the game
// application's mouse, so a pinned pointer is what the scripts' "GetMouseX"/"GetMouseY" see.
#include "Screens/Common/GameAppQueries.h"

#include <gtest/gtest.h>

#include "Entities/GameAppMouse.h"
#include "Support/NullEngine.h"

namespace {

TEST(GameAppQueriesTest, TheMouseIsTheGameApplicationsUnlessAnAnswerIsInstalled) {
    TestSupport::NullEngine hge;
    EngineGameAppMouse mouse;
    SetGameAppMouse(&mouse);
    hge.MouseMove(120, 80);
    hge.RunFrames(1, [](int) {});
    EXPECT_EQ(GetGameMousePos(), hgeVector(120, 80));
    EXPECT_EQ(GetEngineMousePos(), hgeVector(120, 80));

    mouse.SetSystemMousePosEnabled(false);
    mouse.SetMousePos(hgeVector(400, 300));
    hge.MouseMove(10, 10);
    hge.RunFrames(1, [](int) {});
    EXPECT_EQ(GetEngineMousePos(), hgeVector(10, 10));
    EXPECT_EQ(GetGameMousePos(), hgeVector(400, 300));

    GameAppQueries queries;
    queries.getMousePos = [] { return hgeVector(7, 8); };
    SetGameAppQueries(queries);
    EXPECT_EQ(GetGameMousePos(), hgeVector(7, 8));
    SetGameAppQueries(GameAppQueries());
    SetGameAppMouse(nullptr);
}

}  // namespace
