// The software mixer driven by hand, block by block, as SDL's audio thread drives it: the
// stream semantics the game relies on, conversion, resampling, volume, and bad sources.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Mixer/MixerDevice.h"
#include "Platform/Audio/audiere.h"

using namespace AudioFixtures;
using audiere::OutputStreamPtr;

namespace {

// Each test opens streams on a mixer that has no real output behind it, asks for a chosen number
// of frames and examines the interleaved stereo floats that come back. RampSource turns its frame
// numbers into samples, so pauses, loops, rewinds and resampling show up as plain numbers. A
// stream keeps its position between Mix calls, so the sizes and order of the blocks determine the
// values expected later in a test. The last tests use damaged music files, a second thread, and
// sources that call the stream or the device from inside read.
const int kRate = 44100;

// Frame i holds i on the left and -i on the right (mono: i), so every output sample tells
// which source frame it came from. Counts the frames read, to see when decoding happens.
class RampSource : public audiere::RefImplementation<audiere::SampleSource> {
public:
    // framesRead may be null. Otherwise the source keeps the pointer and adds to it on every read,
    // so declare the counter before the stream that uses it.
    RampSource(int frames, int channels, int rate, int* framesRead = nullptr)
        : m_frames(frames), m_channels(channels), m_rate(rate), m_read(framesRead) {}
    void getFormat(int& channels, int& rate, audiere::SampleFormat& format) override {
        channels = m_channels;
        rate = m_rate;
        format = audiere::SF_S16;
    }
    // A short count marks the end, and further reads give 0 until reset(). Samples wrap beyond
    // 32767, so longer ramps suit only tests that count frames.
    int read(int frameCount, void* buffer) override {
        int16_t* out = static_cast<int16_t*>(buffer);
        int n = 0;
        for (; n < frameCount && m_pos < m_frames; ++n, ++m_pos) {
            *out++ = static_cast<int16_t>(m_pos);
            if (m_channels == 2) *out++ = static_cast<int16_t>(-m_pos);
        }
        if (m_read) *m_read += n;
        return n;
    }
    void reset() override { m_pos = 0; }
    int getLength() override { return m_frames; }

private:
    int m_frames, m_channels, m_rate;
    int* m_read;
    int m_pos = 0;
};

class MixerTest : public ::testing::Test {
protected:
    // The source frame heard in output frame k of the last mix (left channel).
    float Frame(int k) const { return out[2 * static_cast<size_t>(k)] * 32768.0f; }
    // The right sample follows the left one; for a stereo ramp it is the negated frame number,
    // which would reveal swapped channels.
    float Right(int k) const { return out[2 * static_cast<size_t>(k) + 1] * 32768.0f; }
    void Mix(int frames) {
        // Filled with a value the mixer cannot produce, so the silence checks fail if part of the
        // block is left unwritten.
        out.assign(2 * static_cast<size_t>(frames), 99.0f);
        device->Mix(out.data(), frames);
    }
    OutputStreamPtr Ramp(int frames, int channels = 2, int rate = kRate, int* framesRead = nullptr) {
        return OutputStreamPtr(device->openStream(new RampSource(frames, channels, rate, framesRead)));
    }

    audiere::RefPtr<audiere::MixerDevice> device{new audiere::MixerDevice(kRate)};
    std::vector<float> out;
};

}  // namespace

TEST_F(MixerTest, PassesSamplesThroughAtTheDeviceRate) {
    OutputStreamPtr stream = Ramp(1000);
    stream->play();
    Mix(300);
    for (int k = 0; k < 300; ++k) {
        ASSERT_FLOAT_EQ(Frame(k), k) << k;
        ASSERT_FLOAT_EQ(Right(k), -k) << k;
    }
    // The first block used frames 0 to 299, so the next one must begin at 300 with nothing skipped
    // or repeated.
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(0), 300);
}

