// Opening the real device: with no usable driver there is no device, cleanly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Audio/audiere.h"

TEST(SdlAudioDevice, NoUsableDriverGivesNoDevice) {
    ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    EXPECT_EQ(audiere::AudioDevicePtr(audiere::OpenDevice()).get(), nullptr);
    EXPECT_EQ(audiere::AudioDevicePtr(audiere::OpenDevice("sdl", "global=false")).get(), nullptr);
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioDevice, UnknownDeviceNamesOpenNothing) {
    EXPECT_EQ(audiere::AudioDevicePtr(audiere::OpenDevice("directsound")).get(), nullptr);
}
