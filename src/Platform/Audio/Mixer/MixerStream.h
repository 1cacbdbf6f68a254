// One stream of the software mixer (see MixerDevice.h for the threads).
#pragma once

#include <mutex>
#include <vector>

#include "Platform/Audio/Mixer/MixerDevice.h"

namespace audiere {

class MixerStream : public RefImplementation<OutputStream> {
public:
    // The source's format must pass MixerDevice::CanPlay.
    MixerStream(MixerDevice* device, SampleSource* source);

    void play() override;
    void stop() override;
    bool isPlaying() override;
    void reset() override;
    void setRepeat(bool repeat) override;
    bool getRepeat() override;
    void setVolume(float volume) override;
    float getVolume() override;

protected:
    ~MixerStream() override;

private:
    friend class MixerDevice;

    // Audio thread, with m_renderLock held. Adds frameCount frames into out, moving the gain
    // from the last volume to this one across the block. False when the end was reached
    // without repeat; the stream is then rewound.
    bool Render(float* out, int frameCount, bool repeat, float volume, bool fresh);
    void Rewind();
    bool NextFrame(float& left, float& right, bool repeat);
    bool Refill();

    RefPtr<MixerDevice> m_device;

    // Guarded by the device's lock.
    bool m_playing = false;
    bool m_repeat = false;
    float m_volume = 1.0f;
    bool m_resetPending = false;
    bool m_mixedLast = false;
    // Counts the starts from stopped, so an end found while rendering does not undo a play()
    // that came in meanwhile.
    unsigned m_starts = 0;

    // Held by Mix while it renders this stream, and by the destructor to wait for that.
    std::mutex m_renderLock;

    // Render state: only under m_renderLock.
    SampleSourcePtr m_source;
    int m_channels = 0;
    SampleFormat m_format = SF_S16;
    double m_step = 1.0;  // source frames per output frame
    std::vector<unsigned char> m_raw;
    std::vector<float> m_chunk;  // decoded stereo frames
    int m_chunkFrames = 0;
    int m_chunkPos = 0;
    bool m_primed = false;
    bool m_haveA = false, m_haveB = false;
    float m_a[2] = {0, 0}, m_b[2] = {0, 0};
    double m_t = 0;
    float m_gain = 0;
};

}  // namespace audiere
