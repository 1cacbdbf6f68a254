/*
 * Opens SDL's default output and has its audio thread pull blocks from Mix. Open returns a device
 * that is already running and has no reference yet.
 */
#include "Platform/Audio/Sdl/SdlAudioDevice.h"

namespace audiere {

SdlAudioDevice* SdlAudioDevice::Open() {
    // SDL counts these calls; the destructor makes the matching quit.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

    SdlAudioDevice* device = new SdlAudioDevice;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = device;
    SDL_AudioSpec have;
    // The last 0 allows no format changes, so Callback can rely on stereo float at kSampleRate.
    device->m_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->m_id == 0) {
        delete device;  // quits the subsystem again
        return nullptr;
    }
    // SDL opens devices paused; callbacks start here.
    SDL_PauseAudioDevice(device->m_id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Stops the audio thread before the mixer's streams and locks go.
    if (m_id != 0) SDL_CloseAudioDevice(m_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioDevice::Callback(void* userdata, Uint8* stream, int length) {
    // length is in bytes, 8 per frame: 8192 bytes are 1024 frames.
    static_cast<SdlAudioDevice*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                                length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace audiere
