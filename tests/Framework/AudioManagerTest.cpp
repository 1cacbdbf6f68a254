// The audio manager on the recording device (every stream call seen, ends triggered by the
// test), and on the real mixer through SDL's disk driver.
#include "Framework/AudioManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Framework/GameLog.h"
#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Recording/RecordingDevice.h"

using namespace AudioFixtures;
using audiere::RecordingDevice;
using audiere::RecordingStream;
using TessikFramework::CMusicTrack;
using TessikFramework::CSoundTrack;
using TessikFramework::CTrack;
using Op = audiere::RecordingStream::Op;

namespace {

const float kTarget = 0.8f * 0.999f;  // default music volume x the game's factor

// The error_code overload keeps a missing file from throwing. It counts as 0 bytes instead, so
// PlayAndMeasure can poll a file the driver has not created yet.
uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// The cast is unchecked, so these two helpers may only be given tracks whose stream came from a
// RecordingDevice. On a track of the real mixer they would be undefined behaviour.
RecordingStream* Rec(const CSoundTrack* track) { return static_cast<RecordingStream*>(track->GetStream()); }
RecordingStream* Rec(const CMusicTrack* track) { return static_cast<RecordingStream*>(track->GetStream()); }

// Every call of a manager without a device returns at once and touches nothing.
void ExpectSilentManager(AudioManager& manager, const std::string& file) {
    const int liveTracks = CTrack::GetLiveCount();
    EXPECT_FALSE(manager.HasDevice());
    // Loading reports success without a device, even for the path that does not exist. False is
    // kept for a bad file on a working device, which AudioManagerBadFileTest covers.
    EXPECT_TRUE(manager.LoadSound("s", file, 0.999f));
    EXPECT_TRUE(manager.LoadMusic("m", file, 0.999f));
    EXPECT_TRUE(manager.LoadSound("missing", file + ".none", 0.999f));
    // Success here does not mean a track exists: none was created, so both lookups below give null
    // and the play and stop calls by name find nothing to act on.
    EXPECT_EQ(CTrack::GetLiveCount(), liveTracks);
    EXPECT_EQ(manager.FindSound("s"), nullptr);
    EXPECT_EQ(manager.FindMusic("m"), nullptr);
    manager.PlaySound("s", true);
    manager.StopAllSounds("s");
    manager.PlayMusic("m", true);
    manager.StopMusic("m", true);
    manager.Update(0.5f);
    manager.RemoveSound("s");
    manager.RemoveMusic("m");
    EXPECT_EQ(manager.GetCurrentMusic(), nullptr);
    // The volumes are kept all the same, for the settings dialog.
    manager.SetSoundVolume(1.5f);
    manager.SetMusicVolume(0.25f, true);
    // The 1.5 set above comes back as 1.0, so clamping works without a device too.
    EXPECT_EQ(manager.GetSoundVolume(), 1.0f);
    EXPECT_EQ(manager.GetMusicVolume(), 0.25f);
    manager.FreeAll();
}

}  // namespace

