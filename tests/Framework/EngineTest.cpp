/*
 * Runs a CEngine on a null video backend and checks what start-up, frames and shut-down leave
 * behind. A test first prepares app.ini or the failure it wants, then Start() builds a ProbeEngine
 * and calls Init, and the test reads the managers, the backend's records and the two logs.
 * Shut-down lines are written when the engine is destroyed, so they are checked after reset(). The
 * last fixture needs no engine and tries the folder functions in a temporary directory.
 */
#include "Framework/CEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Support/EngineStart.h"
#include "Framework/AudioManager.h"
#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Entity.h"
#include "Framework/EntityManager.h"
#include "Framework/StringManager.h"
#include "Support/ScopedEnv.h"

namespace fs = std::filesystem;
using TessikFramework::CEngine;

namespace {

// Stands in for a game: its overrides store what the engine passes or asks, and the tests read the
// stored values after the frame.
class ProbeEngine : public CEngine {
public:
    bool Update(float dt) override {
        updates.push_back(dt);
        // Copied during the update, so the test can tell that the mouse position was already set
        // before Update was called, not merely by the end of the frame.
        mouseAtUpdate = {m_mouseX, m_mouseY};
        return false;
    }
    bool Render() override {
        ++renders;
        return false;
    }
    bool OnExit() override {
        ++exitAsked;
        return exitAnswer;
    }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    std::vector<float> updates;
    std::pair<float, float> mouseAtUpdate{-1, -1};
    int renders = 0;
    int exitAsked = 0;
    bool exitAnswer = true;
};

class EngineTest : public TestSupport::EngineStartTest {
protected:
    // The save folder and script are set before Init, which uses them. The result of Init goes to
    // started instead of being asserted here, so that tests of a failed start still get the engine
    // and can destroy it.
    std::unique_ptr<ProbeEngine> Start(const std::string& script = std::string()) {
        std::unique_ptr<ProbeEngine> engine(new ProbeEngine);
        engine->SetSaveFolder(saveFolder);
        engine->SetResourceScript(script);
        started = engine->Init();
        return engine;
    }

    // Quads drawn by one frame, with the mouse moved into the window at (x, y) first.
    std::vector<Video::NullBackend::Batch> FrameWithMouseAt(float x, float y) {
        // Relies on an open backend, so callers assert started first.
        Video::NullBackend* backend = Video::NullBackend::Current();
        Video::BackendEvent enter;
        enter.type = Video::BackendEvent::MouseEnter;
        backend->InjectEvent(enter);
        Video::BackendEvent move;
        move.type = Video::BackendEvent::MouseMove;
        move.x = x;
        move.y = y;
        backend->InjectEvent(move);
        // Drops what earlier frames recorded, so the batches read below belong to the single frame
        // run next.
        backend->ClearRecords();
        HGE_Impl::Instance()->RunFrames(1);
        std::vector<Video::NullBackend::Batch> quads;
        for (const auto& batch : backend->Batches())
            if (batch.primType == HGEPRIM_QUADS) quads.push_back(batch);
        return quads;
    }

