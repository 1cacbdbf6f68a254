// Our software mixer as an audio device: every playing stream is converted to stereo float,
// resampled linearly to the device rate and added into the output. Whoever owns the output
// calls Mix: SDL's audio thread (Sdl/SdlAudioDevice) or a test.
//
// Threads: the game thread opens, plays, stops and releases streams; Mix runs on the audio
// thread. The stream states sit behind one short lock; decoding happens in Mix outside of it,
// so the game thread never waits for a decoder.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/Audio/audiere.h"

namespace audiere {

class MixerStream;

class MixerDevice : public RefImplementation<AudioDevice> {
public:
    explicit MixerDevice(int sampleRate);

    OutputStream* openStream(SampleSource* source) override;
    OutputStream* openBuffer(const void* samples, int frameCount, int channelCount, int sampleRate,
                             SampleFormat sampleFormat) override;
    const char* getName() override { return "mixer"; }

    int GetSampleRate() const { return m_rate; }

    // A device that is not global is silent while the program's window has no focus
    // (Platform::IsWindowFocused). Its streams go on meanwhile, so the music comes back from
    // where it would be and a sound that ended while away is over. Global by default.
    void SetGlobal(bool global) { m_global.store(global, std::memory_order_relaxed); }
    bool IsGlobal() const { return m_global.load(std::memory_order_relaxed); }

    // Writes frameCount frames of interleaved stereo float (the sum of the playing streams,
    // clamped to -1..1; zeros while muted, see SetGlobal) into out. Mix has a single caller: it
    // holds the render lock of every stream it mixes at once, so a second Mix at the same time
    // (or one from inside a source's read) would deadlock. Debug builds assert it.
    void Mix(float* out, int frameCount);

    // The formats a stream can play: mono or stereo, 8 or 16 bits, any positive rate.
    static bool CanPlay(int channelCount, int sampleRate);

protected:
    ~MixerDevice() override;

private:
    friend class MixerStream;

    struct Job {
        MixerStream* stream;
        bool repeat;
        float volume;
        bool reset;
        bool fresh;
        bool ended;
        unsigned starts;
    };

    void Attach(MixerStream* stream);
    void Detach(MixerStream* stream);

    const int m_rate;
    std::mutex m_lock;
    std::vector<MixerStream*> m_streams;  // guarded by m_lock
    std::vector<Job> m_jobs;              // Mix's own
    std::atomic<bool> m_mixing{false};    // set while Mix runs
    std::atomic<bool> m_global{true};
};

}  // namespace audiere
