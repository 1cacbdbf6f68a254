// The hint smoke on the sample game's Smoke.psi and SmokeParticle: the two paths it flies, the
// lifetimes and the emission while it circles its object, a new launch in the middle of it, the
// stop that clears the smoke, and a target that dies on the way. Sounds go to the recording
// audio device.
#include "Screens/Level/PlayField/Hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Entities/PathMoveEffector.h"
#include "Framework/AudioManager.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/SoundTrack.h"
#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"

namespace {

using Op = audiere::RecordingStream::Op;

// The expected path points are offsets from this spot, so with (600, 300) the flight ends at (600,
// 360) and the circle at (600, 260).
const float kTx = 600, kTy = 300;

// Each test gets a fresh smoke and target. Both are raw pointers that the fixture never deletes
// itself; TearDown deletes the manager instead.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests run in the repository: the sample game's particle file and resource script.
        engine.UseInterface(hge.hge());
        engine.UseResources("data\\Resource\\main.res");
        // The override has to be in place before LoadSound, because HintSoundsPlayed casts the
        // sound's stream to the recording type without a check.
        audiere::SetDefaultDeviceOverride(device.get());
        const std::string wav = hge.Path("hint.wav");
        AudioFixtures::WriteWav(wav, AudioFixtures::Sine(441, 1, 44100, 440, 0.5), 1, 44100);
        ASSERT_TRUE(engine.Audio().LoadSound("Hint", wav, 0.999f));

        hint = new Hint();
        // A copy by value, taken before any launch. Arrival multiplies the lifetimes in the live
        // info by ten, so later checks need these untouched numbers to compare with.
        loaded = hint->GetParticleSystem()->info;
        target = new CGameObject("Target", new hgeAnimation(0, 1, 0, 0, 0, 32, 32), kTx, kTy, 1, 0, 1, 1);
        engine.Frame(0);
    }

    void TearDown() override {
        // The manager goes first, while the recording device is still the default one and still
        // held by the fixture.
        engine.DeleteManager();
        audiere::SetDefaultDeviceOverride(nullptr);
    }

    // A reference to the live settings, so each call sees what the last frame or launch changed,
    // unlike the copy in loaded.
    hgeParticleSystemInfo& Info() { return hint->GetParticleSystem()->info; }

    // Frames of dt until the smoke circles its object; false when it never gets there.
    bool FlyUntilArrived(float dt = 0.01f, int limit = 1000) {
        // The condition is tested before each frame, so a smoke that is already circling returns
        // true without any time passing. The defaults allow 1000 frames of 0.01 s, ten seconds of
        // flight.
        for (int i = 0; i < limit && !hint->IsBursting(); ++i) engine.Frame(dt);
        return hint->IsBursting();
    }

    // Turns the points into pairs so that whole paths can be compared with ==. The comparison is
    // exact, which works because the expected coordinates are whole numbers that a float holds
    // exactly.
    static std::vector<std::pair<float, float>> Points(const PathMoveEffector* path) {
        std::vector<std::pair<float, float>> points;
        for (const hgeVector& p : path->GetPoints()) points.emplace_back(p.x, p.y);
        return points;
    }

    // The count adds up over the test: one after the first launch, two after the second.
    int HintSoundsPlayed() {
        return static_cast<audiere::RecordingStream*>(engine.Audio().FindSound("Hint")->GetStream())->Count(Op::Play);
    }

    audiere::RefPtr<audiere::RecordingDevice> device{new audiere::RecordingDevice};
    TestSupport::NullEngine hge;
    TestSupport::AudioTestEngine engine;
    Hint* hint = nullptr;
    CGameObject* target = nullptr;
    hgeParticleSystemInfo loaded;
};

