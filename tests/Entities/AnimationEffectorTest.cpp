// The key-frame effector driven by the entity manager frame by frame: what each track writes
// into its target, how many position and scale notifications the target gets, and when the
// timeline ends, loops or turns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Entities/AnimationEffector.h"
#include "Support/EntityProbe.h"

using TessikFramework::CAnimationEffector;
using TessikFramework::CEntity;
using namespace TessikFramework;

namespace {

// A target that counts the notifications the effector's writes cause.
class RecordingTarget : public CEntity {
public:
    // Counts first, then forwards, so the entity's normal handling of a move still takes place.
    void OnPositionChanged() override {
        ++moves;
        CEntity::OnPositionChanged();
    }
    // Separate from the move counter, because position and scale tracks cause different
    // notifications.
    void OnScaleChanged() override {
        ++scales;
        CEntity::OnScaleChanged();
    }
    int moves = 0;
    int scales = 0;
};

// The effector is attached to a counting target and both are given to the manager, so the tests
// see the values written and also how many writes happened. Most tests set keys, call Play, and
// then step with Frame. A few call Update directly, to look at the effector without the manager.
class AnimationEffectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = engine.Add(new RecordingTarget);
        effector = new CAnimationEffector;
        effector->AttachTo(target);
        engine.Add(effector);
        engine.Manager().Update(0);  // adopt both
        // Drops whatever attaching and adopting caused, so the counters begin with the test's own
        // actions.
        target->moves = target->scales = 0;
    }
    // Clears the counters before the step, so that afterwards they hold this frame's notifications
    // and not a running total.
    void Frame(float dt) {
        target->moves = target->scales = 0;
        engine.Frame(dt);
    }

    TestSupport::EntityTestEngine engine;
    RecordingTarget* target = nullptr;
    CAnimationEffector* effector = nullptr;
};

// One row of the table test. The expected lists have one entry more than dts, since the state
// right after Play is step 0.
struct KeyFrameCase {
    const char* name;
    std::vector<std::tuple<int, float, float>> keys;  // kind, time, value
    int mode;
    // Lets a row change the timeline apart from its keys. With the time cut to 0.5, frames of 0.25
    // give 25 and 50, and the third passes the end, writes the last key's 100 and pauses. Removing
    // a key does not shorten the time: with the key at 1 gone, the effector still pauses only in
    // the fifth frame.
    std::function<void(CAnimationEffector&)> prepare;  // after the keys, before Play
    std::vector<float> dts;
    std::function<float(const CEntity&)> observe;
    // After Play, then after each frame.
    std::vector<float> values;
    // Counts writes, not changes: a frame that writes the same X again still counts. Reaching a
    // key therefore shows as 2, and a frame past the last key as 0 until the end is handled.
    std::vector<int> moves;       // position notifications, same steps; empty: not checked
    // Landing exactly on the end does not pause. Four frames of 0.25 make exactly 1, so the pause
    // comes one frame later; 0.6 plus four times 0.1 ends just above 1 in float, so that row
    // pauses in the same frame.
    std::vector<bool> paused;     // same steps; empty: not checked
    // The mode is tracked because the effector changes it itself: a ping-pong turn flips the
    // backward bit.
    std::vector<int> modes;       // same steps; empty: not checked
};

float X(const CEntity& e) { return e.GetX(); }

std::vector<float> Repeat(float dt, int n) { return std::vector<float>(static_cast<size_t>(n), dt); }

// Takes the first list by value, so it can be extended and returned without touching the caller's.
std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With these keys X is 100 times the current time, which makes the expected values easy to check.
const std::vector<std::tuple<int, float, float>> kZeroToHundred = {{ET_X, 0, 0}, {ET_X, 1, 100}};

