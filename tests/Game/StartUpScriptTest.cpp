// The sample start-up script as the game application meets it: the callbacks it asks at start
// and from its dialogs, and the profile manager keeping the players' file, with the intro flag,
// in a storage folder of the test's own (the game's template read while there is no copy yet).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Base/GameManager/GameManager.h"
#include "Script/ScriptCall.h"
#include "Script/ScriptManager.h"
#include "Support/GameScriptTest.h"
#include "Support/ScriptLog.h"

namespace fs = std::filesystem;

namespace {

const char kPlayersFile[] = "data\\users.xml";

class StartUpScriptTest : public TestSupport::GameHostTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameHostTest::SetUp());
        // A game folder with the sample script and template; paths in it are the game's.
        const fs::path source = fs::path(SKELLAN_SOURCE_DIR) / "data";
        fs::create_directories(folder / "data" / "Lua");
        fs::copy_file(source / "Lua" / "GameInit.lua", folder / "data" / "Lua" / "GameInit.lua");
        fs::copy_file(source / "users.xml", folder / "data" / "users.xml");
        storage = folder / "storage";
        fs::create_directories(storage);
        saved = fs::current_path();
        fs::current_path(folder);
        RunStartUpScript();
    }
    void TearDown() override {
        fs::current_path(saved);
        GameHostTest::TearDown();
    }

    // A fresh run of the script: a new profile manager, as at the next start of the game.
    void RunStartUpScript() { host->DoFile("data/Lua/GameInit.lua"); }

    // What the game application does in its Init.
    void LoadProfiles() {
        manager = host->CallFunction<luabind::object>("GetProfileManager");
        ASSERT_TRUE(manager.is_valid());
        host->CallMethod(manager, "SetStoragePath", (storage / "").string());
        host->CallMethod(manager, "SetPlayersFile", std::string(kPlayersFile));
        host->CallMethod(manager, "LoadProfiles");
    }

    bool IntroMustBeShown() { return host->CallFunction<bool>("IsIntroMustBeShown"); }

    fs::path storage, saved;
    luabind::object manager;
};

TEST_F(StartUpScriptTest, TheScriptAnswersEveryCallbackOfTheGameApplication) {
    LoadProfiles();
    EXPECT_TRUE(host->CallFunction<bool>("IsCustomCursorVisible"));
    // A first start: the intro plays (false opens the intro).
    EXPECT_FALSE(IntroMustBeShown());
    host->CallFunction("PrecacheMenuResources");
    host->CallFunction("OnWindowedModeChanged");
    host->CallFunction("ForceFullScreenSetting", true);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
    // Asking is not saving: nothing is written until something changes.
    EXPECT_FALSE(fs::exists(storage / "users.xml"));
}

TEST_F(StartUpScriptTest, TheIntroSeenOnceOpensTheMenuOnTheNextStart) {
    const std::string templateText = TestSupport::ReadWholeFile(folder / "data" / "users.xml");
    LoadProfiles();
    ASSERT_FALSE(IntroMustBeShown());
    host->CallMethod(manager, "AddPlayer", std::string("Tereza"));
    host->CallMethod(manager, "SetIntroSeen");
    ASSERT_TRUE(fs::exists(storage / "users.xml"));
    // The copy goes to the storage folder; the game's template stays as shipped.
    EXPECT_EQ(TestSupport::ReadWholeFile(folder / "data" / "users.xml"), templateText);

    RunStartUpScript();
    LoadProfiles();
    EXPECT_TRUE(IntroMustBeShown());
    const luabind::object current = manager["current"];
    ASSERT_EQ(luabind::type(current), LUA_TSTRING);
    EXPECT_EQ(luabind::object_cast<std::string>(current), "Tereza");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(StartUpScriptTest, AFirstStartSavesTheTemplateUnchanged) {
    LoadProfiles();
    host->CallMethod(manager, "SaveProfiles");
    EXPECT_EQ(TestSupport::ReadWholeFile(storage / "users.xml"),
              TestSupport::ReadWholeFile(fs::path(SKELLAN_SOURCE_DIR) / "data" / "users.xml"));
}

TEST_F(StartUpScriptTest, WithoutAReadableCopyTheTemplateDecides) {
    TestSupport::WriteWholeFile(folder / "data" / "users.xml", "<players introSeen=\"1\"/>");
    LoadProfiles();
    EXPECT_TRUE(IntroMustBeShown());
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

    // A copy that does not parse is reported and the template read instead.
    TestSupport::WriteWholeFile(storage / "users.xml", "<players introSeen=\"0\"");
    RunStartUpScript();
    LoadProfiles();
    EXPECT_TRUE(IntroMustBeShown());
    EXPECT_EQ(ErrorRows().size(), 1u);
}

}  // namespace
