// A device opened with "global=false" is heard only while the program's window has the focus:
// how OpenDevice reads its parameter text, and the mixer's output with and without the focus.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/DeviceParameters.h"
#include "Platform/Audio/Mixer/MixerDevice.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Platform/Audio/audiere.h"
#include "Platform/System/WindowFocus.h"
#include "Support/ScopedEnv.h"

using audiere::OutputStreamPtr;

namespace {

// Runs a table of texts through the parameter parser, mixes blocks by hand while the window focus
// is switched on and off, and opens devices through OpenDevice to see the parsed setting arrive on
// the mixer. Since the counting source puts its position into the samples, a stream that was
// paused can be told from one that ran on unheard. The focus state and the default-device override
// both live outside the tests, so whoever changes them has to put them back.
const int kRate = 44100;

// Case and surrounding blanks do not matter, but the key must match whole. Text without a usable
// truth value leaves the default of true, so "global=off" stays true while "global=0" gives false.
TEST(DeviceParameters, ReadsTheGlobalKeyAndIgnoresTheRest) {
    const struct {
        const char* text;
        bool global;
    } cases[] = {
        {nullptr, true},
        {"", true},
        {"global=false", false},
        {"global=true", true},
        {"global=0", false},
        {"global=1", true},
        {" Global = FALSE ", false},
        {"buffer=100,global=false", false},
        {",,global=false,", false},
        {"global=false,global=true", true},  // the last one counts
        {"global", true},                    // no value
        {"global=", true},
        {"global=off", true},                // not a truth value: the default stays
        {"globalx=false", true},
        {"volume=0.5,rate=22050", true},
        {"=false", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audiere::ParseDeviceParameters(c.text).global, c.global)
            << (c.text ? c.text : "(null)");
}

// Frame i of the source holds the value i on both channels, so the output tells how far the
// stream has gone.
class CountingSource : public audiere::RefImplementation<audiere::SampleSource> {
public:
    explicit CountingSource(int frames) : m_frames(frames) {}
    void getFormat(int& channels, int& rate, audiere::SampleFormat& format) override {
        channels = 1;
        rate = kRate;
        format = audiere::SF_S16;
    }
    // Returns fewer frames than asked at the end of the source, then 0 on further calls until
    // reset() rewinds it.
    int read(int frameCount, void* buffer) override {
        int16_t* out = static_cast<int16_t*>(buffer);
        int n = 0;
        for (; n < frameCount && m_pos < m_frames; ++n) *out++ = static_cast<int16_t>(m_pos++);
        return n;
    }
    void reset() override { m_pos = 0; }
    int getLength() override { return m_frames; }

private:
    int m_frames;
    int m_pos = 0;
};

class FocusMuteTest : public ::testing::Test {
protected:
    // A test may finish with the focus taken away; without this, later tests on a device that is
    // not global would be silent.
    void TearDown() override { Platform::SetWindowFocused(true); }

    OutputStreamPtr Play(int frames) {
        OutputStreamPtr stream(device->openStream(new CountingSource(frames)));
        stream->play();
        return stream;
    }
    void Mix(int frames) {
        // 99 lies far outside the mixer's output range, so a sample that Mix failed to write
        // cannot pass for silence.
        out.assign(2 * static_cast<size_t>(frames), 99.0f);
        device->Mix(out.data(), frames);
    }
    // The output is interleaved stereo, so frame k starts at index 2k. Multiplying by 32768 undoes
    // the scaling from 16 bits and gives back the source value.
    float Frame(int k) const { return out[2 * static_cast<size_t>(k)] * 32768.0f; }
    bool Silent() const {
        for (float s : out)
            if (s != 0.0f) return false;
        return true;
    }

    audiere::RefPtr<audiere::MixerDevice> device{new audiere::MixerDevice(kRate)};
    std::vector<float> out;
};

TEST_F(FocusMuteTest, NotGlobalIsSilentWithoutTheFocusWhileItsStreamsGoOn) {
    device->SetGlobal(false);
    OutputStreamPtr music = Play(1000);
    OutputStreamPtr sound = Play(150);
    Mix(100);
    // Both streams are at their frame 99 here and the mixer adds them: 99 + 99 = 198.
    EXPECT_FLOAT_EQ(Frame(99), 2 * 99);

    Platform::SetWindowFocused(false);
    // Unheard, the music moves from frame 100 to 200 and the sound passes its last frame, 149.
    Mix(100);
    EXPECT_TRUE(Silent());
    // The short sound ended while nobody heard it.
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(music->isPlaying());

    Platform::SetWindowFocused(true);
    Mix(10);
    // The music from where it would be had it been heard all along.
    EXPECT_FLOAT_EQ(Frame(0), 200);
    EXPECT_FLOAT_EQ(Frame(9), 209);
}

TEST_F(FocusMuteTest, AGlobalDeviceIsHeardWhateverWindowIsInFront) {
    EXPECT_TRUE(device->IsGlobal());  // as audiere's own default
    OutputStreamPtr music = Play(1000);
    Platform::SetWindowFocused(false);
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(5), 5);
}

TEST(OpenDeviceParameters, AMixerStandingInForTheDefaultDeviceTakesThem) {
    audiere::RefPtr<audiere::MixerDevice> mixer(new audiere::MixerDevice(kRate));
    audiere::SetDefaultDeviceOverride(mixer.get());
    // The order matters: the null entry follows a false one, so it shows that opening without
    // parameters sets the default again and does not keep the earlier value.
    const struct {
        const char* parameters;
        bool global;
    } cases[] = {{"global=false", false}, {nullptr, true}, {"global=false", false}, {"global=true", true}};
    for (const auto& c : cases) {
        audiere::AudioDevicePtr opened(audiere::OpenDevice(nullptr, c.parameters));
        EXPECT_EQ(opened.get(), mixer.get());
        EXPECT_EQ(mixer->IsGlobal(), c.global) << (c.parameters ? c.parameters : "(null)");
    }
    // The loop uses EXPECT, not ASSERT, so a failed case still gets here and the override does not
    // reach later tests.
    audiere::SetDefaultDeviceOverride(nullptr);
}

TEST(OpenDeviceParameters, TheRealDeviceTakesThem) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    audiere::AudioDevicePtr local(audiere::OpenDevice(nullptr, "global=false"));
    if (!local) GTEST_SKIP() << "SDL's dummy audio driver does not open here";
    auto* mixer = dynamic_cast<audiere::MixerDevice*>(local.get());
    ASSERT_NE(mixer, nullptr);
    EXPECT_FALSE(mixer->IsGlobal());
    // mixer was borrowed from local, so it must not be used from here until it is set again below.
    local = nullptr;

    audiere::AudioDevicePtr global(audiere::OpenDevice("sdl"));
    ASSERT_TRUE(global);
    mixer = dynamic_cast<audiere::MixerDevice*>(global.get());
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->IsGlobal());
}

}  // namespace