TEST_F(HintTest, FliesFromThePanelToTheObjectAndThenCirclesIt) {
    EXPECT_EQ(hint->GetSavedEmission(), 230);
    EXPECT_TRUE(engine.Manager().Holds(hint));
    // Hidden first, so that being visible afterwards shows that Launch did it.
    hint->Hide();

    hint->Launch(target);
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_FLOAT_EQ(hint->GetX(), 215);
    EXPECT_FLOAT_EQ(hint->GetY(), 590);
    float ex = 0, ey = 0;
    // The particle system keeps a position of its own; it has to start at the same place as the
    // entity.
    hint->GetParticleSystem()->GetPosition(&ex, &ey);
    EXPECT_FLOAT_EQ(ex, 215);
    EXPECT_FLOAT_EQ(ey, 590);
    EXPECT_EQ(HintSoundsPlayed(), 1);

    PathMoveEffector* flight = hint->GetPath();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->GetParent(), hint);
    EXPECT_EQ(flight->GetSmoothType(), PathMoveEffector::PST_BSPLINE);
    EXPECT_FALSE(flight->IsCyclic());
    EXPECT_FALSE(flight->IsJoinEnds());
    EXPECT_EQ(flight->GetResolution(), 64);
    EXPECT_EQ(flight->GetOrder(), 4);
    EXPECT_FLOAT_EQ(flight->GetVelocity(), 700);
    EXPECT_EQ(Points(flight), (std::vector<std::pair<float, float>>{
                                  {215, 590}, {315, 590}, {kTx - 100, kTy}, {kTx, kTy + 60}}));

    ASSERT_TRUE(FlyUntilArrived());
    // About 530 pixels of curve at 700 pixels per second.
    EXPECT_FLOAT_EQ(Info().fParticleLifeMin, loaded.fParticleLifeMin * 10);
    EXPECT_FLOAT_EQ(Info().fParticleLifeMax, loaded.fParticleLifeMax * 10);
    EXPECT_TRUE(flight->IsDead());
    PathMoveEffector* circle = hint->GetPath();
    // Arrival installs a new effector instead of reusing the old one. The test with the dying
    // target relies on this: there an unchanged pointer means no circle was begun.
    ASSERT_NE(circle, flight);
    EXPECT_EQ(circle->GetParent(), hint);
    EXPECT_FLOAT_EQ(circle->GetVelocity(), 700);
    EXPECT_EQ(circle->GetResolution(), 64);
    // The first point is the flight's last, (600, 360), so the smoke passes from one path to the
    // other without a jump.
    EXPECT_EQ(Points(circle), (std::vector<std::pair<float, float>>{{kTx, kTy + 60},
                                                                   {kTx + 40, kTy + 90},
                                                                   {kTx + 120, kTy},
                                                                   {kTx, kTy - 100},
                                                                   {kTx - 100, kTy},
                                                                   {kTx, kTy + 100},
                                                                   {kTx + 100, kTy},
                                                                   {kTx + 20, kTy - 50},
                                                                   {kTx, kTy - 40}}));
    // The circle ends where it began, short of the object, and the emission runs down meanwhile.
    for (int i = 0; i < 300; ++i) engine.Frame(0.01f);
    EXPECT_FALSE(hint->IsBursting());
    EXPECT_NEAR(hint->GetX(), kTx, 0.5f);
    EXPECT_NEAR(hint->GetY(), kTy - 40, 0.5f);
    // The full rate is put back when the burst ends, so 230 here does not mean that it never fell;
    // IsBursting tells the two apart.
    EXPECT_EQ(Info().nEmission, 230);
    EXPECT_FLOAT_EQ(Info().fParticleLifeMax, loaded.fParticleLifeMax);
}

TEST_F(HintTest, ALaunchWhileCirclingRestoresTheLifetimesOnce) {
    hint->Launch(target);
    ASSERT_TRUE(FlyUntilArrived());
    // A tenth of a second at 230 per second takes off about 23, enough to see the next launch
    // restore it and too little to end the burst.
    engine.Frame(0.1f);
    ASSERT_TRUE(hint->IsBursting());
    ASSERT_LT(Info().nEmission, 230);

    hint->Launch(target);
    EXPECT_FALSE(hint->IsBursting());
    EXPECT_EQ(Info().nEmission, 230);
    EXPECT_FLOAT_EQ(Info().fParticleLifeMin, loaded.fParticleLifeMin);
    EXPECT_FLOAT_EQ(Info().fParticleLifeMax, loaded.fParticleLifeMax);
    EXPECT_FLOAT_EQ(hint->GetX(), 215);
    EXPECT_EQ(HintSoundsPlayed(), 2);

    // The second circle is as long-lived as the first, not ten times more.
    ASSERT_TRUE(FlyUntilArrived());
    EXPECT_FLOAT_EQ(Info().fParticleLifeMax, loaded.fParticleLifeMax * 10);
}