    bool started = false;
};

const char kMainScript[] = "data\\Resource\\main.res";

TEST_F(EngineTest, StartUpAndShutDownWriteBothLogsInOrder) {
    std::unique_ptr<ProbeEngine> engine = Start(kMainScript);
    ASSERT_TRUE(started);
    // An empty result means that the lines were all found in the given order; other lines may
    // stand between them.
    EXPECT_EQ(MissingInOrder(AppLogLines(),
                             {"Production name: Dalmor Application ( version:  )", "----HINT: HGE is created.",
                              "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
                              "----HINT: ResourceManager is created. Resource file: data\\Resource\\main.res",
                              "----HINT: Init resource group is loaded.", "----HINT: EntityManager is created.",
                              "----HINT: StringManager is created."}),
              "");
    // Destroying the engine writes the shut-down lines. StringManager goes first and HGE last, but
    // this is not the exact reverse of creation: AudioManager is created before ResourceManager
    // and is also destroyed before it.
    engine.reset();
    EXPECT_EQ(MissingInOrder(AppLogLines(),
                             {"----HINT: StringManager is created.", "----HINT: StringManager is destroyed.",
                              "----HINT: EntityManager is destroyed (0).", "----HINT: AudioManager is destroyed (0).",
                              "----HINT: ResourceManager is destroyed.", "----HINT: HGE is destroyed."}),
              "");
    // Unlike the check of the text log, this compares the whole list, so one extra, lost or
    // reordered row fails. The wording differs as well: an entity count is "(0)" in the text log
    // and ": 0" here.
    EXPECT_EQ(HtmlRows(),
              (std::vector<std::string>{"Info: Production name: Dalmor Application ( version:  )",
                                        "Info: HGE is created.", "Info: AudioManager is created.",
                                        "Info: Audio device is created.",
                                        "Info: ResourceManager is created. Resource file: data\\Resource\\main.res",
                                        "Info: Init resource group is loaded.", "Info: EntityManager is created.",
                                        "Info: StringManager is created.", "Info: StringManager is destroyed.",
                                        "Info: EntityManager is destroyed: 0", "Info: AudioManager is destroyed: 0",
                                        "Info: ResourceManager is destroyed.", "Info: HGE is destroyed."}));
    EXPECT_EQ(TessikFramework::GetEngine(), nullptr);
}

struct IniCase {
    const char* name;
    // Separates having no app.ini at all from having an empty one; text is ignored when this is
    // false.
    bool writeFile;
    std::string text;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class EngineIniDefaultsTest : public EngineTest, public ::testing::WithParamInterface<IniCase> {};

// Keys that are missing, or that hold nothing usable, give the defaults; nothing stops the start.
TEST_P(EngineIniDefaultsTest, MissingOrBrokenKeysGiveTheDefaults) {
    // Written before Start so that the file is in place when Init runs.
    if (GetParam().writeFile) WriteFile("app.ini", GetParam().text);
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    HGE* hge = engine->GetHGE();
    EXPECT_FALSE(hge->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(hge->System_GetState(HGE_HIDEMOUSE));
    // Checks the window as the backend was configured, not just the state that HGE reports.
    EXPECT_FALSE(Video::NullBackend::Current()->Config().windowed);
    EXPECT_EQ(hge->System_GetState(HGE_SCREENWIDTH), 800);
    EXPECT_EQ(hge->System_GetState(HGE_SCREENHEIGHT), 600);
    EXPECT_EQ(hge->System_GetState(HGE_FPS), 300);
    EXPECT_FLOAT_EQ(engine->GetAudioManager()->GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine->GetAudioManager()->GetMusicVolume(), 0.8f);
    // Language 0: LANGUAGES "0", by default the English table.
    EXPECT_EQ(engine->GetStringManager()->GetString("WARNING"), "Warning!");
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"----HINT: HGE is created.", "----HINT: StringManager is created."}), "");
}

// Gathers near misses of the ini format: section headers without a closing bracket, an empty
// section name, lines with no key, known keys with no equals sign or no value, a line of 100000
// characters and zero bytes.
std::string Garbage() {
    std::string text = "\x01\x02\xff\xfe[SYSTEM\n=\n==1\n[]\n[SYSTEM]\nWindowed\nSysCursor\n";
    text += "SoundVolume=\nMusicVolume=\n";
    text += std::string(100000, 'x') + "\n";
    text += "[LANGUAGES\n0\n\r\n";
    // The explicit length of 8 keeps the two leading zero bytes; without it the string would end
    // at the first one and add nothing.
    text += std::string("\0\0binary", 8);
    return text;
}