// Must stay below kZeroToHundred: objects in one source file are initialized in the order they are
// defined, and the rows copy that list. Modes are bit sums. In the ping-pong row 12 is 8 + 4. The
// third frame of 0.5 passes the end, so X stays 100 and the mode becomes 9, which is 8 plus the
// backward bit 1 without the loop bit 4. Three frames later it turns again and reads 8.
const KeyFrameCase kKeyFrameCases[] = {
    {"QuarterSecondFramesOnce", kZeroToHundred, EM_ONCE, nullptr, Repeat(0.25f, 5), X,
     {0, 25, 50, 75, 100, 100},
     // Reaching a key writes the interpolation and then the key itself.
     {1, 1, 1, 1, 2, 1},
     {false, false, false, false, false, true},
     {}},
    {"OneLongFrameThenShortOnes", kZeroToHundred, EM_ONCE, nullptr, Join({0.6f}, Repeat(0.1f, 5)), X,
     {0, 60, 70, 80, 90, 100, 100},
     {},
     {false, false, false, false, false, true, true},
     {}},
    {"AtMostOneKeyPerFrame", {{ET_X, 0, 0}, {ET_X, 0.1f, 10}, {ET_X, 0.2f, 20}, {ET_X, 1.0f, 100}}, EM_ONCE, nullptr,
     Join({0.5f}, Repeat(0.1f, 2)), X,
     {0, 10, 20, 70},
     {1, 2, 2, 1},
     {},
     {}},
    {"NoKeysOnceEndsAtTheFirstFrame", {}, EM_ONCE, nullptr, Repeat(0.01f, 2), X, {0, 0, 0}, {0, 0, 0},
     {false, true, true}, {}},
    {"NoKeysLoopRestartsEveryFrame", {}, EM_LOOP, nullptr, Repeat(0.01f, 3), X, {0, 0, 0, 0}, {0, 0, 0, 0},
     {false, false, false, false}, {}},
    {"PingPongTurnsAndDropsTheLoopBit", kZeroToHundred, EM_PINGPONG | EM_LOOP, nullptr, Repeat(0.5f, 8), X,
     {0, 50, 100, 100, 50, 0, 0, 50, 100},
     {},
     {false, false, false, false, false, false, false, false, false},
     {12, 12, 12, 9, 9, 9, 8, 8, 8}},
    {"LoopRestartsAtTheStartDroppingTheRest", kZeroToHundred, EM_LOOP, nullptr, Repeat(0.5f, 5), X,
     {0, 50, 100, 0, 50, 100},
     {},
     {false, false, false, false, false, false},
     {4, 4, 4, 4, 4, 4}},
    {"BackwardLoopRestartsAtTheEnd", kZeroToHundred, EM_BACKWARD | EM_LOOP, nullptr, Repeat(0.5f, 4), X,
     {100, 50, 0, 100, 50},
     {},
     {false, false, false, false, false},
     {5, 5, 5, 5, 5}},
    {"BackwardPingPongTurnsForward", kZeroToHundred, EM_BACKWARD | EM_PINGPONG, nullptr, Repeat(0.5f, 5), X,
     {100, 50, 0, 0, 50, 100},
     {},
     {false, false, false, false, false, false},
     {9, 9, 9, 8, 8, 8}},
    {"BackwardOnce", kZeroToHundred, EM_BACKWARD, nullptr, Repeat(0.25f, 6), X,
     {100, 75, 50, 25, 0, 0, 0},
     {1, 1, 1, 1, 2, 1, 0},
     {false, false, false, false, false, true, true},
     {1, 1, 1, 1, 1, 1, 1}},
    {"OpacityIsClamped", {{ET_OPACITY, 0, -1}, {ET_OPACITY, 1, 2}}, EM_ONCE, nullptr, Repeat(0.25f, 5),
     [](const CEntity& e) { return e.GetOpacity(); },
     {0, 0, 0.5f, 1, 1, 1},
     {0, 0, 0, 0, 0, 0},
     {},
     {}},
    {"AngleIsNotClamped", {{ET_ANGLE, 0, -10}, {ET_ANGLE, 1, 10}}, EM_ONCE, nullptr, Repeat(0.25f, 5),
     [](const CEntity& e) { return e.GetAngle(); },
     {-10, -5, 0, 5, 10, 10},
     {0, 0, 0, 0, 0, 0},
     {},
     {}},
    {"ShortAnimationTimeEndsEarlyWithTheLastKeys", kZeroToHundred, EM_ONCE,
     [](CAnimationEffector& e) { e.SetAnimationTime(0.5f); }, Repeat(0.25f, 3), X,
     {0, 25, 50, 100},
     {},
     {false, false, false, true},
     {}},
    {"RemovingTheLastKeyKeepsTheTimeline", {{ET_X, 0, 0}, {ET_X, 0.5f, 50}, {ET_X, 1, 100}}, EM_ONCE,
     [](CAnimationEffector& e) { e.RemoveKey(ET_X, 1); }, Repeat(0.25f, 5), X,
     {0, 25, 50, 50, 50, 50},
     {1, 1, 2, 0, 0, 1},
     {false, false, false, false, false, true},
     {}},
};

