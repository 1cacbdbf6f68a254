// The sample sounds are what their script writes today, byte for byte, and the game's own
// decoder reads them.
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
    fs::remove_all(root);
    ASSERT_EQ(TestSupport::RunProgram({"bash", std::string(SKELLAN_SOURCE_DIR) + "/tools/make_sounds.sh",
                                       (root / "data").string()}),
              0);
    std::vector<const char*> files(std::begin(kSounds), std::end(kSounds));
    files.insert(files.end(), std::begin(kMusic), std::end(kMusic));
    for (const char* sound : files) {
        SCOPED_TRACE(sound);
        const std::string written = ReadAll(root / "data" / sound);
        ASSERT_FALSE(written.empty()) << "not written";
        EXPECT_TRUE(written == ReadAll(fs::path(SKELLAN_SOURCE_DIR) / "data" / sound))
            << "differs from the script's output";
    }
    // Nothing the script writes is left out of the lists above.
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        if (!entry.is_regular_file()) continue;
        EXPECT_NE(std::find(files.begin(), files.end(), fs::relative(entry.path(), root / "data").string()), files.end())
            << entry.path();
    }
    fs::remove_all(root);
}

TEST(SoundGeneratorTest, SampleSoundsDecodeAsShortMonoSounds) {
    for (const char* sound : kSounds) {
        SCOPED_TRACE(sound);
        const std::string path = (fs::path(SKELLAN_SOURCE_DIR) / "data" / sound).string();
        audiere::SampleSourcePtr source = audiere::OpenSampleSource(path.c_str(), audiere::FF_AUTODETECT);
        ASSERT_TRUE(source);
        int channels = 0, rate = 0;
        audiere::SampleFormat format = audiere::SF_U8;
        source->getFormat(channels, rate, format);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, 22050);
        const int length = source->getLength();
        EXPECT_GT(length, 0);
        EXPECT_LT(length, rate);  // under a second
    }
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
        const int length = source->getLength();
        EXPECT_GE(length, 2 * rate);
        EXPECT_LE(length, 8 * rate);
    }
}

}  // namespace
