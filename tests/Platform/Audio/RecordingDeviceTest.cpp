// The recording device that the game's audio tests run on.
#include <gtest/gtest.h>

#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Recording/RecordingDevice.h"

using namespace AudioFixtures;
using audiere::RecordingDevice;
using audiere::RecordingStream;
using Op = audiere::RecordingStream::Op;

// Puts a RecordingDevice in place of the default device, then opens sounds on one and reads back
// the calls each stream has logged. No audio is mixed here, so a stream's end comes from
// TriggerEnd. Streams are listed in the order they were opened, and a released one leaves the
// list.
TEST(RecordingAudioDevice, StandsInForTheDefaultDeviceWhileSet) {
    audiere::RefPtr<RecordingDevice> device(new RecordingDevice);
    audiere::SetDefaultDeviceOverride(device.get());
    EXPECT_EQ(audiere::AudioDevicePtr(audiere::OpenDevice()).get(), device.get());
    EXPECT_EQ(audiere::AudioDevicePtr(audiere::OpenDevice(nullptr, "global=false")).get(), device.get());
    // The override answers only for the default device; an unknown name still gives null.
    EXPECT_EQ(audiere::AudioDevicePtr(audiere::OpenDevice("no such device")).get(), nullptr);
    audiere::SetDefaultDeviceOverride(nullptr);
}

TEST(RecordingAudioDevice, RecordsEveryCallAndEndsWhenTheTestSays) {
    TempFolder dir;
    WriteWav(dir / "s.wav", Sine(441, 1, 44100, 440, 0.5), 1, 44100);
    audiere::AudioDevicePtr device(new RecordingDevice);
    auto* recording = static_cast<RecordingDevice*>(device.get());

    audiere::OutputStreamPtr sound(audiere::OpenSound(device, (dir / "s.wav").c_str(), false));
    audiere::OutputStreamPtr music(audiere::OpenSound(device, (dir / "s.wav").c_str(), true));
    ASSERT_EQ(recording->GetStreams().size(), 2u);
    // These are borrowed pointers: m must not be used once music is released below.
    RecordingStream* s = recording->GetStreams()[0];
    RecordingStream* m = recording->GetStreams()[1];
    EXPECT_FALSE(s->IsStreaming());
    EXPECT_TRUE(m->IsStreaming());
    EXPECT_EQ(s->GetLength(), 441);

    s->TriggerEnd();  // not playing: nothing
    s->setVolume(0.25f);
    s->play();
    s->TriggerEnd();
    EXPECT_FALSE(s->isPlaying());
    // The first TriggerEnd came before play(), so it left no event and only three are logged.
    ASSERT_EQ(s->GetEvents().size(), 3u);
    EXPECT_EQ(s->GetEvents()[0].op, Op::SetVolume);
    EXPECT_EQ(s->GetEvents()[0].value, 0.25f);
    EXPECT_EQ(s->GetEvents()[1].op, Op::Play);
    EXPECT_EQ(s->GetEvents()[2].op, Op::End);

    m->setRepeat(true);
    m->play();
    // With repeat on, the end is logged but the stream goes on playing.
    m->TriggerEnd();
    EXPECT_TRUE(m->isPlaying());
    m->stop();
    m->reset();
    EXPECT_EQ(m->Count(Op::End), 1);
    EXPECT_EQ(m->Count(Op::Stop), 1);
    EXPECT_EQ(m->Count(Op::Reset), 1);

    music = nullptr;
    EXPECT_EQ(recording->GetStreams().size(), 1u);
}