// Runs the manager on a RecordingDevice, where time passes only through Update and a stream ends
// only through TriggerEnd. Members are destroyed in reverse order: the manager lets go of its
// tracks first, then the device goes, then the folder with the files.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The override has to be in place before OpenDevice, which takes its device from it. The
        // check on GetDevice below proves that the manager got this one and did not open real
        // audio.
        audiere::SetDefaultDeviceOverride(device.get());
        ASSERT_TRUE(manager.OpenDevice());
        EXPECT_EQ(manager.GetDevice(), device.get());
        // 4410 frames at 44100 Hz make 0.1 s of sound, and 4410 is the length that the load test
        // expects back from the stream.
        WriteWav(dir / "s.wav", Sine(4410, 1, 44100, 440, 0.5), 1, 44100);
        WriteOgg(dir / "m.ogg", Sine(4410, 2, 44100, 330, 0.5), 2, 44100);
    }
    void TearDown() override { audiere::SetDefaultDeviceOverride(nullptr); }

    CSoundTrack* Sound(const std::string& name) {
        EXPECT_TRUE(manager.LoadSound(name, dir / "s.wav", 0.999f));
        return manager.FindSound(name);
    }
    // FindMusic gives the first track of a name, so loading a name twice through this helper
    // returns the older track, not the new one.
    CMusicTrack* Music(const std::string& name) {
        EXPECT_TRUE(manager.LoadMusic(name, dir / "m.ogg", 0.999f));
        return manager.FindMusic(name);
    }
    // Plays the music and lets it reach its level.
    CMusicTrack* Playing(const std::string& name) {
        CMusicTrack* track = manager.FindMusic(name);
        if (!track) track = Music(name);
        manager.PlayMusic(name, true);
        // A fade-in climbs 0.2 per second from 0.001, so these one-second updates give 0.201,
        // 0.401, 0.601 and then the cap of 0.7992. The remaining updates are margin and change
        // nothing.
        for (int i = 0; i < 10; ++i) manager.Update(1.0f);
        return track;
    }

    TempFolder dir;
    audiere::RefPtr<RecordingDevice> device{new RecordingDevice};
    AudioManager manager;
};

TEST_F(AudioManagerTest, SoundsLoadWholeAndMusicStreamed) {
    EXPECT_EQ(manager.GetSoundVolume(), 1.0f);
    EXPECT_EQ(manager.GetMusicVolume(), 0.8f);
    CSoundTrack* sound = Sound("Click");
    CMusicTrack* music = Music("menu");
    ASSERT_TRUE(sound && music);
    EXPECT_FALSE(Rec(sound)->IsStreaming());
    EXPECT_EQ(Rec(sound)->GetLength(), 4410);
    EXPECT_TRUE(Rec(music)->IsStreaming());
    // The factor reaches the stream at once, over the master of its kind.
    EXPECT_EQ(sound->GetVolume(), 0.999f);
    EXPECT_FLOAT_EQ(Rec(sound)->getVolume(), 1.0f * 0.999f);
    EXPECT_FLOAT_EQ(Rec(music)->getVolume(), kTarget);
    EXPECT_FALSE(Rec(sound)->isPlaying());
    EXPECT_FALSE(Rec(music)->isPlaying());
    // Names are matched exactly.
    EXPECT_EQ(manager.FindSound("click"), nullptr);
    EXPECT_EQ(manager.FindSound("menu"), nullptr);
    EXPECT_EQ(manager.FindMusic("Click"), nullptr);
}

namespace {

// One way for a track file to be unusable. The name also serves as the file's base name and as the
// suffix of the test's name.
struct BadTrackFile {
    const char* name;
    std::vector<uint8_t> (*make)();  // null: no file at all
};

// GoogleTest finds this function by argument-dependent lookup and prints the name in failure
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const BadTrackFile& f, std::ostream* os) { *os << f.name; }

std::vector<uint8_t> EmptyFile() { return {}; }
std::vector<uint8_t> NotOgg() {
    const char text[] = "-- a script, not a sound\nprint('hello')\n";
    // The -1 leaves out the literal's terminating zero, so the file holds the text alone.
    return std::vector<uint8_t>(text, text + sizeof text - 1);
}
std::vector<uint8_t> OggCutInItsHeaders() {
    size_t headerBytes = 0;
    std::vector<uint8_t> b = OggBytes(Sine(4410, 1, 22050, 440, 0.5), 1, 22050, &headerBytes);
    // OggBytes reports through headerBytes where the headers end. Cutting 20 bytes before that
    // point leaves a file that begins as real Ogg but whose headers never complete, so a check of
    // the first bytes alone would not reject it.
    b.resize(headerBytes - 20);
    return b;
}

}  // namespace

class AudioManagerBadFileTest : public AudioManagerTest,
                                public ::testing::WithParamInterface<BadTrackFile> {};

