#include "Platform/Audio/Mixer/MixerDevice.h"

#include <algorithm>
#include <cassert>

#include "Platform/Audio/Decoder/BufferSource.h"
#include "Platform/Audio/Mixer/MixerStream.h"
#include "Platform/System/WindowFocus.h"

namespace audiere {

MixerDevice::MixerDevice(int sampleRate) : m_rate(sampleRate) {
    // Mix runs on the audio thread; keep it from allocating in the common case.
    m_jobs.reserve(128);
}

MixerDevice::~MixerDevice() = default;

bool MixerDevice::CanPlay(int channelCount, int sampleRate) {
    return channelCount >= 1 && channelCount <= 2 && sampleRate >= 1 && sampleRate <= 1000000;
}

OutputStream* MixerDevice::openStream(SampleSource* source) {
    SampleSourcePtr holder(source);
    if (!source) return nullptr;
    int channels = 0, rate = 0;
    SampleFormat format = SF_S16;
    source->getFormat(channels, rate, format);
    if (!CanPlay(channels, rate)) return nullptr;
    return new MixerStream(this, source);
}

OutputStream* MixerDevice::openBuffer(const void* samples, int frameCount, int channelCount,
                                      int sampleRate, SampleFormat sampleFormat) {
    if (!samples || frameCount <= 0 || !CanPlay(channelCount, sampleRate)) return nullptr;
    return openStream(new BufferSource(samples, frameCount, channelCount, sampleRate, sampleFormat));
}

void MixerDevice::Attach(MixerStream* stream) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_streams.push_back(stream);
}

void MixerDevice::Detach(MixerStream* stream) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
}

void MixerDevice::Mix(float* out, int frameCount) {
    if (frameCount <= 0) return;
    const bool alreadyMixing = m_mixing.exchange(true, std::memory_order_acquire);
    assert(!alreadyMixing && "MixerDevice::Mix has a single caller");
    (void)alreadyMixing;
    struct Done {
        std::atomic<bool>& mixing;
        bool owner;
        ~Done() {
            if (owner) mixing.store(false, std::memory_order_release);
        }
    } done{m_mixing, !alreadyMixing};
    std::fill(out, out + 2 * static_cast<size_t>(frameCount), 0.0f);

    // Take what the game asked for under the lock, then decode and mix without it. Each stream
    // taken is render-locked first, so a stream released meanwhile waits for us in its
    // destructor instead of vanishing under our feet.
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (MixerStream* s : m_streams) {
            if (s->m_playing) {
                s->m_renderLock.lock();
                m_jobs.push_back(
                    {s, s->m_repeat, s->m_volume, s->m_resetPending, !s->m_mixedLast, false, s->m_starts});
                s->m_resetPending = false;
            }
            s->m_mixedLast = s->m_playing;
        }
    }
    for (Job& job : m_jobs) {
        if (job.reset) job.stream->Rewind();
        job.ended = !job.stream->Render(out, frameCount, job.repeat, job.volume, job.fresh);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (Job& job : m_jobs) {
            // A stream the game stopped and started again while we rendered its end plays on
            // (from the start: it has been rewound).
            if (job.ended && job.stream->m_starts == job.starts) {
                job.stream->m_playing = false;
                job.stream->m_mixedLast = false;
            }
        }
    }
    for (Job& job : m_jobs) job.stream->m_renderLock.unlock();
    m_jobs.clear();

    // Rendered all the same, so that the streams keep time while nobody hears them.
    if (!IsGlobal() && !Platform::IsWindowFocused()) {
        std::fill(out, out + 2 * static_cast<size_t>(frameCount), 0.0f);
        return;
    }
    for (size_t i = 0, n = 2 * static_cast<size_t>(frameCount); i < n; ++i)
        out[i] = std::min(1.0f, std::max(-1.0f, out[i]));
}

}  // namespace audiere
