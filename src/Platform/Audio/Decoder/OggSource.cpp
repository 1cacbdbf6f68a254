/*
 * Decodes Ogg Vorbis to 16-bit samples on demand. Open hands the file to vorbisfile through the
 * callbacks and fixes the format and length; read then decodes until the request is filled or
 * m_ended is set, and reset clears that flag by seeking back.
 */
#include "Platform/Audio/Decoder/OggSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace audiere {

namespace {

size_t ReadFile(void* ptr, size_t size, size_t count, void* file) {
    return std::fread(ptr, size, count, static_cast<FILE*>(file));
}

int SeekFile(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}

int CloseFile(void* file) { return std::fclose(static_cast<FILE*>(file)); }

long TellFile(void* file) { return static_cast<long>(ftello(static_cast<FILE*>(file))); }

// The order is fixed by ov_callbacks: read, seek, close, tell. Because a close function is given,
// ov_clear closes the file.
const ov_callbacks kFileCallbacks = {ReadFile, SeekFile, CloseFile, TellFile};

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const int kBigEndian = 1;
#else
const int kBigEndian = 0;
#endif

// Holes (lost pages) are skipped; this many in a row means the rest is garbage.
const int kMaxHolesInARow = 32;

}  // namespace

OggSource* OggSource::Open(FILE* file) {
    if (!file) return nullptr;
    OggSource* source = new OggSource;
    if (ov_open_callbacks(file, &source->m_vf, nullptr, 0, kFileCallbacks) != 0) {
        // On failure vorbisfile leaves the file to us.
        std::fclose(file);
        delete source;
        return nullptr;
    }
    // From here the destructor owns the clean-up: deleting the source clears the decoder and
    // closes the file. Before this point m_vf must not be cleared.
    source->m_open = true;
    vorbis_info* info = ov_info(&source->m_vf, -1);
    const ogg_int64_t total = ov_pcm_total(&source->m_vf, -1);
    if (!info || info->channels < 1 || info->rate < 1 || total <= 0) {
        delete source;
        return nullptr;
    }
    source->m_channels = info->channels;
    source->m_rate = static_cast<int>(info->rate);
    // The total is 64-bit but getLength returns an int, so longer streams report the largest int.
    source->m_length = static_cast<int>(std::min<ogg_int64_t>(total, 0x7FFFFFFF));
    return source;
}

OggSource::~OggSource() {
    if (m_open) ov_clear(&m_vf);
}

void OggSource::getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) {
    channelCount = m_channels;
    sampleRate = m_rate;
    sampleFormat = SF_S16;
}

int OggSource::read(int frameCount, void* buffer) {
    const int frameBytes = m_channels * 2;
    char* out = static_cast<char*>(buffer);
    int frames = 0;
    int holes = 0;
    while (!m_ended && frames < frameCount) {
        int link = 0;
        // One call may return fewer bytes than asked, hence the loop. The arguments 2 and 1 ask
        // for 16-bit signed samples.
        const long got = ov_read(&m_vf, out + static_cast<size_t>(frames) * frameBytes,
                                 (frameCount - frames) * frameBytes, kBigEndian, 2, 1, &link);
        if (got == OV_HOLE) {
            // The counter restarts after each good block, so scattered holes do not end the
            // stream.
            if (++holes > kMaxHolesInARow) m_ended = true;
            continue;
        }
        if (got <= 0) {
            // 0 is the end; anything negative is damage we cannot get past.
            m_ended = true;
            break;
        }
        holes = 0;
        // A chained stream may change its format; we play only the part in the first one.
        vorbis_info* info = ov_info(&m_vf, link);
        if (!info || info->channels != m_channels || info->rate != m_rate) {
            // The block just decoded is not counted in frames, so the caller does not get it.
            m_ended = true;
            break;
        }
        frames += static_cast<int>(got / frameBytes);
    }
    return frames;
}

void OggSource::reset() {
    // A successful seek makes an ended source readable again; a failed one leaves it ended, and
    // read returns 0.
    m_ended = ov_pcm_seek(&m_vf, 0) != 0;
}

}  // namespace audiere