// The prefix is left empty, and the lambda names each test after its case, such as NoFile, instead
// of by index. GoogleTest accepts only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(, EngineIniDefaultsTest,
                         ::testing::Values(IniCase{"NoFile", false, ""}, IniCase{"EmptyFile", true, ""},
                                           IniCase{"Garbage", true, Garbage()}),
                         [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

// The values differ from the defaults, such as 0.25 against a sound volume of 1.0, so a setting
// that was not read shows up. SysCursor works inverted on the state: 1 turns HGE_HIDEMOUSE off.
TEST_F(EngineTest, SettingsOfTheFileTakeEffect) {
    WriteFile("app.ini", "[SYSTEM]\r\nWindowed=1\r\nSysCursor=1\r\nSoundVolume=0.25\r\nMusicVolume=0.5\r\n");
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    EXPECT_TRUE(engine->GetHGE()->System_GetState(HGE_WINDOWED));
    EXPECT_FALSE(engine->GetHGE()->System_GetState(HGE_HIDEMOUSE));
    EXPECT_FLOAT_EQ(engine->GetAudioManager()->GetSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(engine->GetAudioManager()->GetMusicVolume(), 0.5f);
}

TEST_F(EngineTest, LanguageThreeReadsLanguagesKeyThree) {
    WriteFile("czech.txt", "[HGESTRINGTABLE]\nHELLO=\"Ahoj\"\n");
    // Key 0 is listed too, so the test shows that the number in Language selects the key rather
    // than the first entry being taken.
    WriteFile("app.ini", "[SYSTEM]\nLanguage=3\n[LANGUAGES]\n0=data\\Text\\English.txt\n3=" + File("czech.txt") + "\n");
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    EXPECT_EQ(engine->GetStringManager()->GetString("HELLO"), "Ahoj");
    // The private table has no built-in texts.
    EXPECT_EQ(engine->GetStringManager()->GetString("WARNING"), "$ NO STRING $WARNING");
}

TEST_F(EngineTest, CursorSpriteIsDrawnOnlyWhileTheSystemCursorIsHidden) {
    {
        // Each block has its own scope, so the first engine is destroyed before the second one
        // starts with the changed app.ini.
        WriteFile("app.ini", "[SYSTEM]\nSysCursor=0\n");
        std::unique_ptr<ProbeEngine> engine = Start(kMainScript);
        ASSERT_TRUE(started);
        std::vector<Video::NullBackend::Batch> quads = FrameWithMouseAt(100, 200);
        ASSERT_EQ(quads.size(), 1u);
        // The first vertex lies exactly on the mouse position, so this cursor sprite is drawn with
        // no offset.
        EXPECT_FLOAT_EQ(quads[0].vertices[0].x, 100);
        EXPECT_FLOAT_EQ(quads[0].vertices[0].y, 200);
        EXPECT_EQ(engine->renders, 1);

        // Switched off by the game (it draws its own cursor entity).
        engine->SetCustomCursor(false);
        // SysCursor is still 0 here, so the missing quad comes from SetCustomCursor alone.
        EXPECT_TRUE(FrameWithMouseAt(110, 210).empty());
    }
    {
        WriteFile("app.ini", "[SYSTEM]\nSysCursor=1\n");
        std::unique_ptr<ProbeEngine> engine = Start(kMainScript);
        ASSERT_TRUE(started);
        EXPECT_TRUE(FrameWithMouseAt(100, 200).empty());
    }
}

TEST_F(EngineTest, WithoutResourceScriptThereIsNoResourceManagerAndNoCursor) {
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    EXPECT_EQ(engine->GetResourceManager(), nullptr);
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"----HINT: Audio device is created.",
                                             "-WARNING: Resource file is not used.",
                                             "----HINT: EntityManager is created."}),
              "");
    EXPECT_TRUE(FrameWithMouseAt(100, 200).empty());
    engine.reset();
    // MissingInOrder can only show that lines are present, so absence needs a loop over the whole
    // log.
    for (const std::string& line : AppLogLines()) EXPECT_NE(line, "----HINT: ResourceManager is destroyed.");
    EXPECT_EQ(MissingInOrder(HtmlRows(), {"Warning: Resource file is not used.", "Info: HGE is destroyed."}), "");
}

