// The decoders behind OpenSampleSource: WAV and Ogg Vorbis, told apart by their first bytes,
// and every kind of bad file refused rather than played as noise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/audiere.h"

using namespace AudioFixtures;
using audiere::SampleSourcePtr;

namespace {

// Reads the whole source in blocks of the given size.
std::vector<int16_t> ReadAll16(audiere::SampleSource* source, int channels, int block = 777) {
    std::vector<int16_t> all;
    // read counts in frames while the buffer counts in samples, hence the factor. A read may give
    // fewer frames than asked, so only n * channels samples are taken over; zero or a negative
    // result ends the loop.
    std::vector<int16_t> buffer(static_cast<size_t>(block) * channels);
    for (int n; (n = source->read(block, buffer.data())) > 0;)
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<size_t>(n) * channels);
    return all;
}

// Samples are scaled to -1..1 first, so a sine of amplitude 0.5 comes out near 0.354 whatever its
// length. No samples give 0 instead of a division by zero.
double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += (s / 32768.0) * (s / 32768.0);
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

}  // namespace

namespace {

struct WavCase {
    int channels;
    int rate;
    int bits;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; otherwise a failure shows the raw bytes of the case.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.channels << "ch " << c.rate << "Hz " << c.bits << "bit"; }

}  // namespace

class WavSoundFormatTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavSoundFormatTest, ReadsEveryFrameThenRewinds) {
    const WavCase c = GetParam();
    TempFolder dir;
    const int frames = 1000;
    std::vector<uint8_t> data;
    // The patterns wrap on purpose of range: 8-bit values start over after 256 (i = 37 gives 259,
    // stored as 3), and the 16-bit ones start at -9000 and, in stereo, pass 32767 into the
    // negatives. Both signs and many byte values are compared.
    for (int i = 0; i < frames * c.channels; ++i) {
        if (c.bits == 8) data.push_back(static_cast<uint8_t>(i * 7));
        else Put16(data, static_cast<uint16_t>(i * 31 - 9000));
    }
    WriteBytes(dir / "a.wav", WavBytes(data, c.channels, c.rate, c.bits));

    SampleSourcePtr source(audiere::OpenSampleSource((dir / "a.wav").c_str()));
    ASSERT_TRUE(source);
    int channels = 0, rate = 0;
    audiere::SampleFormat format;
    source->getFormat(channels, rate, format);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(format, c.bits == 8 ? audiere::SF_U8 : audiere::SF_S16);
    // The length is in frames, not samples or bytes: 1000 for mono and stereo alike.
    EXPECT_EQ(source->getLength(), frames);

    const size_t frameBytes = static_cast<size_t>(c.channels * c.bits / 8);
    // The 64 spare bytes hold the ten frames asked for beyond the end, at most 40 bytes here, so a
    // source that returned too many would fail the check without overrunning the buffer.
    std::vector<uint8_t> got(frames * frameBytes + 64);
    EXPECT_EQ(source->read(frames + 10, got.data()), frames);
    got.resize(frames * frameBytes);
    EXPECT_EQ(got, data);
    EXPECT_EQ(source->read(10, got.data()), 0);

    // A source at its end must start again from the first frame; three frames are enough to tell.
    source->reset();
    std::vector<uint8_t> again(3 * frameBytes);
    EXPECT_EQ(source->read(3, again.data()), 3);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), data.begin()));
}

INSTANTIATE_TEST_SUITE_P(Formats, WavSoundFormatTest,
                         ::testing::Values(WavCase{1, 22050, 16}, WavCase{2, 44100, 16},
                                           WavCase{1, 11025, 8}, WavCase{2, 48000, 8}));

TEST(WavSoundDecoder, SkipsOtherChunksAndPlaysWhatACutFileHolds) {
    TempFolder dir;
    // A LIST chunk of odd size (padded) before "fmt ", and a data size past the end of file.
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size is left at 0, so the file opens only if the decoder does not depend on it.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");
    // The size says 3 although 4 bytes follow: the padding byte is not counted. A reader that
    // forgot it would look for "fmt " one byte early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 8000);
    Put32(b, 16000);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    // Claims 100000 bytes, while the loop below writes 50 samples of 2 bytes, 100 in all. The
    // length must therefore come out as 50.
    Put32(b, 100000);
    for (int i = 0; i < 50; ++i) Put16(b, static_cast<uint16_t>(i));
    WriteBytes(dir / "cut.wav", b);

    SampleSourcePtr source(audiere::OpenSampleSource((dir / "cut.wav").c_str()));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), 50);
    const std::vector<int16_t> all = ReadAll16(source.get(), 1);
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(all[49], 49);
}

namespace {

struct OggCase {
    int channels;
    int rate;
};

void PrintTo(const OggCase& c, std::ostream* os) { *os << c.channels << "ch " << c.rate << "Hz"; }

}  // namespace

class OggFormatTest : public ::testing::TestWithParam<OggCase> {};

