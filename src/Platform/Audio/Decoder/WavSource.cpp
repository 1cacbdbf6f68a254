/*
 * Finds the format and data chunks of a WAV file once, in Parse, and afterwards reads samples
 * straight from the file. The file position and m_position move together: reset sets both to the
 * start of the data, and read advances both without seeking, so nothing else may move the file in
 * between.
 */
#include "Platform/Audio/Decoder/WavSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace audiere {

namespace {

const uint16_t kFormatPcm = 1;
const uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so the result does not depend on the machine's byte order: the bytes 0x44
// 0xAC give 0xAC44, which is 44100.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

WavSource* WavSource::Open(FILE* file) {
    if (!file) return nullptr;
    WavSource* source = new WavSource;
    // Stored before parsing, so that deleting the source after a failed Parse also closes the
    // file.
    source->m_file = file;
    if (!source->Parse()) {
        delete source;
        return nullptr;
    }
    return source;
}

WavSource::~WavSource() {
    if (m_file) std::fclose(m_file);
}

bool WavSource::Parse() {
    if (std::fseek(m_file, 0, SEEK_END) != 0) return false;
    const long fileSize = std::ftell(m_file);
    if (fileSize < 12 || std::fseek(m_file, 0, SEEK_SET) != 0) return false;

    uint8_t riff[12];
    if (std::fread(riff, 1, 12, m_file) != 12) return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;

    bool haveFormat = false;
    bool haveData = false;
    long dataSize = 0;
    int bits = 0;
    long pos = 12;
    // Chunks may come in any order; a data chunk before the format is remembered.
    while (pos + 8 <= fileSize && !(haveFormat && haveData)) {
        uint8_t header[8];
        if (std::fseek(m_file, pos, SEEK_SET) != 0 || std::fread(header, 1, 8, m_file) != 8) break;
        const long size = static_cast<long>(Le32(header + 4));
        const long body = pos + 8;
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            if (size < 16) return false;
            uint8_t fmt[40] = {};
            // Reads at most 40 bytes, enough for the extensible layout; a longer chunk is skipped
            // by its stated size below.
            const size_t want = static_cast<size_t>(std::min<long>(size, 40));
            if (std::fread(fmt, 1, want, m_file) != want) return false;
            uint16_t code = Le16(fmt);
            if (code == kFormatExtensible) {
                // The sub-format code takes up bytes 24 and 25, so at least 26 are needed.
                if (want < 26) return false;
                code = Le16(fmt + 24);  // first bytes of the sub-format GUID
            }
            if (code != kFormatPcm) return false;
            m_channels = Le16(fmt + 2);
            m_rate = static_cast<int>(Le32(fmt + 4));
            bits = Le16(fmt + 14);
            if (m_channels < 1 || m_rate < 1 || (bits != 8 && bits != 16)) return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
            m_dataStart = body;
            // A size past the end of the file (a cut-off download) plays what is there.
            dataSize = std::min(size, fileSize - body);
            haveData = true;
        }
        // Nothing can follow a chunk that reaches past the end of the file. What was found so far
        // still counts.
        if (size > fileSize - body) break;
        // Chunks are padded to even length: a 5-byte body at 20 puts the next header at 26.
        pos = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return false;

    m_format = bits == 8 ? SF_U8 : SF_S16;
    m_frameBytes = m_channels * (bits / 8);
    // 16-bit stereo has 4 bytes a frame, so 1002 bytes of data give 250 frames and the last 2
    // bytes are left out.
    m_frames = static_cast<int>(std::min<long>(dataSize / m_frameBytes, 0x7FFFFFFF));
    if (m_frames <= 0) return false;
    // The chunk search left the file position elsewhere, and read expects it at the first sample.
    reset();
    return true;
}

void WavSource::getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) {
    channelCount = m_channels;
    sampleRate = m_rate;
    sampleFormat = m_format;
}

int WavSource::read(int frameCount, void* buffer) {
    const int want = std::max(0, std::min(frameCount, m_frames - m_position));
    if (want == 0) return 0;
    const size_t got = std::fread(buffer, static_cast<size_t>(m_frameBytes), static_cast<size_t>(want), m_file);
    const int n = static_cast<int>(got);
    // The file got shorter under us: that is the end.
    if (n < want) m_frames = m_position + n;
    m_position += n;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    if (m_format == SF_S16) {
        uint8_t* p = static_cast<uint8_t*>(buffer);
        // WAV samples are little-endian, so both bytes of each are swapped on a big-endian
        // machine.
        for (size_t i = 0; i < got * m_frameBytes; i += 2) std::swap(p[i], p[i + 1]);
    }
#endif
    return n;
}

void WavSource::reset() {
    m_position = 0;
    // Without a known position, a length of zero makes read return nothing.
    if (std::fseek(m_file, m_dataStart, SEEK_SET) != 0) m_frames = 0;
}

}  // namespace audiere
