/*
 * Plays from its own copy of the samples: the constructor fills it, read hands out whole frames
 * from m_position onward, and reset returns to the start.
 */
#include "Platform/Audio/Decoder/BufferSource.h"

#include <algorithm>
#include <cstring>

namespace audiere {

BufferSource::BufferSource(const void* samples, int frameCount, int channelCount, int sampleRate,
                           SampleFormat sampleFormat)
    : m_frames(std::max(frameCount, 0)),
      m_channels(channelCount),
      m_rate(sampleRate),
      m_format(sampleFormat),
      m_frameBytes(channelCount * GetSampleSize(sampleFormat)) {
    const size_t bytes = static_cast<size_t>(m_frames) * static_cast<size_t>(m_frameBytes);
    if (bytes > 0 && samples) {
        const uint8_t* p = static_cast<const uint8_t*>(samples);
        m_data.assign(p, p + bytes);
    } else {
        // With nothing copied the length must be zero too, or read would copy from an empty
        // vector.
        m_frames = 0;
    }
}

void BufferSource::getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) {
    channelCount = m_channels;
    sampleRate = m_rate;
    sampleFormat = m_format;
}

int BufferSource::read(int frameCount, void* buffer) {
    // With 100 frames held and 90 read, a request for 20 gives 10 and the next gives 0.
    const int n = std::max(0, std::min(frameCount, m_frames - m_position));
    if (n > 0) {
        std::memcpy(buffer, m_data.data() + static_cast<size_t>(m_position) * m_frameBytes,
                    static_cast<size_t>(n) * m_frameBytes);
        m_position += n;
    }
    return n;
}

}  // namespace audiere
