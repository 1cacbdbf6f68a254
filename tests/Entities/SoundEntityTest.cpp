// The sound entity on the recording audio device: the exact look-up of its track, its own
// looping, pausing with the entity's stop and go, its volume against the sound master, the
// track left silent when it goes, and the script class "SoundEntity" with "CreateSoundEntity".
#include "Entities/SoundEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Entities/AutoRegisterEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CountBase.h"
#include "Framework/SoundTrack.h"
#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/ScriptState.h"

extern "C" {
#include <lua.h>
}

using audiere::RecordingDevice;
using audiere::RecordingStream;
using TessikFramework::CSoundTrack;
using Op = audiere::RecordingStream::Op;

namespace {

class SoundEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiere::SetDefaultDeviceOverride(device.get());
        ASSERT_TRUE(engine.Audio().HasDevice());
        const std::string file = dir / "s.wav";
        AudioFixtures::WriteWav(file, AudioFixtures::Sine(441, 1, 44100, 440, 0.5), 1, 44100);
        ASSERT_TRUE(engine.Audio().LoadSound("Click", file, 0.999f));
        ASSERT_TRUE(engine.Audio().LoadMusic("Theme", file, 0.999f));
        click = engine.Audio().FindSound("Click");
        ASSERT_NE(click, nullptr);
        stream = static_cast<RecordingStream*>(click->GetStream());
    }
    void TearDown() override { audiere::SetDefaultDeviceOverride(nullptr); }

    // A sound entity adopted by the entity manager, so that its updates come from there.
    CSoundEntity* Adopted(const std::string& name) {
        CSoundEntity* entity = engine.Add(new CSoundEntity(name));
        engine.Manager().Update(0);
        return entity;
    }

    AudioFixtures::TempFolder dir;
    audiere::RefPtr<RecordingDevice> device{new RecordingDevice};
    TestSupport::AudioTestEngine engine;
    CSoundTrack* click = nullptr;
    RecordingStream* stream = nullptr;
};

TEST_F(SoundEntityTest, OnlyASoundOfExactlyThatNameIsFound) {
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"Click", true}, {"click", false}, {"CLICK", false}, {"Click ", false},
        {"Theme", false},  // music is not searched
        {"", false},       {"Missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundEntity entity(c.name);
        EXPECT_EQ(entity.GetTrack(), c.found ? click : nullptr);
        EXPECT_EQ(entity.GetTrackName(), c.name);
        EXPECT_EQ(entity.GetSoundFlags(), CSoundEntity::kStopped);
        EXPECT_EQ(entity.GetVolume(), 1.0f);
    }
}

TEST_F(SoundEntityTest, WithoutATrackEveryOperationDoesNothing) {
    stream->ClearEvents();
    {
        CSoundEntity* entity = Adopted("click");
        entity->Play(true);
        EXPECT_FALSE(entity->IsPlaying());
        entity->Stop();
        entity->Go();
        engine.Manager().Update(0.01f);
        entity->SetVolume(0.5f);
        EXPECT_EQ(entity->GetVolume(), 0.5f);
        entity->StopSound();
        EXPECT_EQ(entity->GetSoundFlags(), CSoundEntity::kStopped);
        entity->Destroy();
        engine.Manager().Update(0.01f);
    }
    EXPECT_TRUE(stream->GetEvents().empty());
    EXPECT_EQ(click->GetVolume(), 0.999f);
}

TEST_F(SoundEntityTest, ALoopingSoundRestartsUntilStopSoundAndPlaysAgainFromTheStart) {
    CSoundEntity* entity = Adopted("Click");
    stream->ClearEvents();
    entity->Play(true);
    EXPECT_TRUE(entity->IsPlaying());
    // The entity loops the sound, not the audio manager as well.
    EXPECT_FALSE(click->GetLoop());
    EXPECT_EQ(entity->GetSoundFlags(), CSoundEntity::kLoop);

    engine.Manager().Update(0.01f);
    EXPECT_EQ(stream->Count(Op::Play), 1);  // still playing: not started twice
    stream->TriggerEnd();
    EXPECT_FALSE(entity->IsPlaying());
    engine.Audio().Update(0.01f);
    EXPECT_EQ(stream->Count(Op::Play), 1);
    engine.Manager().Update(0.01f);
    EXPECT_TRUE(entity->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Play), 2);

    entity->StopSound();
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Reset), 1);
    EXPECT_TRUE(entity->GetSoundFlags() & CSoundEntity::kStopped);
    engine.Manager().Update(0.01f);
    EXPECT_FALSE(entity->IsPlaying());

    // Rewound by StopSound, so the play starts over; without loop an ended sound stays silent.
    stream->ClearEvents();
    entity->Play(false);
    ASSERT_FALSE(stream->GetEvents().empty());
    EXPECT_EQ(stream->GetEvents().back().op, Op::Play);
    EXPECT_EQ(entity->GetSoundFlags(), 0u);
    stream->TriggerEnd();
    engine.Manager().Update(0.01f);
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Play), 1);
}

