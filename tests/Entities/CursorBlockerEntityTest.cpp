// The cursor blocker on the Null backend with injected mouse: its eight turned paths, which of
// them fit the screen from where the blocker stands, the seeded choice among them, the drag that
// pins the pointer against the player's moves for 2.28 seconds, a second punishment in the middle
// of the first, and a blocker that goes during its drag giving the pointer back.
#include "Entities/CursorBlockerEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/GameAppMouse.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"

using TessikFramework::CEntity;

namespace {

const float kPi = 3.1415927f;

class CursorBlockerEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetScreenSize(1024, 768);
        SetGameAppMouse(&mouse);
    }
    void TearDown() override {
        // Entities go while the test's mouse is still the installed one.
        engine.DeleteManager();
        SetGameAppMouse(nullptr);
    }

    // The real main loop: the frame's input first, then the entities.
    void Run(int frames = 1) {
        hge.RunFrames(frames, [this](int) { engine.Frame(0.01f); });
    }

    // A blocker that has followed the free pointer to (x, y).
    CursorBlockerEntity* Blocker(float x, float y) {
        auto* blocker = new CursorBlockerEntity();
        hge.MouseMove(x, y);
        Run(2);
        EXPECT_FLOAT_EQ(blocker->GetScrX(), x);
        EXPECT_FLOAT_EQ(blocker->GetScrY(), y);
        return blocker;
    }

    // The path rand() picks first after srand(seed) when all eight fit.
    static int FirstPick(unsigned seed) {
        std::srand(seed);
        return std::rand() % 8;
    }

    hgeVector Pointer() const {
        hgeVector p;
        hge.hge()->Input_GetMousePos(&p.x, &p.y);
        return p;
    }

    // Where the path takes the pointer t seconds in, between its points.
    static hgeVector PathAt(const CursorPath& path, const hgeVector& origin, float t) {
        for (size_t i = 1; i < path.size(); ++i) {
            if (t <= path[i].time) {
                const float f = (t - path[i - 1].time) / (path[i].time - path[i - 1].time);
                return hgeVector(origin.x + path[i - 1].x + f * (path[i].x - path[i - 1].x),
                                 origin.y + path[i - 1].y + f * (path[i].y - path[i - 1].y));
            }
        }
        return hgeVector(origin.x + path.back().x, origin.y + path.back().y);
    }

    TestSupport::NullEngine hge;
    EngineGameAppMouse mouse;
    TestSupport::EntityTestEngine engine;
};

TEST_F(CursorBlockerEntityTest, ThePathsAreTheBasePathTurnedByEighthsOfATurn) {
    auto* blocker = new CursorBlockerEntity();
    const auto& paths = blocker->GetPaths();
    ASSERT_EQ(paths.size(), 8u);
    const CursorPath base = CursorBlockerEntity::MakePath(0);
    ASSERT_EQ(base.size(), 58u);
    EXPECT_FLOAT_EQ(base[0].x, 2.7983956f);
    EXPECT_FLOAT_EQ(base[0].y, 11.943962f);
    EXPECT_FLOAT_EQ(base[57].x, 289.42496f);
    EXPECT_FLOAT_EQ(base[57].y, 18.13784f);
    EXPECT_FLOAT_EQ(base[57].time, 2.28f);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const float a = static_cast<float>(k) * kPi / 4;
        ASSERT_EQ(paths[k].size(), 58u);
        for (size_t i = 0; i < 58; ++i) {
            EXPECT_NEAR(paths[k][i].x, base[i].x * std::cos(a) - base[i].y * std::sin(a), 1e-3f);
            EXPECT_NEAR(paths[k][i].y, base[i].x * std::sin(a) + base[i].y * std::cos(a), 1e-3f);
            EXPECT_FLOAT_EQ(paths[k][i].time, 0.04f * static_cast<float>(i));
        }
    }
    // A quarter turn: (x, y) becomes (-y, x), y downward, so the drag leads down the screen.
    EXPECT_NEAR(paths[2][57].x, -18.13784f, 1e-3f);
    EXPECT_NEAR(paths[2][57].y, 289.42496f, 1e-3f);
}