TEST_F(MixerTest, NothingPlayingIsSilence) {
    OutputStreamPtr stream = Ramp(1000);
    Mix(64);
    for (float s : out) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerTest, MonoAndEightBitSourcesReachBothChannels) {
    OutputStreamPtr mono = Ramp(100, 1);
    mono->play();
    Mix(50);
    EXPECT_FLOAT_EQ(Frame(40), 40);
    EXPECT_FLOAT_EQ(Right(40), 40);
    // The ramp still has 50 frames left, which would otherwise be added to the 8-bit samples
    // below.
    mono->stop();

    // Unsigned 8-bit samples are centred on 128: 192 gives (192 - 128) / 128 = 0.5, 64 gives -0.5
    // and 255 gives 127 / 128. Each of the four mono samples fills two output slots, so out[5] is
    // the right side of the third.
    const uint8_t bytes[] = {128, 192, 64, 255};
    OutputStreamPtr eight(device->openBuffer(bytes, 4, 1, kRate, audiere::SF_U8));
    ASSERT_TRUE(eight);
    eight->play();
    Mix(4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[5], -0.5f);
    EXPECT_FLOAT_EQ(out[6], 127 / 128.0f);
}

TEST_F(MixerTest, PlayOnAPlayingStreamDoesNothing) {
    OutputStreamPtr stream = Ramp(1000);
    stream->play();
    Mix(100);
    stream->play();
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(0), 100);
}

TEST_F(MixerTest, StopPausesWhereItIs) {
    OutputStreamPtr stream = Ramp(1000);
    stream->play();
    Mix(100);
    stream->stop();
    EXPECT_FALSE(stream->isPlaying());
    // A stopped stream must not advance: after these 50 frames it resumes at 100, not at 150.
    Mix(50);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    stream->play();
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(0), 100);
}

TEST_F(MixerTest, EndWithoutRepeatStopsAndRewinds) {
    OutputStreamPtr stream = Ramp(150);
    stream->play();
    Mix(100);
    // This block crosses the end: outputs 0 to 49 carry source frames 100 to 149, and the rest
    // must be filled with silence.
    Mix(100);
    EXPECT_FLOAT_EQ(Frame(49), 149);
    for (int k = 50; k < 100; ++k) ASSERT_EQ(Frame(k), 0.0f) << k;
    EXPECT_FALSE(stream->isPlaying());
    Mix(10);
    EXPECT_EQ(Frame(0), 0.0f);

    // The end has already rewound the source, so play() alone starts it from frame 0.
    stream->play();
    EXPECT_TRUE(stream->isPlaying());
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(5), 5);
}

TEST_F(MixerTest, RepeatWrapsWithoutAGap) {
    OutputStreamPtr stream = Ramp(150);
    stream->setRepeat(true);
    EXPECT_TRUE(stream->getRepeat());
    stream->play();
    // 400 frames make two full passes of 150 and 100 frames of a third, with each wrap falling
    // inside the block.
    Mix(400);
    for (int k = 0; k < 400; ++k) ASSERT_FLOAT_EQ(Frame(k), k % 150) << k;
    EXPECT_TRUE(stream->isPlaying());

    // Repeat switched off mid-way: the stream ends at the next end.
    stream->setRepeat(false);
    // The stream stands at frame 100 of its pass, so 50 frames remain and output 49 is the last
    // one heard.
    Mix(200);
    EXPECT_FLOAT_EQ(Frame(49), 149);
    EXPECT_EQ(Frame(50), 0.0f);
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(MixerTest, ResetRewindsPlayingAndStoppedStreams) {
    OutputStreamPtr stream = Ramp(1000);
    stream->play();
    Mix(100);
    stream->reset();
    EXPECT_TRUE(stream->isPlaying());
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(3), 3);

    stream->stop();
    // Rewinding a stopped stream must hold until the next play(), which would otherwise resume at
    // frame 10.
    stream->reset();
    stream->play();
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(0), 0);
    EXPECT_FLOAT_EQ(Frame(9), 9);
}

TEST_F(MixerTest, VolumeScalesTheOutputAndReadsBackAsSet) {
    OutputStreamPtr stream = Ramp(10000);
    stream->setVolume(0.3f);
    EXPECT_EQ(stream->getVolume(), 0.3f);
    stream->play();
    Mix(100);
    EXPECT_FLOAT_EQ(Frame(50), 50 * 0.3f);

    // A change glides across one block, then holds.
    stream->setVolume(0.6f);
    // This block holds source frames 100 to 199. At output 10 the gain lies between the old and
    // the new volume, and it reaches 0.6 by the last frame.
    Mix(100);
    EXPECT_GT(Frame(10), 110 * 0.3f);
    EXPECT_LT(Frame(10), 110 * 0.6f);
    EXPECT_FLOAT_EQ(Frame(99), 199 * 0.6f);
    Mix(100);
    EXPECT_FLOAT_EQ(Frame(0), 200 * 0.6f);

    // Volumes are limited to the range 0 to 1, while a tiny one such as 0.001 comes back exactly
    // and is not rounded to zero.
    for (auto [set, got] : {std::pair<float, float>{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.001f, 0.001f}}) {
        stream->setVolume(set);
        EXPECT_EQ(stream->getVolume(), got) << set;
    }
}