TEST_P(OggFormatTest, DecodesWhatWasEncoded) {
    const OggCase c = GetParam();
    TempFolder dir;
    // Half a second: 11025 frames at 22050 Hz.
    const int frames = c.rate / 2;
    WriteOgg(dir / "a.ogg", Sine(frames, c.channels, c.rate, 440, 0.5), c.channels, c.rate);

    SampleSourcePtr source(audiere::OpenSampleSource((dir / "a.ogg").c_str()));
    ASSERT_TRUE(source);
    int channels = 0, rate = 0;
    audiere::SampleFormat format;
    source->getFormat(channels, rate, format);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(format, audiere::SF_S16);
    // The exact frame count is expected, not one rounded up to a whole Vorbis block.
    EXPECT_EQ(source->getLength(), frames);

    const std::vector<int16_t> all = ReadAll16(source.get(), c.channels);
    EXPECT_EQ(all.size(), static_cast<size_t>(frames) * c.channels);
    // Vorbis is lossy, so loudness is compared instead of samples: 0.354 give or take 0.03. Both
    // channels carry the same sine, so stereo has the same value as mono.
    EXPECT_NEAR(Rms(all), 0.5 / std::sqrt(2.0), 0.03);

    // Read again with another block size: the total must not depend on how many frames are asked
    // for at a time.
    source->reset();
    EXPECT_EQ(ReadAll16(source.get(), c.channels, 4096).size(), all.size());
}

INSTANTIATE_TEST_SUITE_P(Formats, OggFormatTest,
                         ::testing::Values(OggCase{1, 22050}, OggCase{2, 44100}, OggCase{2, 48000}));

TEST(OggDecoder, FormatComesFromTheContentNotTheName) {
    TempFolder dir;
    // The names are crossed on purpose, and the two files differ in channels and rate, so the
    // reported format shows which content was read.
    WriteOgg(dir / "ogg.wav", Sine(4410, 1, 44100, 440, 0.5), 1, 44100);
    WriteWav(dir / "wav.ogg", Sine(4410, 2, 22050, 440, 0.5), 2, 22050);
    int channels = 0, rate = 0;
    audiere::SampleFormat format;

    SampleSourcePtr ogg(audiere::OpenSampleSource((dir / "ogg.wav").c_str()));
    ASSERT_TRUE(ogg);
    ogg->getFormat(channels, rate, format);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);

    SampleSourcePtr wav(audiere::OpenSampleSource((dir / "wav.ogg").c_str()));
    ASSERT_TRUE(wav);
    wav->getFormat(channels, rate, format);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 22050);

    // A format named outright is the only one tried.
    EXPECT_FALSE(SampleSourcePtr(audiere::OpenSampleSource((dir / "wav.ogg").c_str(), audiere::FF_OGG)));
}

TEST(OggDecoder, FileNamesGoThroughTheDataPathResolver) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "sound" / "menu");
    WriteOgg(dir / "sound/menu/click.ogg", Sine(2205, 1, 22050, 440, 0.5), 1, 22050);
    // The file on disk is sound/menu/click.ogg; the request differs in case and uses backslashes,
    // which a plain open on a case-sensitive system would not find.
    EXPECT_TRUE(SampleSourcePtr(audiere::OpenSampleSource((dir / "Sound\\MENU\\Click.ogg").c_str())));
}

TEST(OggDecoder, AFileCutInsideItsAudioEndsWhereTheDataEnds) {
    TempFolder dir;
    size_t headerBytes = 0;
    const int frames = 44100;
    std::vector<uint8_t> bytes = OggBytes(Sine(frames, 2, 44100, 440, 0.5), 2, 44100, &headerBytes);
    // Keeps all headers and half of the audio bytes: with 4000 header bytes out of 10000, 7000
    // would remain. The cut can fall inside a page, so the checks below give limits and no exact
    // length.
    bytes.resize(headerBytes + (bytes.size() - headerBytes) / 2);
    WriteBytes(dir / "half.ogg", bytes);

    SampleSourcePtr source(audiere::OpenSampleSource((dir / "half.ogg").c_str()));
    ASSERT_TRUE(source);
    const int length = source->getLength();
    EXPECT_GT(length, 0);
    EXPECT_LT(length, frames);
    const size_t decoded = ReadAll16(source.get(), 2).size() / 2;
    EXPECT_GT(decoded, 0u);
    EXPECT_LE(decoded, static_cast<size_t>(frames));
    // Reaching the cut must not spoil the source: after a rewind the same number of frames comes
    // out.
    source->reset();
    EXPECT_EQ(ReadAll16(source.get(), 2).size() / 2, decoded);
}

TEST(OggDecoder, DamageInsideTheAudioIsSkippedOrEndsTheSource) {
    TempFolder dir;
    size_t headerBytes = 0;
    std::vector<uint8_t> bytes = OggBytes(Sine(44100, 1, 44100, 440, 0.5), 1, 44100, &headerBytes);
    // Overwrites the stretch from a third to half of the audio bytes. Headers and the first third
    // stay whole, so the file must open and give some sound.
    for (size_t i = headerBytes + (bytes.size() - headerBytes) / 3; i < headerBytes + (bytes.size() - headerBytes) / 2; ++i)
        bytes[i] = static_cast<uint8_t>(i * 97);
    WriteBytes(dir / "damaged.ogg", bytes);

    SampleSourcePtr source(audiere::OpenSampleSource((dir / "damaged.ogg").c_str()));
    ASSERT_TRUE(source);
    const size_t decoded = ReadAll16(source.get(), 1).size();
    EXPECT_GT(decoded, 0u);
    // Damage may cost frames but must not make the source run on: at most the 44100 encoded
    // frames, with 4096 to spare.
    EXPECT_LE(decoded, 44100u + 4096u);
}