class KeyFrameTable : public AnimationEffectorTest, public ::testing::WithParamInterface<KeyFrameCase> {};

TEST_P(KeyFrameTable, WritesEachFrameAsTheTimelineSays) {
    const KeyFrameCase& c = GetParam();
    for (const auto& key : c.keys) effector->SetKey(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    effector->SetMode(c.mode);
    if (c.prepare) c.prepare(*effector);

    std::vector<float> values;
    std::vector<int> moves, modes;
    std::vector<bool> paused;
    auto record = [&] {
        values.push_back(c.observe(*target));
        moves.push_back(target->moves);
        paused.push_back(effector->IsPaused());
        modes.push_back(effector->GetMode());
    };
    // Step 0 must count just the writes made by Play.
    target->moves = 0;
    effector->Play();
    record();
    for (float dt : c.dts) {
        Frame(dt);
        record();
    }

    // Fatal on purpose: the loop below indexes the expected list with the recorded list's size.
    ASSERT_EQ(c.values.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(c.values[i], values[i], 1e-3f) << "step " << i;
    if (!c.moves.empty()) {
        EXPECT_EQ(c.moves, moves);
    }
    if (!c.paused.empty()) {
        EXPECT_EQ(c.paused, paused);
    }
    if (!c.modes.empty()) {
        EXPECT_EQ(c.modes, modes);
    }
    // No row uses a scale track, so a scale notification would mean that a track wrote the wrong
    // property.
    EXPECT_EQ(0, target->scales);
}

// The row's name becomes part of the test name, so it must be unique and hold only characters that
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, KeyFrameTable, ::testing::ValuesIn(kKeyFrameCases),
                         [](const ::testing::TestParamInfo<KeyFrameCase>& info) { return info.param.name; });

TEST_F(AnimationEffectorTest, EachTrackWritesItsPropertyWithItsNotification) {
    const float values[] = {10, 20, 0.5f, 0.25f, 3, 4, 5};
    // Kinds run from 1 to 7, hence the shift by one into the array.
    for (int kind = ET_X; kind <= ET_SCALEY; ++kind) effector->SetKey(kind, 0, values[kind - 1]);
    effector->Play();
    EXPECT_FLOAT_EQ(10, target->GetX());
    EXPECT_FLOAT_EQ(20, target->GetY());
    EXPECT_FLOAT_EQ(0.5f, target->GetAngle());
    EXPECT_FLOAT_EQ(0.25f, target->GetOpacity());
    // Scale, then scale X, then scale Y, in track order.
    EXPECT_FLOAT_EQ(4, target->GetScaleX());
    EXPECT_FLOAT_EQ(5, target->GetScaleY());
    // X and Y notify once each; angle and opacity cause neither kind of notification.
    EXPECT_EQ(2, target->moves);
    // The scale track first sets both axes to 3. The two axis tracks then overwrite that with 4
    // and 5, which only works because they come later.
    EXPECT_EQ(3, target->scales);
}

TEST_F(AnimationEffectorTest, TracksRunIndependently) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 1, 100);
    effector->SetKey(ET_Y, 0.5f, 10);  // a single key: written by Play, never again
    effector->SetKey(ET_SCALE, 0.5f, 1);
    effector->SetKey(ET_SCALE, 1, 3);
    target->SetY(-1);
    effector->Play();
    EXPECT_FLOAT_EQ(10, target->GetY());
    EXPECT_FLOAT_EQ(1, target->GetScaleX());
    // Puts back a value no key holds, to show that later frames leave a single-key track alone.
    target->SetY(-1);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(25, target->GetX());
    EXPECT_FLOAT_EQ(-1, target->GetY());
    EXPECT_FLOAT_EQ(1, target->GetScaleX());  // before its first key: nothing written
    EXPECT_EQ(0, target->scales);
    Frame(0.5f);
    // At time 0.75 the track is halfway between its keys at 0.5 and 1, so the scale is 1 + 2 * 0.5
    // = 2. It enters its first key and interpolates in the same frame.
    EXPECT_FLOAT_EQ(2, target->GetScaleX());
    // A track without keys stays at -1, the index that means "before the first key".
    EXPECT_EQ(-1, effector->GetKeyIndex(ET_ANGLE));
}

