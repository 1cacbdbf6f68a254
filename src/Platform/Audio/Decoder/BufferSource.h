// A sample source over samples held in memory: what a sound that is not streamed plays from.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Audio/audiere.h"

namespace audiere {

class BufferSource : public RefImplementation<SampleSource> {
public:
    // Copies frameCount frames of the given format.
    BufferSource(const void* samples, int frameCount, int channelCount, int sampleRate,
                 SampleFormat sampleFormat);

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override;
    int read(int frameCount, void* buffer) override;
    void reset() override { m_position = 0; }
    int getLength() override { return m_frames; }

private:
    std::vector<uint8_t> m_data;
    int m_frames;
    int m_channels;
    int m_rate;
    SampleFormat m_format;
    int m_frameBytes;
    int m_position = 0;
};

}  // namespace audiere
