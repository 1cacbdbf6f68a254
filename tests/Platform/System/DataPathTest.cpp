/*
 * Resolves paths written with backslashes or in the wrong case to the names that exist on a
 * case-sensitive disk. Each test gets its own small tree with data/lua/x.lua, asks for it under
 * other spellings and compares the result with the spelling on disk. Reading and opening files are
 * tested through the same kind of paths, and a table covers links, dot components and files used
 * as folders.
 */
#include "Platform/System/DataPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("datapath-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data" / "lua");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(root / "data" / "lua" / "x.lua") << "return 1";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(DataPathTest, BackSlashesAndCaseFindTheFile) {
    std::string out;
    ASSERT_TRUE(Platform::ResolveDataPath(root.string() + "\\data\\Lua\\X.lua", out));
    EXPECT_EQ(out, (root / "data" / "lua" / "x.lua").string());
}

// The first path fails at a folder in the middle, the second at the last name.
TEST_F(DataPathTest, MissingComponentIsNotFound) {
    std::string out;
    EXPECT_FALSE(Platform::ResolveDataPath(root.string() + "/data/Scripts/X.lua", out));
    EXPECT_FALSE(Platform::ResolveDataPath(root.string() + "/data/lua/y.lua", out));
}

TEST_F(DataPathTest, ReadsWholeFileAndCreatesInResolvedFolder) {
    std::vector<char> bytes;
    ASSERT_TRUE(Platform::ReadDataFile(root.string() + "/DATA/LUA/X.LUA", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "return 1");
    // The file does not exist yet, so just the folders can be matched: "Data\LUA" leads to
    // data/lua and new.txt is created there under the name given.
    FILE* f = Platform::OpenDataFile(root.string() + "\\Data\\LUA\\new.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(root / "data" / "lua" / "new.txt"));
}

// Each component is checked as it is matched: one that another follows must be a folder.
TEST_F(DataPathTest, OnlyFoldersLeadFurther) {
    fs::create_symlink("loop", root / "data" / "loop");     // resolves to itself
    fs::create_symlink("nowhere", root / "data" / "gone");  // names nothing
    // This pair of names needs a case-sensitive file system. "/data/SUB/F.TXT" matches both, and
    // the folder has to win because another component follows.
    std::ofstream(root / "data" / "Sub") << "a file";       // beside the folder "sub" of the same name
    fs::create_directories(root / "data" / "sub");
    std::ofstream(root / "data" / "sub" / "f.txt") << "f";

    const std::string r = root.string();
    // Dot components stay in the result and are not folded away: "/DATA/Lua/../LUA/x.lua" gives
    // "/data/lua/../lua/x.lua". Folding by text alone would also turn "/data/lua/x.lua/.." into an
    // existing folder, although x.lua is a file and must fail.
    struct Case {
        const char* path;
        const char* found;  // null: not found
    } cases[] = {
        {"/data/lua/x.lua/..", nullptr},
        {"/DATA/LUA/X.LUA/..", nullptr},
        {"/data/lua/x.lua/.", nullptr},
        {"/data/lua/X.lua/y", nullptr},
        {"/data/loop/..", nullptr},
        {"/data/LOOP/..", nullptr},
        {"/data/loop", nullptr},
        {"/data/gone", nullptr},
        {"/data/gone/..", nullptr},
        {"/DATA/Lua/../LUA/x.lua", "/data/lua/../lua/x.lua"},
        {"/Data/./lua/X.lua", "/data/./lua/x.lua"},
        {"/data/SUB/F.TXT", "/data/sub/f.txt"},
        {"/data/lua/..", "/data/lua/.."},
    };
    for (const Case& c : cases) {
        std::string out;
        const bool found = Platform::ResolveDataPath(r + c.path, out);
        EXPECT_EQ(found, c.found != nullptr) << c.path;
        std::vector<char> bytes;
        if (!c.found) {
            EXPECT_FALSE(Platform::ReadDataFile(r + c.path, bytes)) << c.path;
        } else if (found) {
            EXPECT_EQ(out, r + c.found) << c.path;
        }
    }
}
