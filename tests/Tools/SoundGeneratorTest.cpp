// The sample sounds are what their script writes today, byte for byte, and the game's own
// decoder reads them: the common ones, the music, and every other sound the game loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Audio/audiere.h"
#include "Support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Rebuilds the sample sounds with the shell script in a scratch folder and compares them with the
// committed data in both directions, then opens the committed files through audiere to check
// channels, rate and length. The two name lists, relative to the data folder, serve both halves:
// they name files the script must write and files that must decode. The decoding tests read the
// source tree only, so they run even where sox is missing and the first test is skipped.
const char* const kSounds[] = {"Sound/Common/ObjectFound.ogg",     "Sound/Common/MenuButtonClick.ogg",
                               "Sound/Common/WrongClick.ogg",      "Sound/Common/Penalty.ogg",
                               "Sound/Common/ToolSet.ogg",         "Sound/Common/Hint.ogg",
                               "Sound/Common/BubbleExplosion.ogg", "Sound/Common/ToolApply.ogg"};
// The level music "music1" to "music3", the intro's and the menu's.
const char* const kMusic[] = {"Music/music_1.ogg", "Music/music_2.ogg", "Music/music_3.ogg", "Music/intro.ogg",
                              "Music/menu.ogg"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SoundGeneratorTest, SampleSoundsAreReproducible) {
    if (TestSupport::RunProgram({"sox", "--version"}) != 0) GTEST_SKIP() << "sox is not installed";
    const fs::path root = fs::temp_directory_path() / ("sounds-" + std::to_string(::getpid()));
    // The folder is not created again: the script has to make its own target.
    fs::remove_all(root);
    ASSERT_EQ(TestSupport::RunProgram({"bash", std::string(SKELLAN_SOURCE_DIR) + "/tools/make_sounds.sh",
                                       (root / "data").string()}),
              0);
    const fs::path data = fs::path(SKELLAN_SOURCE_DIR) / "data";
    // Holds paths relative to the data folder, such as Sound/Common/Hint.ogg, so they compare
    // directly with the name lists and with the committed tree.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
        if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), root / "data").string());
    for (const char* sound : kSounds) EXPECT_NE(std::find(written.begin(), written.end(), sound), written.end()) << sound;
    for (const char* music : kMusic) EXPECT_NE(std::find(written.begin(), written.end(), music), written.end()) << music;
    // First direction: a written file with no committed counterpart fails too, since the missing
    // one reads as empty.
    for (const std::string& file : written) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(ReadAll(root / "data" / file) == ReadAll(data / file)) << "differs from the script's output";
    }
    // Every sound and music file of the sample data comes from the script.
    for (const char* folder : {"Sound", "Music"})
        for (const auto& entry : fs::recursive_directory_iterator(data / folder))
            if (entry.is_regular_file()) {
                // Second direction: a committed file that the script no longer writes is caught
                // here, which the loop over the written files cannot see.
                EXPECT_NE(std::find(written.begin(), written.end(), fs::relative(entry.path(), data).string()), written.end())
                    << entry.path();
            }
    // The 92 sounds are the 8 in Sound/Common and the 84 others counted in a later test; the 5 are
    // the music files. Adding a sound means changing the totals as well.
    EXPECT_EQ(written.size(), 92u + 5u);
    fs::remove_all(root);
}

TEST(SoundGeneratorTest, SampleSoundsDecodeAsShortMonoSounds) {
    for (const char* sound : kSounds) {
        SCOPED_TRACE(sound);
        const std::string path = (fs::path(SKELLAN_SOURCE_DIR) / "data" / sound).string();
        audiere::SampleSourcePtr source = audiere::OpenSampleSource(path.c_str(), audiere::FF_AUTODETECT);
        // Leaves the test when the file cannot be opened, because the source is dereferenced right
        // after.
        ASSERT_TRUE(source);
        int channels = 0, rate = 0;
        // getFormat fills in all three values; the sample format is required by the call but not
        // checked.
        audiere::SampleFormat format = audiere::SF_U8;
        source->getFormat(channels, rate, format);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, 22050);
        // Length is counted in sample frames, so comparing it with the rate compares with one
        // second: at 22050, at most 22049 frames pass.
        const int length = source->getLength();
        EXPECT_GT(length, 0);
        EXPECT_LT(length, rate);  // under a second
    }
}

// The others: short mono effects at a low rate, to keep the repository small.
TEST(SoundGeneratorTest, TheOtherSoundsDecodeAsShortLowRateMonoSounds) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SKELLAN_SOURCE_DIR) / "data" / "Sound")) {
        // Looks at the name of the folder directly above the file, so Sound/Common/Hint.ogg is
        // left to the test before this one.
        if (!entry.is_regular_file() || entry.path().parent_path().filename() == "Common") continue;
        SCOPED_TRACE(entry.path().string());
        ++count;
        audiere::SampleSourcePtr source = audiere::OpenSampleSource(entry.path().c_str(), audiere::FF_AUTODETECT);
        ASSERT_TRUE(source);
        int channels = 0, rate = 0;
        audiere::SampleFormat format = audiere::SF_U8;
        source->getFormat(channels, rate, format);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, 11025);
        EXPECT_GT(source->getLength(), 0);
        EXPECT_LT(source->getLength(), rate);
        // A limit on the encoded file in bytes, apart from the playing time checked above.
        EXPECT_LT(fs::file_size(entry.path()), 8000u);
    }
    // Also keeps the test from passing when the loop finds no files. It changes together with the
    // total in the reproducibility test.
    EXPECT_EQ(count, 84);
}

// A few seconds each, which the streaming music track repeats without end.
TEST(SoundGeneratorTest, LevelMusicDecodesAsShortStereoLoops) {
    for (const char* music : kMusic) {
        SCOPED_TRACE(music);
        const std::string path = (fs::path(SKELLAN_SOURCE_DIR) / "data" / music).string();
        audiere::SampleSourcePtr source = audiere::OpenSampleSource(path.c_str(), audiere::FF_AUTODETECT);
        ASSERT_TRUE(source);
        int channels = 0, rate = 0;
        audiere::SampleFormat format = audiere::SF_U8;
        source->getFormat(channels, rate, format);
        EXPECT_EQ(channels, 2);
        // The rate is left open for music, so the bounds scale with it: two to eight seconds,
        // which at 22050 would be 44100 to 176400 frames.
        const int length = source->getLength();
        EXPECT_GE(length, 2 * rate);
        EXPECT_LE(length, 8 * rate);
    }
}

}  // namespace