namespace {

// Holds a function instead of the bytes, so a file is made inside the test that uses it and not
// while the tests are being registered; a failure to encode is then reported in that test.
struct BadFile {
    const char* name;
    std::vector<uint8_t> (*make)();
};

void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

std::vector<uint8_t> Empty() { return {}; }
std::vector<uint8_t> Text() {
    const char* t = "this is not a sound at all, only some text\n";
    return std::vector<uint8_t>(t, t + std::strlen(t));
}
// The first four bytes are those of a real Ogg page, so a look at the start of the file is not
// enough to refuse it.
std::vector<uint8_t> OggMagicThenGarbage() {
    std::vector<uint8_t> b = {'O', 'g', 'g', 'S'};
    for (int i = 0; i < 4000; ++i) b.push_back(static_cast<uint8_t>(i * 13 + 5));
    return b;
}
std::vector<uint8_t> OggCutInsideHeaders() {
    size_t headerBytes = 0;
    std::vector<uint8_t> b = OggBytes(Sine(22050, 1, 22050, 440, 0.5), 1, 22050, &headerBytes);
    b.resize(headerBytes / 2);
    return b;
}
// The headers are complete but no audio page follows; a sound without frames is expected to be
// refused, not opened with length 0.
std::vector<uint8_t> OggHeadersOnly() {
    size_t headerBytes = 0;
    std::vector<uint8_t> b = OggBytes(Sine(22050, 1, 22050, 440, 0.5), 1, 22050, &headerBytes);
    b.resize(headerBytes);
    return b;
}
// Format code 3 is IEEE float. The 400 bytes make 100 whole frames, so only the sample type is
// unusual.
std::vector<uint8_t> WavFloatSamples() { return WavBytes(std::vector<uint8_t>(400, 0), 1, 44100, 32, 3); }
std::vector<uint8_t> Wav24Bit() { return WavBytes(std::vector<uint8_t>(300, 0), 1, 44100, 24); }
// With no channels the bytes per frame are 0 as well, which would be a division by zero for a
// reader that works out its frame count from them.
std::vector<uint8_t> WavNoChannels() { return WavBytes(std::vector<uint8_t>(300, 0), 0, 44100, 16); }
std::vector<uint8_t> WavEmptyData() { return WavBytes({}, 1, 44100, 16); }
// 24 bytes end inside the "fmt " chunk: 12 of RIFF header, 8 of chunk header, then only the format
// code and the channel count.
std::vector<uint8_t> WavHeaderOnly() {
    std::vector<uint8_t> b = WavBytes(std::vector<uint8_t>(100, 1), 1, 44100, 16);
    b.resize(24);
    return b;
}

}  // namespace

class BadSoundFileTest : public ::testing::TestWithParam<BadFile> {};

// Each file is tried three ways. Naming a format skips the choice by content, so both decoders
// have to refuse the file themselves.
TEST_P(BadSoundFileTest, DoesNotOpen) {
    TempFolder dir;
    WriteBytes(dir / "bad.ogg", GetParam().make());
    EXPECT_FALSE(SampleSourcePtr(audiere::OpenSampleSource((dir / "bad.ogg").c_str())));
    EXPECT_FALSE(SampleSourcePtr(audiere::OpenSampleSource((dir / "bad.ogg").c_str(), audiere::FF_OGG)));
    EXPECT_FALSE(SampleSourcePtr(audiere::OpenSampleSource((dir / "bad.ogg").c_str(), audiere::FF_WAV)));
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, BadSoundFileTest,
                         ::testing::Values(BadFile{"Empty", Empty}, BadFile{"Text", Text},
                                           BadFile{"OggMagicThenGarbage", OggMagicThenGarbage},
                                           BadFile{"OggCutInsideHeaders", OggCutInsideHeaders},
                                           BadFile{"OggHeadersOnly", OggHeadersOnly},
                                           BadFile{"WavFloatSamples", WavFloatSamples},
                                           BadFile{"Wav24Bit", Wav24Bit}, BadFile{"WavNoChannels", WavNoChannels},
                                           BadFile{"WavEmptyData", WavEmptyData},
                                           BadFile{"WavHeaderOnly", WavHeaderOnly}),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(BadSoundFile, MissingFileDoesNotOpen) {
    TempFolder dir;
    EXPECT_FALSE(SampleSourcePtr(audiere::OpenSampleSource((dir / "none.ogg").c_str())));
    // A null name must give no source either, instead of a crash.
    EXPECT_FALSE(SampleSourcePtr(audiere::OpenSampleSource(nullptr)));
}
