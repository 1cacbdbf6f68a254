// The path effector driven by the entity manager: where each update leaves its target on
// straight and B-spline paths, how the speed changes, and how cyclic and stopping paths end.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Entities/PathMoveEffector.h"
#include "Framework/GameLog.h"
#include "Support/EntityProbe.h"
#include "Support/LogRows.h"

using TessikFramework::CEntity;

namespace {

// Each step falls short by up to 0.2 percent (the fast inverse square root): a quarter of a
// pixel over the walks here.
const float kTolerance = 0.25f;

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

class PathMoveEffectorTest : public ::testing::Test {
protected:
    // The effector attached to a fresh target and handed to the entity manager.
    PathMoveEffector* Make(int smoothType, bool cyclic, bool joinEnds, int resolution, float velocity,
                           float acceleration = 0, int order = 4) {
        effector = new PathMoveEffector(smoothType, cyclic, joinEnds, resolution, velocity, acceleration, order);
        effector->AttachTo(target);
        effector->SetEndAction([this] { ++ends; });
        engine.Add(effector);
        engine.Manager().Update(0);  // adopt it; with no points yet it does nothing
        return effector;
    }
    void AddPoints(const std::vector<hgeVector>& points) {
        for (const hgeVector& p : points) effector->AddPoint(p.x, p.y);
    }
    void Frame(float dt) { engine.Frame(dt); }
    void ExpectAt(float x, float y, const std::string& where) {
        EXPECT_NEAR(x, target->GetX(), kTolerance) << where;
        EXPECT_NEAR(y, target->GetY(), kTolerance) << where;
    }

    TestSupport::EntityTestEngine engine;
    CEntity* target = engine.Add(new CEntity);
    PathMoveEffector* effector = nullptr;
    int ends = 0;
};

}  // namespace

TEST_F(PathMoveEffectorTest, StraightPathCutsEachReachedPointAndStopsOnTheLast) {
    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 50);
    AddPoints({{0, 0}, {100, 0}, {100, 100}});
    // 50 px from (50, 0) towards (100, 100) is (22.36, 44.72) a step.
    const float sx = 50 / std::sqrt(5.0f), sy = 2 * sx;
    struct Step {
        float x, y;
        int segment;
        bool paused;
    } steps[] = {
        {50, 0, 0, false},                      // placed on (0, 0), then 50 px
        {50, 0, 1, false},                      // (100, 0) reached within the step, not moved onto
        {50 + sx, sy, 1, false},                // straight from where it stands towards (100, 100)
        {50 + 2 * sx, 2 * sy, 1, false},
        {100, 100, 3, true},                    // the end: placed on the last point and stopped
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        Frame(1);
        const std::string where = "update " + std::to_string(i + 1);
        ExpectAt(steps[i].x, steps[i].y, where);
        EXPECT_EQ(steps[i].segment, effector->GetSegment()) << where;
        EXPECT_EQ(steps[i].paused, effector->IsPaused()) << where;
    }
    EXPECT_EQ(100, target->GetX());
    EXPECT_EQ(100, target->GetY());
    for (int i = 0; i < 3; ++i) Frame(1);
    EXPECT_EQ(1, ends);
    EXPECT_FALSE(effector->IsDead());
}

TEST_F(PathMoveEffectorTest, SinglePointEndsAtTheFirstUpdate) {
    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 10);
    target->SetXY(500, 500);
    AddPoints({{30, 40}});
    Frame(0.1f);
    EXPECT_EQ(30, target->GetX());
    EXPECT_EQ(40, target->GetY());
    EXPECT_TRUE(effector->IsPaused());
    EXPECT_EQ(1, ends);
}

TEST_F(PathMoveEffectorTest, NothingHappensWithoutPoints) {
    Make(PathMoveEffector::PST_BSPLINE, false, false, 64, 10);
    target->SetXY(7, 8);
    Frame(1);
    ExpectAt(7, 8, "no points");
    EXPECT_EQ(-1, effector->GetSegment());
    EXPECT_EQ(0, ends);
}

