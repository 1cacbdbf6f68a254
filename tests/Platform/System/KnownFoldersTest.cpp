/*
 * Maps folder ids to XDG directories and creates them where needed. The fixture points HOME into a
 * temporary tree and starts without XDG values, so a test sees the defaults until it sets a
 * variable itself. Failures are provoked with an unknown id and with plain files standing where
 * folders should be. The helper that creates nested folders is also tested directly.
 */
#include "Platform/System/KnownFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Support/ScopedEnv.h"

namespace fs = std::filesystem;

class KnownFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("knownfolders-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // This folder is not created here, so a default path below it exists on disk only if the
        // lookup makes all its levels.
        env.Set("HOME", (root / "home").c_str());
        env.Set("XDG_DATA_HOME", nullptr);
        env.Set("XDG_STATE_HOME", nullptr);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    ScopedEnv env;
};

TEST_F(KnownFoldersTest, AppDataIsXdgDataHomeAndIsCreated) {
    std::string data = (root / "xdg" / "data").string();
    // The slash is added on purpose, to show that the returned path comes without it.
    env.Set("XDG_DATA_HOME", (data + "/").c_str());
    std::string path;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::FolderAppData, path));
    EXPECT_EQ(path, data);  // no trailing slash
    EXPECT_TRUE(fs::is_directory(data));
    struct stat st;
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. What remains must give access
    // to the owner and nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(KnownFoldersTest, DefaultsLiveUnderHome) {
    struct Case {
        int id;
        const char* sub;
    } cases[] = {{Platform::FolderAppData, "home/.local/share"},
                 {Platform::FolderLocalAppData, "home/.local/state"}};
    for (const Case& c : cases) {
        std::string path;
        ASSERT_TRUE(Platform::GetKnownFolder(c.id, path)) << c.id;
        EXPECT_EQ(path, (root / c.sub).string());
        EXPECT_TRUE(fs::is_directory(path));
    }
}

// The XDG base directory rules call for absolute paths. A relative value would depend on the
// working directory, so the lookup falls back to the defaults under HOME.
TEST_F(KnownFoldersTest, RelativeXdgValuesAreIgnored) {
    env.Set("XDG_DATA_HOME", "relative/data");
    env.Set("XDG_STATE_HOME", "relative/state");
    std::string data, state;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::FolderAppData, data));
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::FolderLocalAppData, state));
    EXPECT_EQ(data, (root / "home/.local/share").string());
    EXPECT_EQ(state, (root / "home/.local/state").string());
}

TEST_F(KnownFoldersTest, StateHomeAndCommonFolder) {
    std::string state = (root / "state").string();
    env.Set("XDG_STATE_HOME", state.c_str());
    std::string path;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::FolderLocalAppData, path));
    EXPECT_EQ(path, state);
    // The common folder does not follow HOME or the XDG variables set here: it is the fixed
    // /var/lib.
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::FolderCommonAppData, path));
    EXPECT_EQ(path, "/var/lib");
}

TEST_F(KnownFoldersTest, UnknownIdOrBlockedFolderFails) {
    std::string path = "unchanged";
    EXPECT_FALSE(Platform::GetKnownFolder(27, path));
    // A failed lookup must leave the caller's string as it was, both for an unknown id and for a
    // folder that cannot be created.
    EXPECT_EQ(path, "unchanged");
    // A file where the folder should be.
    std::ofstream(root / "blocker") << "x";
    // No directory can be made below a regular file, so creation fails here whatever the user's
    // permissions are.
    env.Set("XDG_DATA_HOME", (root / "blocker" / "data").c_str());
    EXPECT_FALSE(Platform::GetKnownFolder(Platform::FolderAppData, path));
    EXPECT_EQ(path, "unchanged");
}

TEST_F(KnownFoldersTest, CreateFoldersMakesEveryLevel) {
    fs::path deep = root / "a" / "b" / "c";
    EXPECT_TRUE(Platform::CreateFolders(deep.string() + "/"));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(Platform::CreateFolders(deep.string()));  // existing is fine
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(Platform::CreateFolders((root / "file" / "sub").string()));
    // A name that already exists is accepted if it is a folder. Here it is a regular file, so the
    // call must fail.
    EXPECT_FALSE(Platform::CreateFolders((root / "file").string()));
}
