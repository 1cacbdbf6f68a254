/*
 * Turns a source's samples into stereo at the device rate. Refill decodes a chunk into float
 * pairs, NextFrame hands them out one by one, and Render interpolates between two neighbours, m_a
 * and m_b, and adds the result to the output. The control methods touch no decoder: they change
 * flags under the device's lock, which Mix copies at its next block.
 */
#include "Platform/Audio/Mixer/MixerStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace audiere {

namespace {

// Source frames decoded at a time: small, so a streamed music holds little of itself.
const int kChunkFrames = 1024;

float ClampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

MixerStream::MixerStream(MixerDevice* device, SampleSource* source)
    : m_device(device), m_source(source) {
    int rate = 1;
    source->getFormat(m_channels, rate, m_format);
    // A 22050 Hz source on a 44100 Hz device gives 0.5, so each source frame spans two output
    // frames.
    m_step = static_cast<double>(rate) / device->GetSampleRate();
    m_raw.resize(static_cast<size_t>(kChunkFrames) * m_channels * GetSampleSize(m_format));
    m_chunk.resize(static_cast<size_t>(kChunkFrames) * 2);
    // Attached last, so the device's list holds only streams whose format and buffers are set.
    device->Attach(this);
}

MixerStream::~MixerStream() {
    // Must come before the wait: once off the list, no later Mix can take this stream, and one
    // that already has it holds m_renderLock.
    m_device->Detach(this);
    // Mix may be rendering us right now; it holds this lock until it is done.
    std::lock_guard<std::mutex> wait(m_renderLock);
}

void MixerStream::play() {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    // A repeated play() must not raise m_starts, or Mix would take it for a restart and ignore an
    // end found in the same block.
    if (m_playing) return;
    m_playing = true;
    ++m_starts;
}

void MixerStream::stop() {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    m_playing = false;
}

bool MixerStream::isPlaying() {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    return m_playing;
}

void MixerStream::reset() {
    // The rewind itself touches the decoder, so the audio thread does it before it next renders.
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    // On a stopped stream the flag stays set until the first Mix after the next play().
    m_resetPending = true;
}

void MixerStream::setRepeat(bool repeat) {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    m_repeat = repeat;
}

bool MixerStream::getRepeat() {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    return m_repeat;
}

void MixerStream::setVolume(float volume) {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    m_volume = ClampVolume(volume);
}

float MixerStream::getVolume() {
    std::lock_guard<std::mutex> guard(m_device->m_lock);
    return m_volume;
}

void MixerStream::Rewind() {
    m_source->reset();
    m_chunkFrames = m_chunkPos = 0;
    // Clearing m_primed makes the next Render fetch both neighbours anew. m_gain is left alone, so
    // a reset while playing causes no jump in volume.
    m_primed = m_haveA = m_haveB = false;
    m_t = 0;
}

bool MixerStream::Refill() {
    int n = m_source->read(kChunkFrames, m_raw.data());
    // The count is held to 0..kChunkFrames before it serves as an index bound; a negative result
    // counts as the end.
    n = std::min(n, kChunkFrames);
    m_chunkPos = 0;
    m_chunkFrames = std::max(n, 0);
    if (m_chunkFrames == 0) return false;
    const int samples = m_chunkFrames * m_channels;
    float* dst = m_chunk.data();
    if (m_format == SF_S16) {
        // i counts samples, not frames. In mono, i + m_channels - 1 is i itself, so both sides get
        // the same sample; in stereo it is the right one.
        for (int i = 0; i < samples; i += m_channels) {
            int16_t l, r;
            std::memcpy(&l, &m_raw[static_cast<size_t>(i) * 2], 2);
            std::memcpy(&r, &m_raw[static_cast<size_t>(i + m_channels - 1) * 2], 2);
            *dst++ = l / 32768.0f;
            *dst++ = r / 32768.0f;
        }
    } else {
        for (int i = 0; i < samples; i += m_channels) {
            *dst++ = (m_raw[i] - 128) / 128.0f;
            *dst++ = (m_raw[i + m_channels - 1] - 128) / 128.0f;
        }
    }
    return true;
}

// With repeat, the frame after the last is the first again, so interpolation runs across the seam
// without a gap.
bool MixerStream::NextFrame(float& left, float& right, bool repeat) {
    if (m_chunkPos >= m_chunkFrames && !Refill()) {
        if (!repeat) return false;
        m_source->reset();
        // An empty source would loop without end; it just ends.
        if (!Refill()) return false;
    }
    left = m_chunk[static_cast<size_t>(m_chunkPos) * 2];
    right = m_chunk[static_cast<size_t>(m_chunkPos) * 2 + 1];
    ++m_chunkPos;
    return true;
}

bool MixerStream::Render(float* out, int frameCount, bool repeat, float volume, bool fresh) {
    // A stream that was not playing in the last block starts at its volume, with no ramp.
    const float from = fresh ? volume : m_gain;
    // From 0 to 1 over 4 frames the gains are 0.25, 0.5, 0.75 and 1.
    const float delta = (volume - from) / frameCount;
    for (int i = 0; i < frameCount; ++i) {
        if (!m_primed) {
            m_primed = true;
            m_t = 0;
            m_haveA = NextFrame(m_a[0], m_a[1], repeat);
            m_haveB = m_haveA && NextFrame(m_b[0], m_b[1], repeat);
        }
        // The source is used up. The rest of the block keeps what other streams added to it.
        if (!m_haveA) {
            Rewind();
            m_gain = volume;
            return false;
        }
        float left = m_a[0], right = m_a[1];
        // Without a next frame, the last one is held unchanged until m_t passes 1.
        if (m_haveB && m_t > 0) {
            const float t = static_cast<float>(m_t);
            left += (m_b[0] - m_a[0]) * t;
            right += (m_b[1] - m_a[1]) * t;
        }
        // The last frame takes volume itself, so rounding in delta is not carried into the next
        // block.
        const float gain = i + 1 == frameCount ? volume : from + delta * (i + 1);
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;

        m_t += m_step;
        // At a step of 2.0 this runs twice per output frame and passes over one source frame; at
        // 0.5 it runs every second time.
        while (m_t >= 1.0) {
            m_t -= 1.0;
            m_a[0] = m_b[0];
            m_a[1] = m_b[1];
            m_haveA = m_haveB;
            // After the end m_haveB stays false, so the source is not read again.
            m_haveB = m_haveA && NextFrame(m_b[0], m_b[1], repeat);
            // If this was the block's last frame, Render still returns true and the next call
            // reports the end.
            if (!m_haveA) break;
        }
    }
    m_gain = volume;
    return true;
}

}  // namespace audiere
