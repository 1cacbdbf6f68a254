// The game's sound goes silent while another window has the focus and comes back with it: the
// audio manager's device on the mixer, the focus from the engine's window on the Null backend.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Framework/AudioManager.h"
#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Mixer/MixerDevice.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Platform/System/WindowFocus.h"
#include "Support/NullEngine.h"

using namespace AudioFixtures;

namespace {

const int kRate = 44100;

class AudioFocusTest : public ::testing::Test {
protected:
    void SetUp() override { audiere::SetDefaultDeviceOverride(mixer.get()); }
    void TearDown() override { audiere::SetDefaultDeviceOverride(nullptr); }

    // The loudest sample of the next block the device would hand to the sound card.
    float Loudest(int frames = 512) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer->Mix(out.data(), frames);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        return peak;
    }

    audiere::RefPtr<audiere::MixerDevice> mixer{new audiere::MixerDevice(kRate)};
};

TEST_F(AudioFocusTest, SilentWhileTheWindowIsInactiveAndHeardAgainWithTheFocus) {
    TempFolder dir;
    WriteWav(dir / "tone.wav", Sine(kRate, 1, kRate, 440, 0.5), 1, kRate);
    AudioManager manager;
    {
        TestSupport::NullEngine engine;
        // As the game runs: frames go on while another window is in front.
        engine.hge()->System_SetState(HGE_DONTSUSPEND, true);
        ASSERT_TRUE(manager.OpenDevice());
        EXPECT_FALSE(mixer->IsGlobal());
        ASSERT_TRUE(manager.LoadSound("Tone", dir / "tone.wav", 0.999f));
        manager.PlaySound("Tone", true);
        EXPECT_GT(Loudest(), 0.4f);

        engine.Focus(false);
        engine.RunFrames(1);
        EXPECT_EQ(Loudest(), 0.0f);
        EXPECT_EQ(Loudest(), 0.0f);

        engine.Focus(true);
        engine.RunFrames(1);
        EXPECT_GT(Loudest(), 0.4f);

        // Shutting the engine down with the focus elsewhere leaves no silence behind it.
        engine.Focus(false);
        engine.RunFrames(1);
        EXPECT_EQ(Loudest(), 0.0f);
    }
    EXPECT_TRUE(Platform::IsWindowFocused());
    EXPECT_GT(Loudest(), 0.4f);
}

}  // namespace