TEST_F(PathMoveEffectorTest, CyclicPathGoesOnTowardsPointOneNotPointZero) {
    const hgeVector a(0, 0), b(300, 0), c(300, 300);
    Make(PathMoveEffector::PST_STRAIGHT, true, false, 64, 10);
    AddPoints({a, b, c});
    // Up to the update in which the walk starts over.
    bool wrapped = false;
    for (int i = 0; i < 200 && !wrapped; ++i) {
        const int before = effector->GetSegment();
        Frame(1);
        wrapped = before > 0 && effector->GetSegment() == 0;
    }
    ASSERT_TRUE(wrapped);
    const float x0 = target->GetX(), y0 = target->GetY();
    Frame(1);
    EXPECT_EQ(0, effector->GetSegment());
    // A full step closer to point 1; towards point 0 it would be a full step closer to that.
    EXPECT_NEAR(Distance(x0, y0, b.x, b.y) - 10, Distance(target->GetX(), target->GetY(), b.x, b.y), kTolerance);
    EXPECT_FALSE(effector->IsPaused());
    EXPECT_EQ(0, ends);
}

// A cyclic path whose every step has length 0 spends nothing: each update walks one pass and
// returns, and the target stays put.
TEST_F(PathMoveEffectorTest, CyclicPathOnTheTargetEndsEveryUpdate) {
    const struct {
        const char* name;
        int smoothType;
        std::vector<hgeVector> points;
    } cases[] = {
        {"one point", PathMoveEffector::PST_STRAIGHT, {{5, 5}}},
        {"coinciding points", PathMoveEffector::PST_STRAIGHT, {{5, 5}, {5, 5}, {5, 5}}},
        {"coinciding B-spline", PathMoveEffector::PST_BSPLINE, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
    };
    for (const auto& c : cases) {
        Make(c.smoothType, true, false, 64, 1000);
        AddPoints(c.points);
        for (int i = 0; i < 3; ++i) Frame(1);
        ExpectAt(5, 5, c.name);
        EXPECT_FALSE(effector->IsPaused()) << c.name;
        EXPECT_EQ(0, ends) << c.name;
        effector->Destroy();
    }
}

TEST_F(PathMoveEffectorTest, CubicSamplesRunFromTheFirstPointToExactlyTheLast) {
    const hgeVector p[4] = {{0, 0}, {100, 300}, {400, 300}, {500, 0}};
    Make(PathMoveEffector::PST_BSPLINE, false, false, 64, 0);
    AddPoints({p[0], p[1], p[2], p[3]});
    Frame(1);
    const std::vector<hgeVector>& samples = effector->GetSmoothPoints();
    ASSERT_EQ(64u, samples.size());
    EXPECT_EQ(p[0], samples.front());
    EXPECT_EQ(p[3], samples.back());
    EXPECT_EQ(p[0].x, target->GetX());
    EXPECT_EQ(p[0].y, target->GetY());
    // Four controls of order 4 make the cubic Bezier curve: sample i lies at i / 63.
    for (int i : {1, 21, 40, 62}) {
        const float u = i / 63.0f, w = 1 - u;
        const float x = w * w * w * p[0].x + 3 * w * w * u * p[1].x + 3 * w * u * u * p[2].x + u * u * u * p[3].x;
        const float y = w * w * w * p[0].y + 3 * w * w * u * p[1].y + 3 * w * u * u * p[2].y + u * u * u * p[3].y;
        EXPECT_NEAR(x, samples[i].x, 1e-3f) << i;
        EXPECT_NEAR(y, samples[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(4u, effector->GetPoints().size());
}

TEST_F(PathMoveEffectorTest, CurveBlendsSumToOneInsideTheParameterRange) {
    // Seven controls of order 4: the range is 0 to 5 with knots inside.
    const int n = 6, order = 4;
    const std::vector<int> knots = BSplineKnots(n, order);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}), knots);
    for (double v : {0.0, 0.5, 1.0, 2.25, 3.999}) {
        double sum = 0;
        for (int k = 0; k <= n; ++k) sum += BSplineBlend(k, order, v, knots);
        EXPECT_NEAR(1.0, sum, 1e-12) << v;
    }
    // Points on a line stay on it.
    std::vector<hgeVector> controls;
    for (int k = 0; k <= n; ++k) controls.push_back(hgeVector(10.0f * k, 5.0f * k));
    const hgeVector point = BSplinePoint(controls, order, 2.5, knots);
    EXPECT_NEAR(point.x / 2, point.y, 1e-4f);
}

TEST_F(PathMoveEffectorTest, CurvesWithoutAParameterRangeFallBack) {
    const struct {
        const char* name;
        std::vector<hgeVector> points;
        int resolution, order;
        std::vector<hgeVector> samples;
    } cases[] = {
        {"fewer points than the order", {{0, 0}, {10, 0}, {10, 10}}, 64, 4, {{0, 0}, {10, 0}, {10, 10}}},
        {"order 0", {{0, 0}, {10, 0}}, 64, 0, {{0, 0}, {10, 0}}},
        {"the lowest order", {{0, 0}, {10, 0}}, 64, INT_MIN, {{0, 0}, {10, 0}}},
        {"resolution 1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 4, {{0, 10}}},
        {"resolution 0", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, 4, {{0, 10}}},
        {"resolution -5", {{1, 2}}, -5, 4, {{1, 2}}},
    };
    for (const auto& c : cases) {
        Make(PathMoveEffector::PST_BSPLINE, false, false, c.resolution, 0, 0, c.order);
        AddPoints(c.points);
        Frame(1);
        EXPECT_EQ(c.samples, effector->GetSmoothPoints()) << c.name;
        ExpectAt(c.samples.front().x, c.samples.front().y, c.name);
        effector->Destroy();
    }
}

TEST_F(PathMoveEffectorTest, JoinedEndsCloseTheCurveThroughTheMidpointOfTheEnds) {
    const std::vector<hgeVector> points = {{0, 0}, {100, 0}, {100, 100}};
    Make(PathMoveEffector::PST_BSPLINE, false, true, 64, 0);
    AddPoints(points);
    Frame(1);
    const std::vector<hgeVector>& samples = effector->GetSmoothPoints();
    ASSERT_EQ(64u, samples.size());
    EXPECT_EQ(hgeVector(50, 50), samples.front());
    EXPECT_EQ(hgeVector(50, 50), samples.back());
    EXPECT_EQ(points, effector->GetPoints());
    ExpectAt(50, 50, "placed on the first sample");
}

TEST_F(PathMoveEffectorTest, PointAddedMidWalkKeepsTheSegment) {
    // Straight: the walk goes on towards the added point instead of ending.
    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 50);
    AddPoints({{0, 0}, {100, 0}});
    Frame(1);
    Frame(1);
    EXPECT_EQ(1, effector->GetSegment());
    effector->AddPoint(100, 100);
    Frame(1);
    EXPECT_EQ(1, effector->GetSegment());
    EXPECT_FALSE(effector->IsPaused());
    EXPECT_GT(target->GetY(), 40);
    effector->Destroy();

    // B-spline: the samples go at once and come back at the next update.
    Make(PathMoveEffector::PST_BSPLINE, false, false, 64, 200);
    AddPoints({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    Frame(1);
    const int segment = effector->GetSegment();
    EXPECT_GT(segment, 0);
    effector->AddPoint(400, 0);
    EXPECT_TRUE(effector->GetSmoothPoints().empty());
    Frame(0);
    EXPECT_EQ(64u, effector->GetSmoothPoints().size());
    EXPECT_EQ(hgeVector(400, 0), effector->GetSmoothPoints().back());
    EXPECT_EQ(segment, effector->GetSegment());
}

TEST_F(PathMoveEffectorTest, SpeedChangesAfterTheWalk) {
    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 0, 100);
    AddPoints({{0, 0}, {1000, 0}});
    Frame(0.5f);
    ExpectAt(0, 0, "velocity 0 walks nothing");
    EXPECT_FLOAT_EQ(50, effector->GetVelocity());
    Frame(0.5f);
    ExpectAt(25, 0, "the velocity before this update's change");
    EXPECT_FLOAT_EQ(100, effector->GetVelocity());

    // Timed changes spread over their time, the rest at once when it runs out; the acceleration
    // reaches the velocity before its own change.
    effector->SetAcceleration(0);
    effector->SetVelocityBy(30, 1.5f);
    effector->SetAccelerationBy(8, 1);
    const float velocities[] = {110, 122, 136, 140};
    const float accelerations[] = {4, 8, 8, 8};
    for (int i = 0; i < 4; ++i) {
        Frame(0.5f);
        EXPECT_FLOAT_EQ(velocities[i], effector->GetVelocity()) << i;
        EXPECT_FLOAT_EQ(accelerations[i], effector->GetAcceleration()) << i;
    }
}

TEST_F(PathMoveEffectorTest, OtherSmoothTypesBuildTheSamplesAndNeverMove) {
    Make(2, false, false, 64, 100);
    AddPoints({{10, 10}, {100, 0}, {200, 0}, {300, 50}});
    for (int i = 0; i < 5; ++i) Frame(1);
    EXPECT_EQ(64u, effector->GetSmoothPoints().size());
    ExpectAt(10, 10, "the first sample");
    EXPECT_EQ(-1, effector->GetSegment());
    EXPECT_EQ(0, ends);
    EXPECT_EQ(0, effector->GetPathLength());
}

TEST_F(PathMoveEffectorTest, PathLengthOfPointsOrSamples) {
    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 0);
    AddPoints({{0, 0}, {3, 4}, {3, 10}});
    EXPECT_FLOAT_EQ(11, effector->GetPathLength());
    effector->Destroy();

    Make(PathMoveEffector::PST_BSPLINE, false, false, 16, 0);
    AddPoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    EXPECT_NEAR(30, effector->GetPathLength(), 1e-3f);
    EXPECT_EQ(16u, effector->GetSmoothPoints().size());
}

TEST_F(PathMoveEffectorTest, EndActionMayDestroyTheEffectorAndReplaceItself) {
    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 100);
    AddPoints({{0, 0}, {10, 0}});
    std::vector<std::string> journal;
    const std::string label = "arrived at the end of the path";
    effector->SetEndAction([this, &journal, label] {
        effector->Destroy();
        effector->SetEndAction([] {});
        journal.push_back(label);  // the replaced action's own copy, still alive
    });
    Frame(1);
    EXPECT_EQ(std::vector<std::string>{label}, journal);
    EXPECT_TRUE(effector->IsDead());
    Frame(1);  // the manager deletes it
    EXPECT_EQ(10, target->GetX());
}

TEST_F(PathMoveEffectorTest, VelocityChangeBelowZeroWarnsAndAppliesAnyway) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("PathMoveEffectorTest" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "Log.html").string();
    std::ofstream(log).close();  // rows are added to an existing page
    GetGameLog()->SetPath(log);

    Make(PathMoveEffector::PST_STRAIGHT, false, false, 64, 10);
    effector->SetVelocityBy(-5, 1);     // stays above zero
    effector->SetAcceleration(1);
    effector->SetVelocityBy(-20, 1);    // the acceleration may still raise it
    effector->SetAcceleration(0);
    effector->SetVelocityBy(-20, 1);
    AddPoints({{0, 0}, {1000, 0}});
    Frame(1);
    EXPECT_FLOAT_EQ(-10, effector->GetVelocity());

    GetGameLog()->SetPath("");
    const std::vector<std::string> rows = TestSupport::LogPageRows(TestSupport::ReadWholeFile(log));
    EXPECT_EQ(std::vector<std::string>{"Warning: PathMoveEffector::SetVelocityBy - target velocity will be less "
                                       "than zero\t\t\t\t\tif nothing more will change"},
              rows);
    std::filesystem::remove_all(dir);
}