TEST_P(AudioManagerBadFileTest, LoadsAsNoSoundAndIsLogged) {
    const std::string file = dir / (std::string(GetParam().name) + ".ogg");
    // With no maker the path is left without a file, which is the NoFile case.
    if (GetParam().make) WriteBytes(file, GetParam().make());
    CGameLog* log = GetGameLog();
    // The log is shared beyond this test, so its path is remembered here and put back at the end.
    // Otherwise later messages would go to a folder that is deleted with the fixture.
    const std::string oldPath = log->GetPath();
    log->SetMachineDescriber([] { return MachineDescription{}; });
    log->SetPath(dir / "Log.html");
    log->WriteHeader();

    const int liveTracks = CTrack::GetLiveCount();
    EXPECT_FALSE(manager.LoadSound("BadSound", file, 0.999f));
    EXPECT_FALSE(manager.LoadMusic("BadMusic", file, 0.999f));
    // A failed load must not leave a half-made track behind, neither in the live count nor in the
    // lists searched by name.
    EXPECT_EQ(CTrack::GetLiveCount(), liveTracks);
    EXPECT_EQ(manager.FindSound("BadSound"), nullptr);
    EXPECT_EQ(manager.FindMusic("BadMusic"), nullptr);
    manager.PlaySound("BadSound", true);
    manager.PlayMusic("BadMusic", true);
    manager.Update(0.1f);
    // No stream may remain on the device after the failed loads, and playing the missing names
    // must not have created one.
    EXPECT_TRUE(device->GetStreams().empty());

    const std::vector<uint8_t> page = ReadBytes(dir / "Log.html");
    const std::string text(page.begin(), page.end());
    EXPECT_NE(text.find("BadSound"), std::string::npos);
    EXPECT_NE(text.find("BadMusic"), std::string::npos);
    // The full path has to be in the log as well as the track's name, so that a reader can tell
    // which file failed.
    EXPECT_NE(text.find(file), std::string::npos);
    log->SetPath(oldPath);
}

// The lambda turns each case's name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, AudioManagerBadFileTest,
                         ::testing::Values(BadTrackFile{"NoFile", nullptr}, BadTrackFile{"EmptyFile", EmptyFile},
                                           BadTrackFile{"NotOgg", NotOgg},
                                           BadTrackFile{"OggCutInItsHeaders", OggCutInItsHeaders}),
                         [](const ::testing::TestParamInfo<BadTrackFile>& info) { return info.param.name; });

TEST_F(AudioManagerTest, MusicFadesInAtAFifthPerSecondAndOutToTheFloorThenStops) {
    CMusicTrack* music = Music("intro");
    RecordingStream* stream = Rec(music);
    stream->ClearEvents();
    manager.PlayMusic("intro", true);
    EXPECT_EQ(manager.GetCurrentMusic(), music);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_TRUE(stream->getRepeat());
    EXPECT_EQ(stream->getVolume(), 0.001f);

    struct Step {
        float dt;
        float volume;
    };
    // Fade-in: 0.2 x dt per update, capped at the target.
    for (const Step& s : {Step{0.5f, 0.101f}, Step{0.25f, 0.151f}, Step{1.0f, 0.351f}, Step{2.0f, 0.751f},
                          Step{0.5f, kTarget}}) {
        // The fade starts at 0.001, so 0.5 s adds 0.1 and gives 0.101, then 0.25 s adds 0.05 and
        // gives 0.151. The last step would reach 0.851 and is capped at 0.7992.
        manager.Update(s.dt);
        EXPECT_NEAR(stream->getVolume(), s.volume, 1e-5) << "dt " << s.dt;
    }
    EXPECT_EQ(stream->getVolume(), kTarget);
    const size_t eventsAtTarget = stream->GetEvents().size();
    manager.Update(0.5f);
    EXPECT_EQ(stream->GetEvents().size(), eventsAtTarget) << "a volume at its target is not set again";

    // Fade-out to 0.001; the update that reaches the floor stops the stream.
    manager.StopMusic("intro", true);
    // The track stops being the current music as soon as the fade-out begins, while its stream
    // plays on. From here on only Update brings it to an end.
    EXPECT_EQ(manager.GetCurrentMusic(), nullptr);
    EXPECT_TRUE(music->IsStopping());
    for (const Step& s : {Step{1.0f, kTarget - 0.2f}, Step{2.0f, kTarget - 0.6f}, Step{0.5f, kTarget - 0.7f}}) {
        manager.Update(s.dt);
        EXPECT_NEAR(stream->getVolume(), s.volume, 1e-5) << "dt " << s.dt;
        EXPECT_TRUE(stream->isPlaying());
    }
    // The level before this step is about 0.0992 and the step takes off 0.1. The result would fall
    // below zero, so it is held at 0.001 and the stream stops in the same update.
    manager.Update(0.5f);
    EXPECT_EQ(stream->getVolume(), 0.001f);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_FALSE(music->IsStopping());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(stream->Count(Op::Stop), 1);
    // Once stopped, the track must be left alone: another update may neither lower the volume
    // again nor send a second Stop.
    const size_t eventsWhenIdle = stream->GetEvents().size();
    manager.Update(1.0f);
    EXPECT_EQ(stream->GetEvents().size(), eventsWhenIdle);
}