TEST_F(MixerTest, StreamsAddUpAndTheSumIsClamped) {
    // 16384 / 32768 is 0.5 and 8192 / 32768 is 0.25. First come 0.5 + 0.25 = 0.75 on the left and
    // 0.5 - 0.25 = 0.25 on the right; with the second half-scale stream the left sum of 1.25 is
    // cut to 1.0 and the right becomes 0.75.
    const int16_t half[] = {16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384};
    const int16_t quarter[] = {8192, -8192, 8192, -8192, 8192, -8192, 8192, -8192};
    OutputStreamPtr a(device->openBuffer(half, 4, 2, kRate, audiere::SF_S16));
    OutputStreamPtr b(device->openBuffer(half, 4, 2, kRate, audiere::SF_S16));
    OutputStreamPtr c(device->openBuffer(quarter, 4, 2, kRate, audiere::SF_S16));
    a->play();
    c->play();
    Mix(2);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    b->play();
    Mix(2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 0.75f);
}

class MixerRateTest : public MixerTest, public ::testing::WithParamInterface<int> {};

TEST_P(MixerRateTest, ResamplesLinearlyToTheDeviceRate) {
    const int rate = GetParam();
    const int frames = 1000;
    OutputStreamPtr stream = Ramp(frames, 2, rate);
    stream->play();
    Mix(5000);
    // Source frames advanced per output frame. At 22050 the step is 0.5 and 1000 frames last 2000
    // outputs; at 48000 they last 918.75, rounded up to 919. The slowest rate needs 4000, so 5000
    // outputs always include the end.
    const double step = static_cast<double>(rate) / kRate;
    const int expected = static_cast<int>(std::ceil(frames / step));
    int heard = 0;
    for (int k = 0; k < 5000; ++k) {
        // The ramp is zero only at its first frame, so a later zero means that the stream has
        // ended.
        if (k > 0 && Frame(k) == 0.0f) break;
        heard = k + 1;
        // A ramp stays a ramp under linear interpolation (the last frame is held).
        ASSERT_NEAR(Frame(k), std::min(k * step, frames - 1.0), 0.01) << k;
    }
    EXPECT_NEAR(heard, expected, 2);
    EXPECT_FALSE(stream->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerRateTest, ::testing::Values(22050, 48000, 11025));

TEST_F(MixerTest, StreamedSoundsDecodeAsTheyPlayAndOthersAtOpen) {
    int streamedRead = 0;
    OutputStreamPtr streamed(audiere::OpenSound(audiere::AudioDevicePtr(device.get()),
                                                audiere::SampleSourcePtr(new RampSource(kRate * 10, 2, kRate, &streamedRead)),
                                                true));
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamedRead, 0);
    streamed->play();
    Mix(1024);
    EXPECT_GT(streamedRead, 0);
    // Reading ahead is allowed, but by no more than twice the 1024 frames mixed, out of a source
    // of 441000.
    EXPECT_LE(streamedRead, 2048);

    int bufferedRead = 0;
    OutputStreamPtr buffered(audiere::OpenSound(audiere::AudioDevicePtr(device.get()),
                                                audiere::SampleSourcePtr(new RampSource(kRate, 2, kRate, &bufferedRead)),
                                                false));
    ASSERT_TRUE(buffered);
    // Without streaming, the whole source is read during OpenSound, before any play() or Mix().
    EXPECT_EQ(bufferedRead, kRate);
}