TEST_F(SoundEntityTest, TheVolumeIsClampedAndPlaysTimesTheSoundMaster) {
    const struct {
        float set, stored, factor;
    } cases[] = {
        {1.5f, 1.0f, 0.999f}, {-1.0f, 0.0f, 0.001f}, {0.6f, 0.6f, 0.6f}, {0.0f, 0.0f, 0.001f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        CSoundEntity entity("Click");
        entity.SetVolume(c.set);
        EXPECT_EQ(entity.GetVolume(), c.stored);
        EXPECT_FLOAT_EQ(click->GetVolume(), c.factor);
        EXPECT_FLOAT_EQ(stream->getVolume(), c.factor);
    }

    CSoundEntity* entity = Adopted("Click");
    engine.Audio().SetSoundVolume(0.5f);
    entity->SetVolume(0.6f);
    entity->Play(false);
    EXPECT_FLOAT_EQ(stream->getVolume(), 0.3f);
    // A new master reaches the playing sound on the next update.
    engine.Audio().SetSoundVolume(0.25f);
    engine.Manager().Update(0.01f);
    EXPECT_FLOAT_EQ(stream->getVolume(), 0.15f);
}

TEST_F(SoundEntityTest, TheEntitysStopPausesAPlayingSoundAndGoResumesIt) {
    CSoundEntity* entity = Adopted("Click");
    stream->ClearEvents();
    // Nothing plays: the stop changes nothing and the go starts nothing.
    entity->Stop();
    EXPECT_EQ(entity->GetSoundFlags(), CSoundEntity::kStopped);
    entity->Go();
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_TRUE(stream->GetEvents().empty());

    entity->Play(true);
    stream->ClearEvents();
    entity->Stop();
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Stop), 1);
    EXPECT_EQ(stream->Count(Op::Reset), 0);  // it keeps its place
    EXPECT_EQ(entity->GetSoundFlags(), CSoundEntity::kLoop | CSoundEntity::kPaused);
    // Still updated by the manager, and silent while paused.
    engine.Manager().Update(0.01f);
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Play), 0);

    entity->Go();
    EXPECT_TRUE(entity->IsPlaying());
    EXPECT_EQ(entity->GetSoundFlags(), CSoundEntity::kLoop);
    EXPECT_TRUE(click->GetLoop());  // the track takes the entity's loop flag

    // A sound stopped while paused stays stopped through the go.
    entity->Stop();
    entity->StopSound();
    stream->ClearEvents();
    entity->Go();
    EXPECT_FALSE(entity->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Play), 0);
}

TEST_F(SoundEntityTest, ADestroyedEntityLeavesItsTrackSilentAndNotLooping) {
    CSoundEntity* entity = Adopted("Click");
    entity->Play(true);
    entity->Stop();
    entity->Go();  // the track loops now
    ASSERT_TRUE(click->GetLoop());
    entity->Destroy();
    engine.Manager().Update(0.01f);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_FALSE(click->GetLoop());
    stream->ClearEvents();
    engine.Audio().Update(0.01f);
    EXPECT_EQ(stream->Count(Op::Play), 0);
}

TEST_F(SoundEntityTest, TheScriptClassDrivesAnEntityTheManagerOwns) {
    lua_State* L = NewScriptState();
    ASSERT_NE(L, nullptr);
    RegisterEntityBindings(L);
    RegisterSoundEntity(L);
    const int before = TessikFramework::CCountBase::GetCount();

    EXPECT_NE(TestSupport::RunChunk(L, "x = SoundEntity('Click')"), "");  // no constructor
    ASSERT_EQ(TestSupport::RunChunk(L, "s = CreateSoundEntity('Click') s:SetVolume(0.5) s:Play(true)"), "");
    lua_getglobal(L, "s");
    CSoundEntity* s = luabind::object_cast<CSoundEntity*>(luabind::object(luabind::from_stack(L, -1)));
    lua_pop(L, 1);
    ASSERT_NE(s, nullptr);
    const std::vector<TessikFramework::CEntity*>& pending = engine.Manager().GetPending();
    EXPECT_NE(std::find(pending.begin(), pending.end(), s), pending.end());
    EXPECT_EQ(s->GetTrack(), click);
    EXPECT_EQ(s->GetVolume(), 0.5f);
    EXPECT_EQ(TestSupport::EvalChunk(L, "s:IsPlaying()"), "true");

    // The entity members of "CEntity" reach the sound entity's own stop and go.
    ASSERT_EQ(TestSupport::RunChunk(L, "s:Stop()"), "");
    EXPECT_EQ(TestSupport::EvalChunk(L, "s:IsPlaying()"), "false");
    ASSERT_EQ(TestSupport::RunChunk(L, "s:Go()"), "");
    EXPECT_EQ(TestSupport::EvalChunk(L, "s:IsPlaying()"), "true");
    ASSERT_EQ(TestSupport::RunChunk(L, "s:StopSound()"), "");
    EXPECT_EQ(TestSupport::EvalChunk(L, "s:IsPlaying()"), "false");

    // A name in other letters finds nothing and plays nothing.
    EXPECT_EQ(TestSupport::EvalChunk(L, "(function() local o = CreateSoundEntity('click') o:Play(false) "
                                        "return o:IsPlaying() end)()"),
              "false");
    EXPECT_FALSE(stream->isPlaying());

    // The collector drops its references only; the manager keeps the entities.
    EXPECT_EQ(TestSupport::RunChunk(L, "s = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), before + 2);
    lua_close(L);

    // Without an entity manager nothing would own one.
    engine.DeleteManager();
    L = NewScriptState();
    ASSERT_NE(L, nullptr);
    RegisterEntityBindings(L);
    RegisterSoundEntity(L);
    EXPECT_EQ(TestSupport::EvalChunk(L, "CreateSoundEntity('Click')"), "nil");
    lua_close(L);
}

}  // namespace
