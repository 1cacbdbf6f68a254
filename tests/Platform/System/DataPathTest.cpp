#include "Platform/System/DataPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("datapath-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data" / "lua");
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

TEST_F(DataPathTest, MissingComponentIsNotFound) {
    std::string out;
    EXPECT_FALSE(Platform::ResolveDataPath(root.string() + "/data/Scripts/X.lua", out));
    EXPECT_FALSE(Platform::ResolveDataPath(root.string() + "/data/lua/y.lua", out));
}

TEST_F(DataPathTest, ReadsWholeFileAndCreatesInResolvedFolder) {
    std::vector<char> bytes;
    ASSERT_TRUE(Platform::ReadDataFile(root.string() + "/DATA/LUA/X.LUA", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "return 1");
    FILE* f = Platform::OpenDataFile(root.string() + "\\Data\\LUA\\new.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(root / "data" / "lua" / "new.txt"));
}