TEST_F(HintTest, TheEmissionRunsDownInOneSecondOfSixtiethFrames) {
    hint->Launch(target);
    // Calling the arrival directly skips the flight, so the burst starts at a known moment and its
    // frames can be counted from one.
    hint->OnArrived(target);
    const float dt = 1.0f / 60;
    // Each frame takes off 230 / 60, about 3.83. After 59 frames some 226.2 are gone and a little
    // is left; the sixtieth frame uses it up.
    for (int frame = 1; frame < 60; ++frame) {
        engine.Frame(dt);
        ASSERT_TRUE(hint->IsBursting()) << "frame " << frame;
    }
    EXPECT_GT(Info().nEmission, 0);
    EXPECT_GT(hint->GetParticleSystem()->GetParticlesAlive(), 0);

    engine.Frame(dt);
    EXPECT_FALSE(hint->IsBursting());
    EXPECT_EQ(Info().nEmission, 230);
    EXPECT_FLOAT_EQ(Info().fParticleLifeMin, loaded.fParticleLifeMin);
    // Stopped, with the particles already out left to fade.
    EXPECT_FLOAT_EQ(hint->GetParticleSystem()->GetAge(), -2);
    EXPECT_GT(hint->GetParticleSystem()->GetParticlesAlive(), 0);
}

TEST_F(HintTest, SmallFramesLowerTheEmissionOnlyOnceTheRemainderPassesOne) {
    hint->Launch(target);
    hint->OnArrived(target);
    // 0.004 s of 230 per second is 0.92 a frame.
    std::vector<int> emissions;
    for (int frame = 0; frame < 4; ++frame) {
        engine.Frame(0.004f);
        emissions.push_back(Info().nEmission);
    }
    // The sum after the first frame is 0.92, too little to take off a whole one. The second makes
    // 1.84, which lowers the rate to 229 and carries 0.84; then 1.76 gives 228 and 1.68 gives 227.
    EXPECT_EQ(emissions, (std::vector<int>{230, 229, 228, 227}));
}

TEST_F(HintTest, StopClearsTheSmokeWhileThePathRunsOn) {
    hint->Launch(target);
    for (int i = 0; i < 10; ++i) engine.Frame(0.01f);
    ASSERT_GT(hint->GetParticleSystem()->GetParticlesAlive(), 0);
    const float x = hint->GetX();

    hint->Stop();
    EXPECT_EQ(hint->GetParticleSystem()->GetParticlesAlive(), 0);
    engine.Frame(0.01f);
    EXPECT_EQ(hint->GetParticleSystem()->GetParticlesAlive(), 0);
    // Stop acts on the particles, not on the path effector, so the entity keeps moving.
    EXPECT_NE(hint->GetX(), x);
    EXPECT_FALSE(hint->IsPaused());
    ASSERT_TRUE(FlyUntilArrived());
    // Arrival still starts the burst, but that alone does not bring a stopped system back to
    // emitting.
    EXPECT_EQ(hint->GetParticleSystem()->GetParticlesAlive(), 0);
}

TEST_F(HintTest, ATargetThatDiesOnTheWayIsNotCircledAndTheSmokeDiesAway) {
    hint->Launch(target);
    PathMoveEffector* flight = hint->GetPath();
    engine.Frame(0.01f);
    target->Destroy();
    // Two seconds, well beyond the flight of roughly three quarters of a second, so a circle would
    // have begun by now if there were one.
    for (int i = 0; i < 200; ++i) engine.Frame(0.01f);
    EXPECT_FALSE(hint->IsBursting());
    EXPECT_EQ(hint->GetPath(), flight);
    EXPECT_FLOAT_EQ(Info().fParticleLifeMax, loaded.fParticleLifeMax);
    // Compared with the constants and not with the target, which has been destroyed.
    EXPECT_NEAR(hint->GetX(), kTx, 0.5f);
    EXPECT_NEAR(hint->GetY(), kTy + 60, 0.5f);
    // The emission stops where the flight ended, and what is out fades within its lifetime.
    EXPECT_FLOAT_EQ(hint->GetParticleSystem()->GetAge(), -2);
    EXPECT_EQ(Info().nEmission, 230);
    // The longest lifetime in frames of 0.01 s, plus ten to spare: 1.5 s would give 160 frames.
    // This is enough only because the lifetimes were not multiplied by ten.
    const int frames = static_cast<int>(loaded.fParticleLifeMax * 100) + 10;
    for (int i = 0; i < frames; ++i) engine.Frame(0.01f);
    EXPECT_EQ(hint->GetParticleSystem()->GetParticlesAlive(), 0);
}

}  // namespace