TEST_F(AudioManagerTest, WithoutFadeTheNextUpdateJumps) {
    CMusicTrack* music = Music("intro");
    RecordingStream* stream = Rec(music);
    manager.PlayMusic("intro", false);
    // With a fade, 0.01 s would move the level by only 0.002. Reaching the target in this one
    // short update shows that the step does not depend on dt.
    manager.Update(0.01f);
    EXPECT_EQ(stream->getVolume(), kTarget);

    manager.StopMusic("intro", false);
    manager.Update(0.01f);
    EXPECT_EQ(stream->getVolume(), 0.001f);
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(AudioManagerTest, MusicVolumeMovesThePlayingMusicThroughItsUpdate) {
    CMusicTrack* music = Playing("menu");
    RecordingStream* stream = Rec(music);
    manager.SetMusicVolume(0.2f, false);
    EXPECT_EQ(stream->getVolume(), kTarget) << "nothing moves before the update";
    // SetMusicVolume only changes the target. The stream follows in Update, at once here because
    // fading was turned off, and at the usual 0.2 per second in the second half of the test.
    manager.Update(0.01f);
    EXPECT_FLOAT_EQ(stream->getVolume(), 0.2f * 0.999f);

    manager.SetMusicVolume(1.0f, true);
    manager.Update(0.5f);
    EXPECT_NEAR(stream->getVolume(), 0.2f * 0.999f + 0.1f, 1e-5);
}

TEST_F(AudioManagerTest, PlayMusicOfThePlayingNameKeepsItPlaying) {
    CMusicTrack* music = Playing("menu");
    RecordingStream* stream = Rec(music);
    // The events from loading and fading in are cleared, so that the empty list checked below
    // speaks only for the second PlayMusic and the update after it.
    stream->ClearEvents();
    manager.PlayMusic("menu", true);
    EXPECT_EQ(manager.GetCurrentMusic(), music);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->IsStopping());
    manager.Update(1.0f);
    EXPECT_TRUE(stream->GetEvents().empty()) << "no restart, no new fade";
    EXPECT_EQ(stream->getVolume(), kTarget);
}

TEST_F(AudioManagerTest, MusicStillFadingOutFadesBackInFromWhereItIs) {
    CMusicTrack* music = Playing("menu");
    RecordingStream* stream = Rec(music);
    manager.StopMusic("menu", true);
    manager.Update(1.0f);
    manager.PlayMusic("menu", true);
    // The single Play is the one from Playing. Coming back from a fade-out must not start the
    // stream again, or the music would jump to its beginning.
    EXPECT_EQ(stream->Count(Op::Play), 1);
    manager.Update(0.5f);
    // The level falls from 0.7992 to 0.5992 in the first second, then climbs 0.1 in half a second
    // to 0.6992. A restarted fade would give 0.101 instead.
    EXPECT_NEAR(stream->getVolume(), kTarget - 0.2f + 0.1f, 1e-5);
}