TEST_F(CursorBlockerEntityTest, OnlyPathsThatStayOnTheScreenAreCandidates) {
    auto* blocker = new CursorBlockerEntity();
    const struct {
        const char* name;
        float x, y;
        std::set<int> fitting;
    } cases[] = {
        {"centre", 512, 384, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"40 px from the right edge: leftward", 984, 384, {4, 5, 6}},
        {"40 px from the left edge: rightward", 40, 384, {0, 1, 2}},
        {"40 px from the top: downward", 512, 40, {2, 3, 4}},
        {"40 px from the bottom: upward", 512, 728, {0, 6, 7}},
        {"top left corner", 5, 5, {}},
        {"top right corner", 1019, 5, {}},
        {"bottom left corner", 5, 763, {}},
        {"bottom right corner", 1019, 763, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> fitting;
        for (int k = 0; k < 8; ++k)
            if (blocker->PathFitsScreen(blocker->GetPaths()[k], hgeVector(c.x, c.y))) fitting.insert(k);
        EXPECT_EQ(fitting, c.fitting);
    }

    // The screen is [0, width) by [0, height); an empty path always fits.
    const CursorPath dot = {{0, 0, 0}};
    EXPECT_TRUE(blocker->PathFitsScreen(dot, hgeVector(0, 0)));
    EXPECT_TRUE(blocker->PathFitsScreen(dot, hgeVector(1023.5f, 767.5f)));
    EXPECT_FALSE(blocker->PathFitsScreen(dot, hgeVector(1024, 100)));
    EXPECT_FALSE(blocker->PathFitsScreen(dot, hgeVector(100, 768)));
    EXPECT_FALSE(blocker->PathFitsScreen(dot, hgeVector(-0.5f, 100)));
    EXPECT_TRUE(blocker->PathFitsScreen(CursorPath(), hgeVector(-100, -100)));

    // The size is read at the first call and kept.
    engine.SetScreenSize(200, 200);
    EXPECT_TRUE(blocker->PathFitsScreen(dot, hgeVector(1000, 700)));
}

TEST_F(CursorBlockerEntityTest, TheSeededGeneratorPredictsThePath) {
    CursorBlockerEntity* blocker = Blocker(512, 384);
    std::set<int> picked;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const int expected = FirstPick(seed);
        picked.insert(expected);
        std::srand(seed);
        blocker->Start();
        CAutoRegisterAnimationEffector* effector = blocker->GetEffector();
        ASSERT_NE(effector, nullptr);
        EXPECT_EQ(effector->GetParent(), blocker);
        const CursorPath& path = blocker->GetPaths()[expected];
        ASSERT_EQ(effector->GetKeyCount(TessikFramework::ET_X), 58);
        ASSERT_EQ(effector->GetKeyCount(TessikFramework::ET_Y), 58);
        for (const CursorPathPoint& point : path) {
            auto* x = effector->GetKey(TessikFramework::ET_X, point.time);
            auto* y = effector->GetKey(TessikFramework::ET_Y, point.time);
            ASSERT_TRUE(x && y) << point.time;
            EXPECT_FLOAT_EQ(x->value, 512 + point.x);
            EXPECT_FLOAT_EQ(y->value, 384 + point.y);
        }
        // Play wrote the first point at once.
        EXPECT_FLOAT_EQ(blocker->GetX(), 512 + path[0].x);
        EXPECT_FALSE(mouse.IsSystemMousePosEnabled());
        // Back to the centre for the next seed.
        effector->SetToFinish();
        blocker->SetScrXY(512, 384);
    }
    EXPECT_GT(picked.size(), 1u);
}