// A refusal shows as a null stream, so callers have to test the result before using it.
TEST_F(MixerTest, SourcesItCannotPlayAreRefused) {
    EXPECT_FALSE(OutputStreamPtr(device->openStream(new RampSource(100, 6, kRate))));
    EXPECT_FALSE(OutputStreamPtr(device->openStream(new RampSource(100, 2, 0))));
    EXPECT_FALSE(OutputStreamPtr(device->openStream(nullptr)));
    const int16_t one[] = {1, 2};
    EXPECT_FALSE(OutputStreamPtr(device->openBuffer(one, 0, 2, kRate, audiere::SF_S16)));
    // An empty source opened not streamed is no sound at all.
    EXPECT_FALSE(OutputStreamPtr(audiere::OpenSound(audiere::AudioDevicePtr(device.get()),
                                                    audiere::SampleSourcePtr(new RampSource(0, 2, kRate)), false)));
}

TEST_F(MixerTest, AnEmptyRepeatingSourceEndsInsteadOfSpinning) {
    OutputStreamPtr stream = Ramp(0);
    ASSERT_TRUE(stream);
    stream->setRepeat(true);
    stream->play();
    // Rewinding an empty source yields no frames again, so a mixer that kept looping until the
    // block was full would never return from this call.
    Mix(256);
    EXPECT_FALSE(stream->isPlaying());
    for (float s : out) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerTest, ReleasingAPlayingStreamSilencesIt) {
    OutputStreamPtr stream = Ramp(1000);
    stream->play();
    Mix(10);
    // This drops the test's only reference without a stop() first; the device must not keep the
    // stream sounding on its own.
    stream = nullptr;
    Mix(10);
    for (float s : out) ASSERT_EQ(s, 0.0f);
}

namespace {

// Loudness over both channels together, used to tell sound from silence; an empty block counts as
// 0 and avoids a division by zero.
double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

}  // namespace

// A streamed music that breaks off in the middle plays up to the break, then loops or ends.
TEST_F(MixerTest, MusicCutOrDamagedMidStreamPlaysToTheBreak) {
    TempFolder dir;
    size_t headerBytes = 0;
    std::vector<uint8_t> bytes = OggBytes(Sine(kRate, 2, kRate, 440, 0.5), 2, kRate, &headerBytes);
    // Keeps the headers whole, so that the file still opens, and two fifths of the audio data
    // after them.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + headerBytes + (bytes.size() - headerBytes) * 2 / 5);
    WriteBytes(dir / "cut.ogg", cut);
    std::vector<uint8_t> damaged = bytes;
    // Overwrites from the middle of the audio data up to the last 200 bytes, leaving the headers
    // and the first half intact.
    for (size_t i = headerBytes + (damaged.size() - headerBytes) / 2; i < damaged.size() - 200; ++i)
        damaged[i] = static_cast<uint8_t>(i * 31);
    WriteBytes(dir / "damaged.ogg", damaged);

    for (const char* file : {"cut.ogg", "damaged.ogg"}) {
        SCOPED_TRACE(file);
        const audiere::AudioDevicePtr dev(device.get());
        OutputStreamPtr music(audiere::OpenSound(dev, (dir / file).c_str(), true));
        ASSERT_TRUE(music);
        music->setRepeat(true);
        music->play();
        // 130 blocks of 1024 are 133120 frames, while the undamaged sound has 44100, so the stream
        // meets the break and loops several times.
        for (int block = 0; block < 130; ++block) {  // three seconds
            Mix(1024);
            ASSERT_TRUE(music->isPlaying()) << block;
        }
        EXPECT_GT(Rms(out), 0.1);

        music->setRepeat(false);
        // 50 blocks are 51200 frames, more than one full pass, so the end must come within them;
        // the limit keeps a stream that never ends from hanging the test.
        for (int block = 0; block < 50 && music->isPlaying(); ++block) Mix(1024);
        EXPECT_FALSE(music->isPlaying());
        // The end must have rewound the file, or this block would stay at the break and be silent.
        music->play();
        Mix(1024);
        EXPECT_GT(Rms(out), 0.1);
    }
}

