// The seed-corpus generator rewrites the seeds it makes and leaves the ones committed by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Support/LogRows.h"
#include "Support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::ReadWholeFile;

// Runs a copy of the corpus script in a scratch tree under the temp directory, then compares three
// seeds: one the script does not make, one it must replace, and one that must equal a screen file
// from the game data.
TEST(FuzzCorpusTest, HandMadeSeedsSurviveAndGeneratedOnesAreRewritten) {
    if (TestSupport::RunProgram({"python3", "-c", "pass"}) != 0) GTEST_SKIP() << "python3 is not installed";
    const fs::path root = fs::temp_directory_path() / ("fuzzcorpus-" + std::to_string(::getpid()));
    // A directory left by an earlier process with the same id would otherwise bring in old seeds.
    fs::remove_all(root);
    fs::create_directories(root / "tools");
    // The script gets no path argument; the checks below expect its output beside the copied tools
    // folder.
    fs::copy_file(fs::path(SKELLAN_SOURCE_DIR) / "tools" / "make_fuzz_corpus.py", root / "tools" / "make_fuzz_corpus.py");
    // Removing the tree at the end deletes this link, not the data it points to.
    fs::create_directory_symlink(fs::path(SKELLAN_SOURCE_DIR) / "data", root / "data");
    const fs::path corpus = root / "fuzz" / "corpus" / "load_screen_xml";
    fs::create_directories(corpus);
    std::ofstream(corpus / "hand_made.xml") << "<L><ResourceToCache>by hand</ResourceToCache></L>";
    std::ofstream(corpus / "nested_and_empty.xml") << "an outdated generated seed";

    EXPECT_EQ(TestSupport::RunProgram({"python3", (root / "tools" / "make_fuzz_corpus.py").string()}), 0);

    EXPECT_EQ(ReadWholeFile(corpus / "hand_made.xml"), "<L><ResourceToCache>by hand</ResourceToCache></L>");
    EXPECT_NE(ReadWholeFile(corpus / "nested_and_empty.xml"), "an outdated generated seed");
    EXPECT_EQ(ReadWholeFile(corpus / "LoadScreen.xml"), ReadWholeFile(root / "data" / "Screens" / "LoadScreen.xml"));
    fs::remove_all(root);
}

}  // namespace
