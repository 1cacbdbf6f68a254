// Every generated file in the repository is what its generator writes today, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Runs the image, font and particle generators into a scratch tree laid out like the repository
// and compares what they wrote with the committed files. The fixture gives each test its own root,
// and the tests pass that root or its data folder to a generator. They then hand paths relative to
// the root to one helper, which looks for the same path on both sides.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GeneratorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        root = fs::temp_directory_path() / ("generators-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The font generator opens its output files without creating folders, so these must be
        // there before it runs.
        fs::create_directories(root / "src" / "Framework");
        fs::create_directories(root / "data" / "Font");
        fs::create_directories(root / "data" / "Images");
    }
    void TearDown() override { fs::remove_all(root); }

    void ExpectSameAsCommitted(const std::string& relative) {
        const fs::path committed = fs::path(SKELLAN_SOURCE_DIR) / relative;
        // A file that cannot be opened reads as an empty string, so existence is checked first.
        // The assertion leaves only this helper; the calling test goes on to its next file.
        ASSERT_TRUE(fs::exists(root / relative)) << relative << " was not written";
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
        EXPECT_TRUE(ReadAll(root / relative) == ReadAll(committed)) << relative << " differs from the generator's output";
    }

    fs::path root;
    const std::string tools = std::string(SKELLAN_BINARY_DIR) + "/tools/";
};

TEST_F(GeneratorsTest, SampleImagesAreReproducible) {
    ASSERT_EQ(TestSupport::RunProgram({tools + "SampleImageGenerator", (root / "data").string()}), 0);
    // This loop sees just the files that were written, so one that is absent goes unnoticed here;
    // the names listed below cover that.
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
        if (entry.is_regular_file()) ExpectSameAsCommitted(fs::relative(entry.path(), root).string());
    ExpectSameAsCommitted("data/Images/cursor.png");
    for (const char* logo : {"vantorlogo", "distrlogo", "dalmorlogo"})
        ExpectSameAsCommitted(std::string("data/Images/") + logo + ".png");
    ExpectSameAsCommitted("Marker");
    ExpectSameAsCommitted("ButtonYes");
}

TEST_F(GeneratorsTest, FontsAreReproducible) {
    // Takes the root itself, because this generator adds both src/Framework and data/Font to it.
    ASSERT_EQ(TestSupport::RunProgram({tools + "FontGenerator", root.string()}), 0);
    ExpectSameAsCommitted("src/Framework/SystemFontData.cpp");
    // Every font the generator writes, and every font the game loads among them.
    for (const auto& entry : fs::directory_iterator(root / "data" / "Font"))
        ExpectSameAsCommitted(fs::relative(entry.path(), root).string());
    for (const char* font : {"main", "options", "SchoolbookBI31", "TimesNewRoman13", "Bookman18", "Bookman18Blue",
                             "Bookman24Orange", "Calisto_MT_31", "profile", "System"}) {
        ExpectSameAsCommitted(std::string("data/Font/") + font + ".fnt");
        ExpectSameAsCommitted(std::string("data/Font/") + font + ".png");
    }
}

TEST_F(GeneratorsTest, ParticleSystemsAreReproducible) {
    // SetUp makes no ParticleSystem folder, so these files exist only if the generator creates it.
    ASSERT_EQ(TestSupport::RunProgram({tools + "ParticleGenerator", (root / "data").string()}), 0);
    for (const char* file : {"data/ParticleSystem/Smoke.psi", "data/ParticleSystem/Tail.psi"})
        ExpectSameAsCommitted(file);
}

}  // namespace