TEST_F(AudioManagerTest, PlayMusicOfAnUnknownNameLeavesTheCurrentMusicPlaying) {
    CMusicTrack* music = Playing("music1");
    // The name has to be looked up before the current music is faded out, otherwise a missing
    // track would end the music with nothing to replace it.
    manager.PlayMusic("music4", true);
    EXPECT_EQ(manager.GetCurrentMusic(), music);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->IsStopping());
    manager.Update(1.0f);
    EXPECT_EQ(Rec(music)->getVolume(), kTarget);
}

TEST_F(AudioManagerTest, AnotherMusicFadesTheCurrentOneOut) {
    CMusicTrack* first = Playing("music1");
    CMusicTrack* second = Music("music2");
    manager.PlayMusic("music2", true);
    EXPECT_EQ(manager.GetCurrentMusic(), second);
    EXPECT_TRUE(first->IsStopping());
    EXPECT_TRUE(second->IsPlaying());
    // One update moves both tracks, so they cross over: the old one drops from 0.7992 to 0.5992
    // while the new one rises from 0.001 to 0.201.
    manager.Update(1.0f);
    EXPECT_NEAR(Rec(first)->getVolume(), kTarget - 0.2f, 1e-5);
    EXPECT_NEAR(Rec(second)->getVolume(), 0.201f, 1e-5);
}

TEST_F(AudioManagerTest, StoppingAMusicThatIsNotCurrentKeepsTheCurrentOne) {
    CMusicTrack* playing = Playing("music1");
    CMusicTrack* other = Music("music2");
    Music("music3");
    // Only stopping the current track may clear the current music. If this call cleared it,
    // PlayMusic would no longer know that music1 has to be faded out.
    manager.StopMusic("music2", true);
    EXPECT_EQ(manager.GetCurrentMusic(), playing);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(other->IsStopping());

    // So the next music still fades the playing one out: never two musics at once.
    manager.PlayMusic("music3", true);
    EXPECT_TRUE(playing->IsStopping());
    EXPECT_FALSE(playing->IsPlaying());
}

