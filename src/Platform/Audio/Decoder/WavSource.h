// RIFF WAVE with integer PCM samples of 8 or 16 bits, read from the file as it plays.
#pragma once

#include <cstdio>

#include "Platform/Audio/audiere.h"

namespace audiere {

class WavSource : public RefImplementation<SampleSource> {
public:
    // Takes the file over (closed on failure too). Null when it is not a WAV file we can play.
    static WavSource* Open(FILE* file);

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override;
    int read(int frameCount, void* buffer) override;
    void reset() override;
    int getLength() override { return m_frames; }

protected:
    ~WavSource() override;

private:
    WavSource() = default;
    bool Parse();

    FILE* m_file = nullptr;
    long m_dataStart = 0;
    int m_frames = 0;
    int m_position = 0;
    int m_channels = 0;
    int m_rate = 0;
    SampleFormat m_format = SF_S16;
    int m_frameBytes = 0;
};

}  // namespace audiere