TEST_F(CursorBlockerEntityTest, TheDragHoldsThePointerOnThePathThenLetsItGo) {
    CursorBlockerEntity* blocker = Blocker(512, 384);
    const int pick = FirstPick(11);
    std::srand(11);
    blocker->Start();
    const CursorPath& path = blocker->GetPaths()[pick];
    const hgeVector origin(512, 384);

    // The new effector joins the manager's walk from the next frame on, after the blocker: the
    // pointer shows where the effector put the blocker one frame before.
    for (int frame = 0; frame < 228; ++frame) {
        SCOPED_TRACE(frame);
        if (frame % 10 == 5) hge.MouseMove(20, 700);  // the player pulls away: no effect
        Run();
        ASSERT_FALSE(mouse.IsSystemMousePosEnabled());
        // The effector writes a key's own value in the frame that reaches it (the summed frame
        // times may fall a hair short of the key): the pointer may be one frame behind there.
        const float t = 0.01f * static_cast<float>(frame > 0 ? frame - 1 : 0);
        const hgeVector now = PathAt(path, origin, t), before = PathAt(path, origin, t > 0 ? t - 0.01f : 0);
        const hgeVector pointer = Pointer();
        EXPECT_TRUE((pointer - now).Length() < 0.5f || (pointer - before).Length() < 0.5f)
            << pointer.x << "," << pointer.y << " for " << now.x << "," << now.y;
        EXPECT_EQ(mouse.GetMousePos(), mouse.GetPinnedPos());
    }

    // The effector ends after 2.28 s; the frame after, the pointer is the player's again, near
    // the last point, and the blocker follows it.
    Run(3);
    EXPECT_TRUE(mouse.IsSystemMousePosEnabled());
    const hgeVector last(origin.x + path.back().x, origin.y + path.back().y);
    EXPECT_NEAR(Pointer().x, last.x, 4);
    EXPECT_NEAR(Pointer().y, last.y, 4);
    hge.MouseMove(300, 200);
    Run();
    EXPECT_EQ(Pointer(), hgeVector(300, 200));
    EXPECT_EQ(mouse.GetMousePos(), hgeVector(300, 200));
    EXPECT_FLOAT_EQ(blocker->GetScrX(), 300);
    EXPECT_FLOAT_EQ(blocker->GetScrY(), 200);
}

TEST_F(CursorBlockerEntityTest, ASecondPunishmentStartsAFreshPathFromWhereTheBlockerIs) {
    CursorBlockerEntity* blocker = Blocker(512, 384);
    std::srand(3);
    blocker->Start();
    CAutoRegisterAnimationEffector* first = blocker->GetEffector();
    Run(100);
    const hgeVector from(blocker->GetScrX(), blocker->GetScrY());
    ASSERT_NE(from, hgeVector(512, 384));

    // Only the paths that fit from the present position are drawn from.
    std::srand(8);
    blocker->Start();
    CAutoRegisterAnimationEffector* second = blocker->GetEffector();
    ASSERT_NE(second, first);
    EXPECT_TRUE(first->IsDead());
    bool matched = false;
    for (const CursorPath& path : blocker->GetPaths()) {
        auto* x = second->GetKey(TessikFramework::ET_X, 0);
        auto* y = second->GetKey(TessikFramework::ET_Y, 0);
        ASSERT_TRUE(x && y);
        if (x->value == from.x + path[0].x && y->value == from.y + path[0].y) {
            matched = true;
            EXPECT_TRUE(blocker->PathFitsScreen(path, from));
        }
    }
    EXPECT_TRUE(matched);

    // The first drag's end no longer counts: the pointer stays pinned 2.28 s from the second.
    Run(200);
    EXPECT_FALSE(mouse.IsSystemMousePosEnabled());
    Run(31);
    EXPECT_TRUE(mouse.IsSystemMousePosEnabled());
}

TEST_F(CursorBlockerEntityTest, InACornerNoPathFitsAndThePointerStaysFree) {
    CursorBlockerEntity* blocker = Blocker(5, 5);
    std::srand(1);
    blocker->Start();
    EXPECT_EQ(blocker->GetEffector(), nullptr);
    EXPECT_TRUE(mouse.IsSystemMousePosEnabled());
    hge.MouseMove(600, 400);
    Run();
    EXPECT_EQ(Pointer(), hgeVector(600, 400));
    EXPECT_FLOAT_EQ(blocker->GetScrX(), 600);
}

TEST_F(CursorBlockerEntityTest, ABlockerThatGoesDuringItsDragGivesThePointerBack) {
    const struct {
        const char* name;
        bool viaParent;
    } cases[] = {{"destroyed itself", false}, {"destroyed with its parent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEntity* parent = engine.Add(new CEntity());
        CursorBlockerEntity* blocker = Blocker(512, 384);
        blocker->AttachTo(parent);
        blocker->Start();
        Run(50);
        ASSERT_FALSE(mouse.IsSystemMousePosEnabled());
        (c.viaParent ? static_cast<CEntity*>(parent) : blocker)->Destroy();
        Run();
        EXPECT_TRUE(mouse.IsSystemMousePosEnabled());
        hge.MouseMove(100, 650);
        Run();
        EXPECT_EQ(mouse.GetMousePos(), hgeVector(100, 650));
        if (!c.viaParent) {
            parent->Destroy();
            Run();
        }
    }
}

}  // namespace
