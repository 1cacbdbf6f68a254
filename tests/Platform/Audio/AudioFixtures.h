// Sound files made by the tests themselves: WAV written byte by byte, Ogg Vorbis encoded with
// libvorbisenc, in a temporary folder unique to the process and the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace AudioFixtures {

// Declare it before the sources opened from its files: locals are destroyed in reverse order, so
// the folder is then removed last.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "skellan-audio-" + std::to_string(::getpid());
        // Outside a running test the info is null and the name ends at the process id.
        if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
        // Names of parameterised tests hold slashes, such as "Formats/OggFormatTest" and
        // "DecodesWhatWasEncoded/0"; left in, they would make nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        // Process ids come round again, so files left by a run that never reached its destructor
        // are cleared first.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // The overload with an error code reports a failed removal instead of throwing; an
        // exception leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& file) const { return (m_path / file).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Replaces an existing file, but the folder must be there already, since a stream creates none.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Interleaved samples in -1..1.
inline std::vector<float> Sine(int frames, int channels, int rate, double frequency, double amplitude) {
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    // Each channel gets the same value, so a stereo sine is two equal channels. At 22050 Hz a 440
    // Hz tone repeats about every 50 frames.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * i / rate));
    return out;
}

// Low byte first, as WAV wants: 0x1234 goes out as 34 12. Bits above the lower 16 are dropped.
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Reads exactly four characters, so a shorter tag needs its padding: "fmt " with the space.
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A PCM WAV of the given raw sample bytes; formatCode 1 is PCM.
inline std::vector<uint8_t> WavBytes(const std::vector<uint8_t>& data, int channels, int rate, int bits,
                                     uint16_t formatCode = 1) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 bytes of "WAVE", 8 + 16 of the "fmt " chunk and 8 of the
    // "data" header make 36, then the samples.
    Put32(b, static_cast<uint32_t>(36 + data.size()));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, formatCode);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<uint32_t>(channels * bits / 8));
    Put16(b, static_cast<uint32_t>(bits));
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline std::vector<uint8_t> Wav16Bytes(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> data;
    for (int16_t s : samples) Put16(data, static_cast<uint16_t>(s));
    return WavBytes(data, channels, rate, 16);
}

inline std::vector<int16_t> ToS16(const std::vector<float>& samples) {
    std::vector<int16_t> out;
    out.reserve(samples.size());
    // Input must stay within -1..1 to fit 16 bits. 0.5 gives 16383.5, which rounds to 16384; -1
    // gives -32767, so -32768 is never produced.
    for (float s : samples) out.push_back(static_cast<int16_t>(std::lround(s * 32767.0)));
    return out;
}

inline void WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    WriteBytes(path, Wav16Bytes(ToS16(samples), channels, rate));
}

// Ogg Vorbis of interleaved samples. headerBytes gets the size of the three header pages, so
// tests can cut a file inside its headers or inside its audio.
inline std::vector<uint8_t> OggBytes(const std::vector<float>& samples, int channels, int rate,
                                     size_t* headerBytes = nullptr) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // On failure the test is marked failed but runs on with an empty vector, so callers must not
    // count on any bytes.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        ADD_FAILURE() << "vorbis_encode_init_vbr failed";
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 20240601);

    ogg_page og;
    auto append = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    // Flushing here closes the header pages, so audio starts on a page of its own and the size
    // taken next is an exact boundary.
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og) != 0) append(og);
    if (headerBytes) *headerBytes = out.size();

    // Moves finished blocks through analysis and bitrate management into pages. It has to run
    // after each vorbis_analysis_wrote, until the encoder has no complete block left.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                // Small pages, so that a cut file keeps whole pages of audio before the cut.
                while (ogg_stream_flush(&os, &og) != 0) append(og);
            }
        }
    };
    const int frames = static_cast<int>(samples.size() / channels);
    for (int start = 0; start < frames; start += 1024) {
        const int n = std::min(1024, frames - start);
        // libvorbis lends one array per channel, so the interleaved samples are split up here. The
        // last round may be short: 2205 frames go in as 1024, 1024 and 157.
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[static_cast<size_t>(start + i) * channels + c];
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Zero frames marks the end of the input. The encoder then releases the samples it still holds
    // and marks the last packet, which lets a reader find the exact length.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) append(og);

    // The info goes last, because the analysis state points to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

inline void WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    WriteBytes(path, OggBytes(samples, channels, rate));
}

}  // namespace AudioFixtures