TEST_F(EngineTest, MissingResourceScriptOnlyWarnsThatGroupOneIsNotLoaded) {
    std::unique_ptr<ProbeEngine> engine = Start("data\\Resource\\no-such-script.res");
    ASSERT_TRUE(started);
    // The manager is created even though the script cannot be found, and Init still succeeds;
    // compare the test above, where an empty script name gives no manager at all.
    EXPECT_NE(engine->GetResourceManager(), nullptr);
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"----HINT: ResourceManager is created. Resource file: "
                                             "data\\Resource\\no-such-script.res",
                                             "----HINT: EntityManager is created."}),
              "");
}

TEST_F(EngineTest, WindowFailureEndsStartUpAndShutDownStillLogs) {
    // Has to be set before Start, because the window is opened during Init.
    Video::NullBackend::FailNextOpen(true);
    std::unique_ptr<ProbeEngine> engine = Start(kMainScript);
    EXPECT_FALSE(started);
    // Start-up stops at the window, before the entity manager is made.
    EXPECT_EQ(engine->GetEntityManager(), nullptr);
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"ERORR: Error HGE creating."}), "");
    engine.reset();
    std::vector<std::string> lines = AppLogLines();
    // The shut-down lines for the string, entity and audio managers appear although start-up ended
    // early, with counts of 0. Code that follows the log must not take a "destroyed" line as proof
    // of an earlier "created" one.
    EXPECT_EQ(MissingInOrder(lines, {"ERORR: Error HGE creating.", "----HINT: StringManager is destroyed.",
                                     "----HINT: EntityManager is destroyed (0).",
                                     "----HINT: AudioManager is destroyed (0).", "----HINT: HGE is destroyed."}),
              "");
    for (const std::string& line : lines) EXPECT_NE(line, "----HINT: HGE is created.");
    EXPECT_EQ(MissingInOrder(HtmlRows(), {"Error: Error HGE creating.", "Info: HGE is destroyed."}), "");
}

TEST_F(EngineTest, WithoutSoundDeviceAWarningBoxAndLineAndTheGameGoesOn) {
    // Taken away before Start, so that Init meets the missing device. This is no failure: one
    // message box is shown, Init returns true and the AudioManager exists without a device.
    RemoveSoundDevice();
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_EQ(boxes[0].text, "Sound Card not detected. The game will continue without audio.");
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"----HINT: HGE is created.", "----HINT: AudioManager is created.",
                                             "-WARNING: Audio device is NOT created."}),
              "");
    EXPECT_FALSE(engine->GetAudioManager()->HasDevice());
}

TEST_F(EngineTest, EntitiesThatOutliveTheManagerAreCounted) {
    // Built before the engine exists, so it holds no engine pointer.
    std::unique_ptr<TessikFramework::CEntity> stray(new TessikFramework::CEntity);
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    // Only the engine goes away here. The stray entity lives until the end of the test, so the
    // manager reports 1 where the other shut-down tests see 0.
    engine.reset();
    EXPECT_EQ(MissingInOrder(AppLogLines(), {"----HINT: EntityManager is destroyed (1)."}), "");
    EXPECT_EQ(MissingInOrder(HtmlRows(), {"Info: EntityManager is destroyed: 1"}), "");
}

TEST_F(EngineTest, FrameTakesScaledTimeAndMouseThenAnswersTheExitFlag) {
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    engine->GetHGE()->System_SetState(HGE_FPS, 100);  // fixed 10 ms frames on the virtual clock
    engine->SetTimeScale(0.5f);
    FrameWithMouseAt(30, 40);
    ASSERT_EQ(engine->updates.size(), 1u);
    // With 10 ms frames and a scale of 0.5, Update should receive about 0.005 seconds. The check
    // after this one is needed because two zeros would also compare equal.
    EXPECT_FLOAT_EQ(engine->updates[0], engine->GetHGE()->Timer_GetDelta() * 0.5f);
    EXPECT_GT(engine->updates[0], 0.0f);
    EXPECT_EQ(engine->mouseAtUpdate, std::make_pair(30.0f, 40.0f));
    // Frame is called directly here to read its answer, which stays false until the exit flag is
    // set.
    EXPECT_FALSE(engine->Frame());
    engine->SetExitFlag(true);
    EXPECT_TRUE(engine->Frame());
    EXPECT_EQ(Video::NullBackend::Current()->LastClear(), 0xFF000000u);
}

