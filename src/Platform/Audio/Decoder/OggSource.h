// Ogg Vorbis through libvorbisfile, decoded as it is read: a streamed music holds only the
// decoder's state, never the whole piece.
#pragma once

#include <cstdio>

#include <vorbis/vorbisfile.h>

#include "Platform/Audio/audiere.h"

namespace audiere {

class OggSource : public RefImplementation<SampleSource> {
public:
    // Takes the file over (closed on failure too). Null when the headers cannot be read or the
    // stream holds no audio.
    static OggSource* Open(FILE* file);

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override;
    // Where the data breaks off (a cut or damaged file) the source simply ends there.
    int read(int frameCount, void* buffer) override;
    void reset() override;
    int getLength() override { return m_length; }

protected:
    ~OggSource() override;

private:
    OggSource() = default;

    OggVorbis_File m_vf;
    bool m_open = false;
    bool m_ended = false;
    int m_channels = 0;
    int m_rate = 0;
    int m_length = 0;
};

}  // namespace audiere