TEST_F(AnimationEffectorTest, KeysOfOneTimeReplaceEachOtherAndStaySorted) {
    effector->SetKey(ET_X, 1, 100);
    effector->SetKey(ET_X, 0, 0);
    // The same time as the first key, so the value is replaced and the count stays at 2. Halfway,
    // X is then 100 and not 50.
    effector->SetKey(ET_X, 1, 200);
    EXPECT_EQ(2, effector->GetKeyCount(ET_X));
    ASSERT_NE(nullptr, effector->GetKey(ET_X, 1));
    EXPECT_FLOAT_EQ(200, effector->GetKey(ET_X, 1)->value);
    EXPECT_EQ(nullptr, effector->GetKey(ET_X, 0.5f));
    EXPECT_FLOAT_EQ(1, effector->GetAnimationTime());
    effector->Play();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(100, target->GetX());

    // Kinds outside 1..7 are ignored.
    for (int kind : {0, 8, -1}) {
        // Had the key been accepted, its time of 5 would have lengthened the timeline. The check
        // after the loop relies on that.
        effector->SetKey(kind, 5, 1);
        effector->RemoveKey(kind, 0);
        EXPECT_EQ(nullptr, effector->GetKey(kind, 5));
    }
    EXPECT_FLOAT_EQ(1, effector->GetAnimationTime());
}

TEST_F(AnimationEffectorTest, KeyTimesThatAreNotNumbersDoNotBreakTheOrder) {
    effector->SetKey(ET_X, NAN, 7);
    effector->SetKey(ET_X, 1, 100);
    effector->SetKey(ET_X, NAN, 8);
    effector->SetKey(ET_X, 0, 0);
    // NaN equals nothing, not even itself, so the second NaN key cannot replace the first and both
    // are kept beside the two real ones.
    EXPECT_EQ(4, effector->GetKeyCount(ET_X));
    EXPECT_FLOAT_EQ(1, effector->GetAnimationTime());
    effector->Play();
    EXPECT_FLOAT_EQ(0, target->GetX());
    Frame(0.5f);
    // The NaN keys neither lengthen the timeline nor get between the real keys: X still runs from
    // 0 to 100.
    EXPECT_FLOAT_EQ(50, target->GetX());
}