TEST_F(EngineTest, ClosingTheWindowAsksTheEngineOnlyWhileConfirmationIsArmed) {
    std::unique_ptr<ProbeEngine> engine = Start();
    ASSERT_TRUE(started);
    // Set to false before the first call, so the true returned there cannot have come from OnExit.
    // Once confirmation is armed, ExitFunc passes on this answer and the window stays open.
    engine->exitAnswer = false;
    TessikFramework::g_ExitConfirmation = false;
    EXPECT_TRUE(CEngine::ExitFunc());
    EXPECT_EQ(engine->exitAsked, 0);
    TessikFramework::g_ExitConfirmation = true;
    EXPECT_FALSE(CEngine::ExitFunc());
    EXPECT_EQ(engine->exitAsked, 1);
}

// Points XDG_DATA_HOME at a fresh directory, so the folder functions work there and not in the
// user's own data folder.
class StorageFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate
        // directories. SetUp still clears the path first, as an earlier run may have left the same
        // one behind.
        root = fs::temp_directory_path() / ("storage-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        env.Set("XDG_DATA_HOME", (root / "data").c_str());
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    ScopedEnv env;
};

TEST_F(StorageFolderTest, SpecialFolderGetsEverySubFolderAndATrailingSeparator) {
    const std::string expected = (root / "data").string() + "/Dalmor Quenby/Tobbel the Skellan 2/";
    // Back slashes, a missing trailing separator and forward slashes must all lead to the same
    // path, with forward slashes and one separator at the end.
    for (const char* sub : {"Dalmor Quenby\\Tobbel the Skellan 2\\", "Dalmor Quenby\\Tobbel the Skellan 2",
                            "Dalmor Quenby/Tobbel the Skellan 2/"}) {
        EXPECT_EQ(GetSpecialFolderPath(sub, 26), expected) << sub;
    }
    EXPECT_TRUE(fs::is_directory(expected));
    // A folder number that is not supported gives an empty path, so callers have to check for that
    // before appending a file name.
    EXPECT_EQ(GetSpecialFolderPath("x", 99), "");
    // The special folder can be used here, so it is preferred to the "." given as the second
    // argument.
    EXPECT_EQ(ChooseSaveFolder("Dalmor Quenby\\Tobbel the Skellan 2\\", "."), expected);
}

TEST_F(StorageFolderTest, WritableProbeLeavesNothingBehind) {
    const std::string folder = (root / "data").string() + "/";
    EXPECT_TRUE(IsFolderWritable(folder));
    // The probe works by writing a file, which must be gone again when the answer is returned.
    EXPECT_FALSE(fs::exists(root / "data" / "writetest.dat"));
    EXPECT_FALSE(IsFolderWritable((root / "missing").string() + "/"));
    // A folder path given with back slashes is probed at the same place.
    EXPECT_TRUE(IsFolderWritable((root / "data").string() + "\\"));
    EXPECT_FALSE(fs::exists(root / "data" / "writetest.dat"));
}

TEST_F(StorageFolderTest, CreateFolderPathMakesEveryComponent) {
    // Mixes both separators on purpose. On Linux a back slash is a legal character in a name, so
    // without conversion this would make a folder called "a\b" instead of b inside a.
    const std::string path = (root / "a").string() + "\\b/c";
    EXPECT_EQ(CreateFolderPath(path), (root / "a" / "b" / "c").string() + "/");
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
}

}  // namespace
