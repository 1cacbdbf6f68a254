/*
 * Tests a text file held as a list of lines: how its bytes are split, how its name is looked up,
 * and what is written back. The fixture makes a folder for each test and reads and writes raw
 * bytes, so that line ends are compared exactly as they are on disk.
 */
#include "Framework/StringListFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

class StringListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("stringlist-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Scenes");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the carriage returns and line feeds as the test gives them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(StringListFileTest, ReadsLinesWithoutTheirEnds) {
    // A line feed ends a line and does not start another, so "a\nb\n" has two lines and "\n" has
    // one empty line. A last line without a line feed counts too, and an empty file has none. A
    // carriage return is dropped before a line feed but kept inside a line.
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nlast", {"a", "", "last"}},
        {"one", {"one"}},
        {"", {}},
        {"\n", {""}},
        {"keep\rinside\n", {"keep\rinside"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CStringListFile file(Write("Scenes/level.lua", c.bytes));
        EXPECT_EQ(file.GetLines(), c.lines);
        EXPECT_EQ(file.GetCount(), static_cast<int>(c.lines.size()));
    }
}

TEST_F(StringListFileTest, FindsTheFileWithoutRegardToCaseAndSlashes) {
    Write("Scenes/Level1.lua", "x\n");
    // The folder and file name differ in case from those on disk, and a backslash stands between
    // them.
    CStringListFile file((dir / "scenes").string() + "\\LEVEL1.LUA");
    EXPECT_EQ(file.GetCount(), 1);
}

TEST_F(StringListFileTest, MissingFileHasNoLines) {
    CStringListFile file((dir / "nothing.txt").string());
    EXPECT_EQ(file.GetCount(), 0);
    EXPECT_EQ(CStringListFile().GetCount(), 0);
}

TEST_F(StringListFileTest, GetLineOutsideTheListIsEmpty) {
    CStringListFile file(Write("a.txt", "first\nsecond\n"));
    EXPECT_EQ(file.GetLine(0), "first");
    EXPECT_EQ(file.GetLine(1), "second");
    // Two lines have the indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(file.GetLine(2), "");
    EXPECT_EQ(file.GetLine(-1), "");
    EXPECT_EQ(CStringListFile().GetLine(0), "");
}

TEST_F(StringListFileTest, SaveWritesLinesWithoutATrailingLineFeed) {
    CStringListFile file(Write("a.txt", "one\r\ntwo\r\n"));
    // GetLines gives access to the file's own list, so a line added here is part of the next Save.
    file.GetLines().push_back("three");
    ASSERT_TRUE(file.Save((dir / "b.txt").string()));
    EXPECT_EQ(Read("b.txt"), "one\ntwo\nthree");

    // Without a name it goes back to the file it came from.
    file.GetLines().erase(file.GetLines().begin());
    // Goes to a.txt: saving under the name b.txt before did not change where the list belongs.
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(Read("a.txt"), "two\nthree");

    // A list without lines still creates its file, with a size of 0.
    ASSERT_TRUE(CStringListFile().Save((dir / "empty.txt").string()));
    EXPECT_TRUE(fs::exists(dir / "empty.txt"));
    EXPECT_EQ(fs::file_size(dir / "empty.txt"), 0u);
    // A list that was never read from a file has no name to fall back on, so Save reports failure.
    EXPECT_FALSE(CStringListFile().Save());
    EXPECT_FALSE(file.Save((dir / "no" / "such" / "folder.txt").string()));
}
