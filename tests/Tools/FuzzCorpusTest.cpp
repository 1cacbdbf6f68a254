// The seed-corpus generator rewrites the seeds it makes and leaves the ones committed by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzCorpusTest, HandMadeSeedsSurviveAndGeneratedOnesAreRewritten) {
    if (TestSupport::RunProgram({"python3", "-c", "pass"}) != 0) GTEST_SKIP() << "python3 is not installed";
    const fs::path root = fs::temp_directory_path() / ("fuzzcorpus-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "tools");
    fs::copy_file(fs::path(SKELLAN_SOURCE_DIR) / "tools" / "make_fuzz_corpus.py", root / "tools" / "make_fuzz_corpus.py");
    fs::create_directory_symlink(fs::path(SKELLAN_SOURCE_DIR) / "data", root / "data");
    const fs::path corpus = root / "fuzz" / "corpus" / "load_screen_xml";
    fs::create_directories(corpus);
    std::ofstream(corpus / "hand_made.xml") << "<L><ResourceToCache>by hand</ResourceToCache></L>";
    std::ofstream(corpus / "nested_and_empty.xml") << "an outdated generated seed";

    EXPECT_EQ(TestSupport::RunProgram({"python3", (root / "tools" / "make_fuzz_corpus.py").string()}), 0);

    EXPECT_EQ(ReadAll(corpus / "hand_made.xml"), "<L><ResourceToCache>by hand</ResourceToCache></L>");
    EXPECT_NE(ReadAll(corpus / "nested_and_empty.xml"), "an outdated generated seed");
    EXPECT_EQ(ReadAll(corpus / "LoadScreen.xml"), ReadAll(root / "data" / "Screens" / "LoadScreen.xml"));
    fs::remove_all(root);
}

}  // namespace