TEST_F(AudioManagerTest, EveryTrackOfANameTakesPart) {
    CSoundTrack* first = Sound("Click");
    ASSERT_TRUE(manager.LoadSound("Click", dir / "s.wav", 0.5f));
    ASSERT_EQ(device->GetStreams().size(), 2u);
    // The lookup gives only the first track of a name, so the second is reached through the
    // device, whose list holds the streams in the order they were created.
    RecordingStream* second = device->GetStreams()[1];
    manager.PlaySound("Click", false);
    EXPECT_TRUE(Rec(first)->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FLOAT_EQ(second->getVolume(), 0.5f);

    ASSERT_TRUE(manager.LoadMusic("dup", dir / "m.ogg", 0.999f));
    ASSERT_TRUE(manager.LoadMusic("dup", dir / "m.ogg", 0.999f));
    manager.PlayMusic("dup", true);
    CMusicTrack* firstMusic = manager.FindMusic("dup");
    // PlayMusic goes through both tracks called "dup". The second displaces the first just as a
    // different music would, so the last one loaded ends up current and the first fades out.
    ASSERT_NE(manager.GetCurrentMusic(), firstMusic);
    EXPECT_TRUE(firstMusic->IsStopping());
    EXPECT_TRUE(manager.GetCurrentMusic()->IsPlaying());

    manager.PlaySound("Nothing", false);
    manager.PlaySound("click", false);
    EXPECT_EQ(Rec(first)->Count(Op::Play), 1);
}

TEST_F(AudioManagerTest, VolumesAreClampedNeverRefused) {
    struct Case {
        float set, master, factor;
    };
    CSoundTrack* sound = Sound("Click");
    // The master is held to 0 to 1, the track's factor to 0.001 to 0.999. Setting 1.5 therefore
    // gives 1.0 x 0.999, and setting -0.2 gives 0 x 0.001, which is silence.
    for (const Case& c : {Case{1.5f, 1.0f, 0.999f}, Case{-0.2f, 0.0f, 0.001f}, Case{0.3f, 0.3f, 0.3f},
                          Case{0.0f, 0.0f, 0.001f}, Case{1.0f, 1.0f, 0.999f}}) {
        manager.SetSoundVolume(c.set);
        manager.SetMusicVolume(c.set, true);
        // This call comes after the master is set because SetSoundVolume alone does not touch the
        // stream. Setting the factor is what applies the product of both to it.
        sound->SetVolume(c.set);
        EXPECT_EQ(manager.GetSoundVolume(), c.master) << c.set;
        EXPECT_EQ(manager.GetMusicVolume(), c.master) << c.set;
        EXPECT_EQ(sound->GetVolume(), c.factor) << c.set;
        EXPECT_FLOAT_EQ(Rec(sound)->getVolume(), c.master * c.factor) << c.set;
    }
}

TEST_F(AudioManagerTest, SoundVolumeReachesASoundWhenItNextStarts) {
    CSoundTrack* sound = Sound("Click");
    manager.SetSoundVolume(0.5f);
    // The stream still has the old master of 1.0. Sounds take a new master when they start, unlike
    // music, which follows it through Update.
    EXPECT_FLOAT_EQ(Rec(sound)->getVolume(), 0.999f);
    manager.PlaySound("Click", false);
    EXPECT_FLOAT_EQ(Rec(sound)->getVolume(), 0.5f * 0.999f);
}

TEST_F(AudioManagerTest, UpdateRestartsALoopingSoundThatEnded) {
    CSoundTrack* looping = Sound("Rain");
    CSoundTrack* once = Sound("Click");
    manager.PlaySound("Rain", true);
    manager.PlaySound("Click", false);
    Rec(looping)->TriggerEnd();
    Rec(once)->TriggerEnd();
    EXPECT_FALSE(Rec(looping)->isPlaying());
    // Looping is done by the manager: the ended stream stays stopped until an Update finds it and
    // plays it again. The sound started without looping stays ended.
    manager.Update(0.02f);
    EXPECT_TRUE(Rec(looping)->isPlaying());
    EXPECT_EQ(Rec(looping)->Count(Op::Play), 2);
    EXPECT_FALSE(Rec(once)->isPlaying());
    EXPECT_EQ(Rec(once)->Count(Op::Play), 1);
    manager.Update(0.02f);
    EXPECT_EQ(Rec(looping)->Count(Op::Play), 2) << "a sound still playing is left alone";
}

class AudioManagerStopAllTest : public AudioManagerTest, public ::testing::WithParamInterface<const char*> {};

// The name passed to StopAllSounds does not select anything. An empty, a loaded and an unknown
// name all have to stop both sounds.
TEST_P(AudioManagerStopAllTest, StopsEverySoundAndItsLoopingWhateverTheName) {
    CSoundTrack* rain = Sound("Rain");
    CSoundTrack* click = Sound("Click");
    manager.PlaySound("Rain", true);
    manager.PlaySound("Click", true);
    manager.StopAllSounds(GetParam());
    EXPECT_FALSE(Rec(rain)->isPlaying());
    EXPECT_FALSE(Rec(click)->isPlaying());
    // Stopping has to clear the loop flag too, or the next Update would take the silent stream for
    // one that ended and start it again.
    EXPECT_FALSE(rain->GetLoop());
    EXPECT_FALSE(click->GetLoop());
    manager.Update(0.02f);
    EXPECT_FALSE(Rec(rain)->isPlaying());
    EXPECT_FALSE(Rec(click)->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Names, AudioManagerStopAllTest, ::testing::Values("", "Rain", "NoSuchSound"));

TEST_F(AudioManagerTest, LongNamesAreKeptWhole) {
    const std::string longName = std::string(200, 'n') + "_Sound";
    const std::string longMusic = std::string(200, 'm') + "_Music";
    CSoundTrack* sound = Sound(longName);
    CMusicTrack* music = Music(longMusic);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(sound->GetName(), longName);
    // A name cut to its first 127 characters must not match, which it would if names were
    // shortened when stored or compared.
    EXPECT_EQ(manager.FindSound(longName.substr(0, 127)), nullptr);
    EXPECT_EQ(manager.FindMusic(longMusic.substr(0, 127)), nullptr);
    manager.PlaySound(longName, false);
    manager.PlayMusic(longMusic, true);
    EXPECT_TRUE(Rec(sound)->isPlaying());
    EXPECT_EQ(manager.GetCurrentMusic(), music);
}

TEST_F(AudioManagerTest, LiveTracksAreCountedAndFreedWithTheManager) {
    const int before = CTrack::GetLiveCount();
    {
        // This second manager shares the fixture's device but has its own tracks. It is destroyed
        // at the end of the block with a sound and a music still playing, and must release those
        // as well.
        AudioManager other;
        ASSERT_TRUE(other.OpenDevice());
        ASSERT_TRUE(other.LoadSound("a", dir / "s.wav", 0.999f));
        ASSERT_TRUE(other.LoadSound("b", dir / "s.wav", 0.999f));
        ASSERT_TRUE(other.LoadMusic("m", dir / "m.ogg", 0.999f));
        EXPECT_EQ(CTrack::GetLiveCount(), before + 3);
        other.PlaySound("a", true);
        other.PlayMusic("m", true);
        other.RemoveSound("b");
        EXPECT_EQ(CTrack::GetLiveCount(), before + 2);
    }
    EXPECT_EQ(CTrack::GetLiveCount(), before);
    EXPECT_TRUE(device->GetStreams().empty()) << "every stream released";
}

TEST_F(AudioManagerTest, RemovingTheCurrentMusicForgetsIt) {
    Playing("music1");
    Music("music2");
    // The current music has to be dropped together with its track, because starting music2 fades
    // out whatever is current and would otherwise act on a removed track.
    manager.RemoveMusic("music1");
    EXPECT_EQ(manager.GetCurrentMusic(), nullptr);
    manager.PlayMusic("music2", true);
    manager.Update(0.5f);
    EXPECT_EQ(manager.GetCurrentMusic(), manager.FindMusic("music2"));
}

TEST_F(AudioManagerTest, FreeAllEmptiesBothLists) {
    Sound("Click");
    Playing("menu");
    manager.FreeAll();
    EXPECT_EQ(manager.FindSound("Click"), nullptr);
    EXPECT_EQ(manager.FindMusic("menu"), nullptr);
    EXPECT_EQ(manager.GetCurrentMusic(), nullptr);
    EXPECT_TRUE(device->GetStreams().empty());
    // An update after FreeAll has to cope with empty lists and no current music.
    manager.Update(1.0f);
}

TEST_F(AudioManagerTest, WithoutADeviceEveryCallReturnsAtOnce) {
    // The override is removed and OpenDevice is never called on the new manager, so it has no
    // device, while the recording device stays alive to show that nothing reached it.
    audiere::SetDefaultDeviceOverride(nullptr);
    AudioManager silent;
    ExpectSilentManager(silent, dir / "s.wav");
    EXPECT_TRUE(device->GetStreams().empty());
}

// The real mixer on SDL's audio thread, written to a file by the disk driver.
class AudioManagerSdlTest : public ::testing::Test {
protected:
    // The driver is chosen through the process environment, so it is cleared for tests that run
    // later in the same process.
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }

    // Plays a looping sound and a music at the given masters; the level of the last 0.75 s.
    double PlayAndMeasure(float soundVolume, float musicVolume, const std::string& rawFile) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
        const uintmax_t bytesPerSecond = 44100 * 2 * sizeof(float);
        {
            // The manager lives in its own block so that it is gone before the file is read back
            // below.
            AudioManager manager;
            if (!manager.OpenDevice()) {
                ADD_FAILURE() << "the disk driver opened no device: " << SDL_GetError();
                return 0;
            }
            EXPECT_STREQ(manager.GetDevice()->getName(), "sdl");
            EXPECT_TRUE(manager.LoadSound("loop", dir / "loop.wav", 0.999f));
            EXPECT_TRUE(manager.LoadMusic("music", dir / "music.ogg", 0.999f));
            // The masters are set before anything plays because a sound takes its master when it
            // starts. The music gets no fade, so the single Update below puts it at its full
            // level.
            manager.SetSoundVolume(soundVolume);
            manager.SetMusicVolume(musicVolume, false);
            manager.PlaySound("loop", true);
            manager.PlayMusic("music", false);
            manager.Update(0.005f);
            // Waiting for one more second, 352800 bytes, from this point leaves 0.25 s of margin
            // before the last 0.75 s that are measured, so the start of playback stays out of the
            // result.
            const uintmax_t want = FileSize(rawFile) + bytesPerSecond;
            // A guard against a driver that writes nothing, not a speed check.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (FileSize(rawFile) < want && std::chrono::steady_clock::now() < giveUp) {
                manager.Update(0.005f);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const std::vector<uint8_t> bytes = ReadBytes(rawFile);
        // This counts single samples, not frames: 33075 frames of two channels are 66150 floats.
        const size_t window = 33075 * 2;  // 0.75 s of stereo floats
        if (bytes.size() / sizeof(float) < window) {
            ADD_FAILURE() << "only " << bytes.size() << " bytes written";
            return 0;
        }
        // The division drops an incomplete float at the end of the file, and the copy gives the
        // bytes the alignment that floats need.
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        double sum = 0;
        for (size_t i = samples.size() - window; i < samples.size(); ++i) {
            EXPECT_LE(std::fabs(samples[i]), 1.0f);
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // The root of the mean square is the level: a lone sine of peak 0.5 gives about 0.35.
        return std::sqrt(sum / window);
    }

    TempFolder dir;
};

TEST_F(AudioManagerSdlTest, ALoopingSoundAndMusicAreMixedAtTheirVolume) {
    // This sound lasts 0.5 s, less than the 0.75 s measured, so the expected level is reached only
    // if it really loops.
    WriteWav(dir / "loop.wav", Sine(22050, 1, 44100, 440, 0.5), 1, 44100);
    WriteOgg(dir / "music.ogg", Sine(44100, 2, 44100, 660, 0.3), 2, 44100);
    const double loud = PlayAndMeasure(1.0f, 1.0f, dir / "loud.raw");
    const double soft = PlayAndMeasure(0.25f, 0.25f, dir / "soft.raw");
    // Sines of 0.5 and 0.3 together: about 0.41.
    EXPECT_GT(loud, 0.3);
    EXPECT_GT(soft, 0.05);
    // Both masters drop to a quarter, so the mixed level does too, from about 0.41 to 0.10.
    // Comparing the two runs cancels what they share, such as losses from the Ogg encoding.
    EXPECT_NEAR(soft / loud, 0.25, 0.04);
}

TEST_F(AudioManagerSdlTest, NoUsableDriverLeavesTheGameSilent) {
    ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    WriteWav(dir / "s.wav", Sine(441, 1, 44100, 440, 0.5), 1, 44100);
    AudioManager manager;
    // OpenDevice may fail, but the manager must stay usable afterwards and behave just like one on
    // which it was never called.
    EXPECT_FALSE(manager.OpenDevice());
    ExpectSilentManager(manager, dir / "s.wav");
}