// The game thread opens, drives and drops streams while the audio thread mixes.
TEST_F(MixerTest, StreamsComeAndGoWhileAnotherThreadMixes) {
    TempFolder dir;
    WriteOgg(dir / "m.ogg", Sine(kRate / 4, 2, kRate, 440, 0.5), 2, kRate);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> buffer(2 * 512);
        while (!done) {
            device->Mix(buffer.data(), 512);
            ++blocks;
        }
    });
    const audiere::AudioDevicePtr dev(device.get());
    for (int i = 0; i < 300; ++i) {
        // The index varies the mix of work: mono and stereo alternate, and every third sound needs
        // resampling. Both streams are released at the end of each pass, possibly while the other
        // thread is mixing them.
        OutputStreamPtr sound = Ramp(300 + i, 1 + i % 2, i % 3 ? kRate : 22050);
        OutputStreamPtr music(audiere::OpenSound(dev, (dir / "m.ogg").c_str(), i % 2 == 0));
        ASSERT_TRUE(sound);
        ASSERT_TRUE(music);
        sound->play();
        music->setRepeat(i % 4 == 0);
        music->play();
        sound->setVolume(0.5f);
        if (i % 5 == 0) music->reset();
        if (i % 7 == 0) sound->stop();
        std::this_thread::yield();
    }
    // The flag must be set before join(), since the thread loops until it sees it; join() then
    // ensures that no Mix is running when the fixture releases the device.
    done = true;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
}

namespace {

// Runs a hook when the mixer first finds its end: there the game thread acts while the audio
// thread renders (the mixer holds no lock the game's calls need).
class EndHookSource : public RampSource {
public:
    EndHookSource(int frames, std::function<void()> atEnd) : RampSource(frames, 2, kRate), m_atEnd(std::move(atEnd)) {}
    int read(int frameCount, void* buffer) override {
        const int n = RampSource::read(frameCount, buffer);
        if (n == 0 && m_atEnd) {
            std::function<void()> hook;
            // Emptying the member before the call makes the hook run once only, even though the
            // source can reach its end again after a rewind.
            hook.swap(m_atEnd);
            hook();
        }
        return n;
    }

private:
    std::function<void()> m_atEnd;
};

}  // namespace

TEST_F(MixerTest, AStopAndPlayWhileTheEndIsRenderedIsNotLost) {
    // The hook is built before its stream exists, so it captures this variable by reference; it
    // must be set before Mix can reach the end.
    audiere::OutputStream* raw = nullptr;
    OutputStreamPtr stream(device->openStream(new EndHookSource(50, [&] {
        raw->stop();
        raw->play();
    })));
    raw = stream.get();
    stream->play();
    // The source has 50 frames, so the end is found inside this block and the hook runs while Mix
    // is still at work. Its stop() and play() count as a new start, which the mixer must not
    // overwrite when it records the end.
    Mix(100);
    EXPECT_TRUE(stream->isPlaying());
    // It plays again from the start.
    Mix(10);
    EXPECT_FLOAT_EQ(Frame(3), 3);

    // A lone play() on the stream that is ending does nothing, so the end stands.
    OutputStreamPtr other(device->openStream(new EndHookSource(50, [&] { raw->play(); })));
    raw = other.get();
    // The first stream is still playing; releasing it leaves only the second one in the next
    // block.
    stream = nullptr;
    other->play();
    Mix(100);
    EXPECT_FALSE(other->isPlaying());
}

// A source that mixes the device again from inside its own read, as a second caller of Mix would.
class ReentrantSource : public RampSource {
public:
    ReentrantSource() : RampSource(1000, 2, kRate) {}
    int read(int frameCount, void* buffer) override {
        // Stays null until the test sets it, so earlier reads act as a plain ramp. The 64 floats
        // hold the 32 stereo frames of the inner Mix.
        if (device) {
            std::vector<float> inner(64);
            device->Mix(inner.data(), 32);
        }
        return RampSource::read(frameCount, buffer);
    }
    audiere::MixerDevice* device = nullptr;
};

// Mix holds the render lock of every stream it mixes: a second Mix meanwhile would wait on itself
// for ever. Debug builds stop at once and say why.
TEST_F(MixerTest, ASecondCallerOfMixIsStoppedInDebugBuilds) {
#ifdef NDEBUG
    // Skipping returns from the test, so the nested Mix below, which would hang without the debug
    // check, is never run.
    GTEST_SKIP() << "checked in debug builds only";
#endif
    // In this style the child process starts the test program afresh instead of continuing from a
    // bare fork, which is more reliable when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* source = new ReentrantSource;
            OutputStreamPtr stream(device->openStream(source));
            source->device = device.get();
            stream->play();
            Mix(64);
        },
        "single caller");
}