TEST_F(AnimationEffectorTest, ANewEffectorStartsBeforeEveryFirstKey) {
    CAnimationEffector fresh;
    for (int kind = ET_X; kind <= ET_SCALEY; ++kind) EXPECT_EQ(-1, fresh.GetKeyIndex(kind)) << kind;
    EXPECT_TRUE(fresh.IsPaused());
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_EQ(EM_ONCE, fresh.GetMode());

    // An owner may update it without Play: it enters its keys from the start.
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 1, 100);
    // Called directly on an effector that was never played. It advances anyway, moving from index
    // -1 to key 0 and interpolating in the same call.
    effector->Update(0.5f);
    EXPECT_FLOAT_EQ(50, target->GetX());
    EXPECT_EQ(0, effector->GetKeyIndex(ET_X));
}

TEST_F(AnimationEffectorTest, WithoutATargetNothingRuns) {
    auto* loose = engine.Add(new CAnimationEffector);
    loose->SetKey(ET_X, 2, 5);
    loose->Play();
    // Play has nothing to write to and leaves the effector paused; Update then does not advance
    // the time either.
    EXPECT_TRUE(loose->IsPaused());
    loose->Update(1);
    EXPECT_FLOAT_EQ(0, loose->GetCurrentTime());
    loose->SetToFinish();  // the time moves, nothing is written anywhere
    EXPECT_FLOAT_EQ(2, loose->GetCurrentTime());
    // After the finish the index equals the number of keys, one past the last valid index.
    EXPECT_EQ(1, loose->GetKeyIndex(ET_X));
}

TEST_F(AnimationEffectorTest, RewindingWritesTheEndValuesAndPauses) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 1, 100);
    effector->SetKey(ET_Y, 0.5f, 5);
    effector->SetKey(ET_Y, 2, 50);
    effector->Play();
    Frame(0.5f);
    effector->SetToFinish();
    EXPECT_FLOAT_EQ(100, target->GetX());
    EXPECT_FLOAT_EQ(50, target->GetY());
    // The end is the latest key of any track. X finished its own keys at 1 but is also set to its
    // last value.
    EXPECT_FLOAT_EQ(2, effector->GetCurrentTime());
    EXPECT_EQ(2, effector->GetKeyIndex(ET_X));
    EXPECT_TRUE(effector->IsPaused());
    effector->SetToStart();
    EXPECT_FLOAT_EQ(0, target->GetX());
    // At the start a track takes its first key's value even if that key comes later, here at 0.5.
    EXPECT_FLOAT_EQ(5, target->GetY());
    EXPECT_EQ(-1, effector->GetKeyIndex(ET_Y));
    EXPECT_TRUE(effector->IsPaused());
    // Play replays a finished timeline.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(0, target->GetX());
    effector->Play();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(50, target->GetX());
}

TEST_F(AnimationEffectorTest, ScreenCoordinatesAreTakenIntoTheParentFrame) {
    auto* parent = engine.Add(new CEntity);
    parent->SetXY(100, 40);
    parent->SetScale(2);
    target->AttachTo(parent);
    effector->SetScreenCoordinates(1);
    effector->SetKey(ET_X, 0, 300);
    effector->SetKey(ET_Y, 0, 240);
    target->moves = 0;
    effector->Play();
    // The parent's position is subtracted and its scale divided out: (300 - 100) / 2 = 100 for X
    // and (240 - 40) / 2 = 100 for Y.
    EXPECT_FLOAT_EQ(100, target->GetX());
    EXPECT_FLOAT_EQ(100, target->GetY());
    EXPECT_EQ(2, target->moves);
}

TEST_F(AnimationEffectorTest, DestroyingTheTargetEndsTheEffector) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 1, 100);
    // A looping effector does not end by itself, so its end here can only come from the target.
    effector->SetMode(EM_LOOP);
    effector->Play();
    Frame(0.1f);
    const size_t before = engine.Manager().GetEntities().size();
    target->Destroy();
    // The effector is marked dead within the Destroy call, before a frame has run.
    EXPECT_TRUE(effector->IsDead());
    engine.Frame(0.1f);
    // The next frame removes both the target and its effector from the manager.
    EXPECT_EQ(before - 2, engine.Manager().GetEntities().size());
}

}  // namespace
