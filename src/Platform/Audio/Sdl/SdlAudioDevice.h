// The mixer on SDL's audio thread: stereo float at 44100 Hz (SDL converts to what the hardware
// wants). SDL_AUDIODRIVER chooses the driver as usual.
#pragma once

#include <SDL.h>

#include "Platform/Audio/Mixer/MixerDevice.h"

namespace audiere {

class SdlAudioDevice : public MixerDevice {
public:
    static const int kSampleRate = 44100;

    // Null when SDL has no audio driver or no output device opens.
    static SdlAudioDevice* Open();

    const char* getName() override { return "sdl"; }

protected:
    ~SdlAudioDevice() override;

private:
    SdlAudioDevice() : MixerDevice(kSampleRate) {}
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length);

    SDL_AudioDeviceID m_id = 0;
};

}  // namespace audiere
