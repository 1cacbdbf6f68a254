// The game application on the Null backend in a game folder of the test's own: what every start
// writes and opens, the cursor and its delayed replacement, the pinned mouse, the storage folder,
// the warning dialog, the pause veil, the exit path and a profile manager that does not answer.
// Each case runs the application in a child process, since closing the script state is for good
// (and the application installs crash reporting); the child hands its findings back in a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimExEntity.h"
#include "Entities/GameAppMouse.h"
#include "Framework/AudioManager.h"
#include "Framework/Engine/IniFile.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Game/GameApp.h"
#include "Platform/Video/Null/NullBackend.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Common/ScreenEx.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/EngineStart.h"
#include "Support/EntityFixtures.h"
#include "Support/RunProgram.h"
#include "Support/ScriptLog.h"
#include "Support/TestImages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

// Installed as the desktop size query, so the tests don't depend on the real desktop. This size
// does not force full screen.
bool WideDesktop(int& width, int& height) {
    width = 1920;
    height = 1200;
    return true;
}

// What a child found wrong, one line each.
struct Findings {
    // Holds entries such as "640: condition". A test passes when its child leaves this empty.
    std::vector<std::string> lines;
    // Only records the failure and returns, so the rest of the body still runs. Code that would
    // crash after a failed check needs a guard of its own.
    void Check(bool ok, const char* what, int line) {
        if (!ok) lines.push_back(std::to_string(line) + ": " + what);
    }
};
// Works only where a Findings object called findings is in scope. The usual gtest macros would not
// do here: a failure they record in the child process is not seen by the parent.
#define CHILD_CHECK(condition) findings.Check((condition), #condition, __LINE__)

// The callbacks every screen script defines, so the dialogs' screens report nothing.
const char kQuietScreen[] =
    "function OnSceneLoad() end function OnUpdate() end function OnMouseMove() end\n"
    "function OnGainFocus() end function OnLostFocus() end function OnScreenShown() end\n"
    "function OnButtonPress() end function OnButtonMouseEnter() end function OnButtonMouseLeave() end\n"
    "function OnObjectMouseEnter() end function OnObjectMouseLeave() end function OnObjectMouseDown() end\n"
    "function OnObjectMouseUp() end function OnObjectRightMouseDown() end function OnObjectRightMouseUp() end\n"
    "function OnToolApply() end function OnSetTool() end\n";

// A profile manager that logs every call it hears.
const char kProfileManager[] =
    "Profiles = {}\n"
    "function Profiles:SetStoragePath(path) Log('SetStoragePath ' .. path) end\n"
    "function Profiles:SetPlayersFile(file) Log('SetPlayersFile ' .. file) end\n"
    "function Profiles:LoadProfiles() Log('LoadProfiles') end\n"
    "function Profiles:SaveProfiles() Log('SaveProfiles') end\n"
    "function GetProfileManager() return Profiles end\n";

// The cursor is visible after the start because IsCustomCursorVisible answers true here. The two
// callbacks that log leave rows by which the tests can tell that, and how often, the application
// called them.
const char kCallbacks[] =
    "function RegisterConsoleCommands() end\n"
    "function IsCustomCursorVisible() return true end\n"
    "function ForceFullScreenSetting(full) Log('ForceFullScreenSetting ' .. tostring(full)) end\n"
    "function OnWindowedModeChanged() Log('OnWindowedModeChanged') end\n";

// The last line of a child's findings: it ran to the end.
const char kDone[] = "(done)\n";

// Builds a small game folder, runs the application there in a child and, once the child has ended,
// reads the log page it left in the storage folder. What needs the live application is checked
// inside the child, while rows and files are mostly checked by the parent.
class GameAppTest : public TestSupport::EngineStartTest {
protected:
    void SetUp() override {
        EngineStartTest::SetUp();
        game = folder / "game";
        home = folder / "home";
        // Where the application is expected to put app.ini and Log.html. Only home is created
        // here, so the application has to make the folders below it.
        storage = home / "Dalmor Quenby" / "Tobbel the Skellan 2";
        fs::create_directories(home);
        // Set before the child is started, so that the child inherits it.
        env.Set("XDG_DATA_HOME", home.string().c_str());
        WriteStartUpScript(std::string(kProfileManager));
        // The dialog scripts log one row when they are run, which lets a test count how often a
        // dialog was opened.
        Write("data/Lua/Screens/DialogYesNo.lua", std::string(kQuietScreen) + "Log('exit dialog')\n");
        Write("data/Lua/Screens/DialogWrongResolution.lua", std::string(kQuietScreen) + "Log('resolution dialog')\n");
        // The text drawn on the pause veil. The veil test relies on it having five letters.
        Write("data/Text/Czech.txt", "[HGESTRINGTABLE]\nPAUSE=\"PAUSE\"\n");
        Write("data/Font/Bookman24Orange.fnt", TestSupport::FixedFontDescription());
        WriteBytes("data/Font/fixed.png", TestSupport::EncodePng(160, 120, TestSupport::SolidImage(160, 120, 0xFFFFFFFF)));
        WriteBytes("data/cursor.png", TestSupport::EncodePng(16, 16, TestSupport::SolidImage(16, 16, 0xFF00FF00)));
        // Only CursorArrow gets an animation. The names Busy and Hand have none, so the tests that
        // switch to them look at the entity's name and state and not at what is drawn.
        Write("data/Resource/main.res",
              "Texture CursorTex { filename = data/cursor.png }\n"
              "Animation CursorArrow { texture = CursorTex rect = 0,0,16,16 frames = 1 fps = 1 }\n");
    }

    // The start-up script: the given profile part and the callbacks the application asks.
    void WriteStartUpScript(const std::string& profiles) {
        // The last line runs while the script loads, so its row shows that the GameApp class and
        // the application object are already available to scripts at that moment. A test may call
        // this again after SetUp to put another profile part in place.
        Write("data/Lua/GameInit.lua", profiles + kCallbacks +
                                           "Log('GameApp class: ' .. type(GameApp) .. ', app: ' .. "
                                           "tostring(GetGameApp() ~= nil))\n");
    }

    void Write(const std::string& name, const std::string& text) { TestSupport::WriteWholeFile(game / name, text); }
    void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
        // An ofstream does not create missing folders, so they are made first.
        fs::create_directories((game / name).parent_path());
        std::ofstream(game / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the application in a child in the game folder: built, started, body, deleted, then
    // after (with the application gone). Answers what the child found wrong.
    std::string RunGame(const std::function<void(GameApp&, Findings&)>& body,
                        const std::function<void(Findings&)>& after = {}) {
        // Lies beside the game folder, not in it, so it can't mix with the files the application
        // writes there.
        const fs::path report = folder / "findings.txt";
        const std::string gameFolder = game.string();
        // Only the wait status and the report file come back: changes the child makes to captured
        // variables are lost to the parent.
        const int status = TestSupport::RunInChild([&] {
            Findings findings;
            // The application opens its data by paths relative to the working folder, so nothing
            // may run before this change. Status 5 marks its failure.
            if (::chdir(gameFolder.c_str()) != 0) ::_exit(5);
            CApplication::SetDesktopSizeQuery(&WideDesktop);
            // Has to come before Init, because the start-up script already uses the registered
            // GameApp class.
            RunScriptRegistrations();
            GameApp* app = new GameApp();
            // After a failed Init the body is skipped, but the application is still deleted and
            // the report still written.
            if (app->Init())
                body(*app, findings);
            else
                findings.lines.push_back("Init answered false");
            // The application deletes itself here, so app must not be used below. That is why
            // after receives only the findings.
            static_cast<CRefCounter*>(app)->DeleteThis();
            if (after) after(findings);
#if defined(__SANITIZE_ADDRESS__)
            // The child ends with _exit, which skips the leak check at exit.
            if (__lsan_do_recoverable_leak_check()) findings.lines.push_back("memory leaked");
#endif
            std::ofstream out(report, std::ios::binary);
            for (const std::string& line : findings.lines) out << line << "\n";
            // Written last, so a report without this line at its end comes from a child that
            // stopped early.
            out << kDone;
            out.close();
            ::_exit(0);
        });
        // A crash or a nonzero exit status is turned into text too, so callers need only compare
        // the answer with an empty string.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
        const std::string text = TestSupport::ReadWholeFile(report);
        // The mark must end the file exactly. A report of "640: x" and the mark has 14 characters:
        // the mark is found at 7, and 7 + 8 - 1 is 14, where the 8 counts the terminating zero of
        // kDone.
        const size_t done = text.rfind(kDone);
        if (done == std::string::npos || done + sizeof kDone - 1 != text.size()) return "the child did not finish: " + text;
        // Without the mark, the report of a child that found nothing wrong is empty.
        return text.substr(0, done);
    }

    // Reads the page afresh on each call. It is complete only after RunGame has returned, and it
    // does not cover a run whose log went to the working folder.
    std::vector<std::string> Rows() const { return TestSupport::LogPageRows(TestSupport::ReadWholeFile(storage / "Log.html")); }
    // The prefix "Error: " is seven characters long and is cut off, so the answers are the bare
    // messages.
    std::vector<std::string> ErrorRows() const {
        std::vector<std::string> errors;
        for (const std::string& row : Rows())
            if (row.compare(0, 7, "Error: ") == 0) errors.push_back(row.substr(7));
        return errors;
    }
    // Counts rows equal to the whole text; a row that merely contains it does not count.
    size_t Count(const std::string& row) const {
        const std::vector<std::string> rows = Rows();
        return static_cast<size_t>(std::count(rows.begin(), rows.end(), row));
    }

    fs::path game, home, storage;
};

// One frame of the entity manager and the application, without the engine's main loop.
void Step(GameApp& app, float dt) {
    // Both get the same time, the entities first. The delay of a waiting cursor runs down by dt
    // with each step.
    app.GetEntityManager()->Update(dt);
    app.Update(dt);
}

// Needs an application whose Init has succeeded. It gives nothing back, so a test sees the effect
// through the application or through rows the code logs.
void Do(const std::string& code) { CScriptManager::GetInstance()->DoString(code); }

// The entities of the manager with that name (live or marked dead, not yet deleted).
int EntitiesNamed(GameApp& app, const std::string& name) {
    // Goes through the pending entities as well as the regular ones, so an entity made since the
    // last update is counted too. Empty slots are skipped.
    int n = 0;
    for (TessikFramework::CEntity* e : app.GetEntityManager()->GetEntities())
        if (e && e->GetName() == name) ++n;
    for (TessikFramework::CEntity* e : app.GetEntityManager()->GetPending())
        if (e && e->GetName() == name) ++n;
    return n;
}

// The ini file starts with windowed mode and volumes of 0.1 and 0.9, none of which may survive the
// start. If the application merely kept existing settings, the checks for 0.5 and full screen
// would fail.
TEST_F(GameAppTest, EveryStartWritesHalfVolumesAndFullScreenThenOpensTheFirstLogo) {
    fs::create_directories(storage);
    std::ofstream(storage / "app.ini") << "[SYSTEM]\nWindowed=1\nSoundVolume=0.1\nMusicVolume=0.9\n";
    const std::string ini = (storage / "app.ini").string();
    const std::string folderWithSlash = storage.string() + "/";
    const std::string failures = RunGame([&, this](GameApp& app, Findings& findings) {
        CHILD_CHECK(app.GetSaveFolder() == folderWithSlash);
        CHILD_CHECK(app.GetTitle() == "Skellan Tobbel 2: Ostrel Kamby");
        CHILD_CHECK(app.GetScreenWidth() == 1024 && app.GetScreenHeight() == 768);
        // The engine read the values written just before it started.
        CHILD_CHECK(app.GetAudioManager()->GetSoundVolume() == 0.5f);
        // The value 0.5 has an exact float form, so comparing with == is sound here and in the
        // checks of the ini file.
        CHILD_CHECK(app.GetAudioManager()->GetMusicVolume() == 0.5f);
        CHILD_CHECK(app.IsFullScreen());
        std::string value;
        CHILD_CHECK(IniFile::Read(ini, "SYSTEM", "Windowed", value) && value == "0");
        // Compared as a number, so the way the value is spelled in the file does not matter.
        CHILD_CHECK(IniFile::Read(ini, "SYSTEM", "SoundVolume", value) && IniFile::ToFloat(value) == 0.5f);
        CHILD_CHECK(IniFile::Read(ini, "SYSTEM", "MusicVolume", value) && IniFile::ToFloat(value) == 0.5f);

        CScreenEx* logo = GameManager::GetInstance()->GetCurrentScreen();
        CHILD_CHECK(logo && logo->GetName() == "VantorLogo" && logo->GetLayer() == 1.0f);
        CHILD_CHECK(!TessikFramework::g_ExitConfirmation);

        // The cursor: shown because the script says so, the system pointer hidden, the
        // engine's own cursor sprite off.
        CAnimExEntity* cursor = app.GetCursorEntity();
        // The name and picture come from the game's resource file, and the layer lies far above
        // that of the logo screen.
        CHILD_CHECK(cursor && cursor->GetName() == "CursorArrow" && cursor->GetLayer() == 102401.0f);
        CHILD_CHECK(app.IsCustomCursorVisible() && IsGameCustomCursorVisible());
        CHILD_CHECK(app.GetHGE()->System_GetState(HGE_HIDEMOUSE));
        CHILD_CHECK(!app.IsCustomCursor());
        CHILD_CHECK(app.GetHGE()->System_GetState(HGE_DONTSUSPEND));
        CHILD_CHECK(!app.AreCheatsEnabled());
        // No message box was opened during a normal start.
        CHILD_CHECK(boxes.empty());
    });
    EXPECT_EQ(failures, "");
    const std::vector<std::string> rows = Rows();
    // The order matters: the profile manager must know the storage path and the players file
    // before it is told to load the profiles.
    EXPECT_EQ(TestSupport::EngineStartTest::MissingInOrder(
                  rows, {"Info: Lua: GameApp class: userdata, app: true",
                         "Info: Lua: SetStoragePath " + folderWithSlash, "Info: Lua: SetPlayersFile data\\users.xml",
                         "Info: Lua: LoadProfiles", "Info: Production name: Skellan Tobbel 2: Ostrel Kamby ( version:  )"}),
              "")
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(ErrorRows().empty()) << ::testing::PrintToString(ErrorRows());
}

// Init is never called, so there is no audio manager to ask and the getters have to answer by
// themselves. The verdict travels in the exit status: 0 for right, 2 for a wrong volume and 5 for
// a failed change of folder.
TEST_F(GameAppTest, VolumesAnswerHalfBeforeTheAudioManagerExists) {
    const std::string gameFolder = game.string();
    const int status = TestSupport::RunInChild([gameFolder] {
        if (::chdir(gameFolder.c_str()) != 0) ::_exit(5);
        GameApp* app = new GameApp();
        const bool half = app->GetSoundVolume() == 0.5f && app->GetMusicVolume() == 0.5f;
        // Deleting an application that was never started must work as well: a crash here would
        // fail the check of the wait status.
        static_cast<CRefCounter*>(app)->DeleteThis();
        ::_exit(half ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(GameAppTest, AStorageFolderThatCannotBeMadeGivesTheMessageAndTheWorkingFolder) {
    // The data home lies below a regular file.
    std::ofstream(folder / "file") << "x";
    // No folder can be created below a regular file, so making the storage folder fails whatever
    // rights the user has.
    env.Set("XDG_DATA_HOME", (folder / "file" / "share").string().c_str());
    const std::string failures = RunGame([this](GameApp& app, Findings& findings) {
        // An empty save folder makes the file names relative, which is why the files end up in the
        // working folder.
        CHILD_CHECK(app.GetSaveFolder().empty());
        CHILD_CHECK(GameManager::GetInstance()->GetCurrentScreen() != nullptr);
        CHILD_CHECK(boxes.size() == 1);
        // The test for an empty list is repeated here because a failed check above does not stop
        // the body.
        CHILD_CHECK(!boxes.empty() && boxes[0].caption == "Storage path error" &&
                    boxes[0].text == "Unable to find suitable folder to save data");
    });
    EXPECT_EQ(failures, "");
    // The files of the storage folder went to the working folder.
    EXPECT_TRUE(fs::exists(game / "app.ini"));
    // Rows() would look for the page in the storage folder, so the file is checked directly.
    EXPECT_TRUE(fs::exists(game / "Log.html"));
}

TEST_F(GameAppTest, ADelayedCursorReplacedBeforeItRunsOutChangesOnceOnTheFrameItDoes) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        // Kept to tell the frames with the old entity from those with its replacement.
        CAnimExEntity* first = app.GetCursorEntity();
        Do("GetGameApp():SetCustomCursor('Busy', 0.25)");
        Step(app, 0.1f);
        CHILD_CHECK(app.GetPendingCursorName() == "Busy");
        // 0.25 less one step of 0.1 leaves about 0.15; the tolerance allows for float rounding.
        CHILD_CHECK(std::fabs(app.GetPendingCursorDelay() - 0.15f) < 1e-5f);
        // The second request replaces the first, delay and all.
        Do("GetGameApp():SetCustomCursor('Hand', 0.25)");
        // The new delay runs 0.25, 0.15, 0.05 and is used up on the third step, so index 2 is the
        // first with the new cursor. Had the 0.15 left from the first request been kept, Hand
        // would have come one step earlier.
        std::vector<CAnimExEntity*> seen;
        for (int frame = 0; frame < 6; ++frame) {
            Step(app, 0.1f);
            seen.push_back(app.GetCursorEntity());
        }
        CHILD_CHECK(seen[0] == first && seen[1] == first);
        CHILD_CHECK(seen[2] != first && seen[2]->GetName() == "Hand");
        // Of the six frames, the last four show the same entity, so the change happens once and is
        // not repeated.
        CHILD_CHECK(std::count(seen.begin(), seen.end(), seen[2]) == 4);
        // Nothing is left waiting after the change, so later steps have no cursor to make.
        CHILD_CHECK(app.GetPendingCursorName().empty() && app.GetPendingCursorDelay() == 0.0f);
        // One entity was made, and the old one went.
        CHILD_CHECK(EntitiesNamed(app, "Busy") == 0);
        CHILD_CHECK(EntitiesNamed(app, "Hand") == 1);
        // The replaced entity must be gone from both lists by now, not just marked dead.
        CHILD_CHECK(EntitiesNamed(app, "CursorArrow") == 0);
        CHILD_CHECK(app.IsCustomCursorVisible());
    });
    EXPECT_EQ(failures, "");
}

// An empty name does not remove the cursor entity but makes it fully transparent, and asking for
// its own name makes it opaque again. Pointers to the entity therefore stay valid through all four
// calls.
TEST_F(GameAppTest, TheSameNameOrAnEmptyOneKeepsTheCursorEntity) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        CAnimExEntity* cursor = app.GetCursorEntity();
        struct Case {
            const char* call;
            // The opacity expected one step after the call.
            float opacity;
        };
        const Case cases[] = {
            {"GetGameApp():SetCustomCursor('')", 0.0f},
            {"GetGameApp():SetCustomCursor('CursorArrow')", 1.0f},
            {"GetGameApp():SetCustomCursor('')", 0.0f},
            {"GetGameApp():SetCustomCursor('', 0)", 0.0f},
        };
        for (const Case& c : cases) {
            Do(c.call);
            Step(app, 0.1f);
            // Calls Check directly, so that a failure names the script call of the case and not
            // the condition, which is the same for all of them.
            findings.Check(app.GetCursorEntity() == cursor && !cursor->IsDead() && cursor->GetOpacity() == c.opacity,
                           c.call, __LINE__);
        }
        // No second entity was made along the way, not even by the request for the same name.
        CHILD_CHECK(EntitiesNamed(app, "CursorArrow") == 1);
    });
    EXPECT_EQ(failures, "");
}

TEST_F(GameAppTest, AHiddenCursorStaysHiddenAcrossAReplacement) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        Do("GetGameApp():SetCustomCursorVisible(false)");
        CHILD_CHECK(!app.IsCustomCursorVisible());
        // With the custom cursor hidden, the system's pointer is shown in its place.
        CHILD_CHECK(!app.GetHGE()->System_GetState(HGE_HIDEMOUSE));
        Do("GetGameApp():SetCustomCursor('Hand')");
        // Without a delay the entity is replaced during the call itself, so no step is needed
        // before asking for it.
        CAnimExEntity* hand = app.GetCursorEntity();
        // The new entity must take over the hidden state: neither visible nor queued for drawing.
        CHILD_CHECK(hand && hand->GetName() == "Hand" && !hand->IsVisible() && !hand->IsInRenderList());
        CHILD_CHECK(!app.IsCustomCursorVisible());
        // Showing the cursor acts on the replacement, and the system's pointer is hidden again
        // with it.
        Do("GetGameApp():SetCustomCursorVisible(true)");
        CHILD_CHECK(app.IsCustomCursorVisible() && hand->IsInRenderList());
        CHILD_CHECK(app.GetHGE()->System_GetState(HGE_HIDEMOUSE));
    });
    EXPECT_EQ(failures, "");
}

TEST_F(GameAppTest, ACursorReplacedWhileTheWindowIsInactiveShowsWhenTheFocusReturns) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        app.OnFocusLost();
        // The delay equals the one step that follows, so it runs out while the window is still
        // inactive.
        Do("GetGameApp():SetCustomCursor('Hand', 0.1)");
        Step(app, 0.1f);
        CAnimExEntity* hand = app.GetCursorEntity();
        // The replacement is made on time but stays invisible until the focus comes back.
        CHILD_CHECK(hand && hand->GetName() == "Hand" && !hand->IsVisible());
        // Regaining the focus must show the current entity, not the one that was there when the
        // focus was lost.
        app.OnFocusGain();
        CHILD_CHECK(hand->IsVisible() && app.IsCustomCursorVisible());
    });
    EXPECT_EQ(failures, "");
}

TEST_F(GameAppTest, APinnedMousePullsThePointerBackOnEveryQuestion) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        HGE* hge = app.GetHGE();
        // The backend's queue shows each move of the pointer as a pending event, which makes the
        // pulls countable.
        Video::NullBackend* backend = Video::NullBackend::Current();
        // Installed for the entities and the screens.
        CHILD_CHECK(GetGameAppMouse()->IsSystemMousePosEnabled());
        // From here on positions come from the pinned point and not from the system's pointer.
        Do("GetGameApp():SetSystemMousePosEnabled(false)");
        CHILD_CHECK(!app.IsSystemMousePosEnabled() && !GetGameAppMouse()->IsSystemMousePosEnabled());
        Do("GetGameApp():SetMousePos(Vector(100, 200))");
        CHILD_CHECK(app.GetPinnedMousePos() == hgeVector(100, 200));
        // The pinned position is also what the separate coordinate getters answer.
        CHILD_CHECK(app.GetMouseX() == 100 && app.GetMouseY() == 200);

        // The player moves the pointer away; every question pulls it back.
        hge->Input_SetMousePos(500, 500);
        // Taken after the test's own move, so that only events caused by the questions below are
        // counted.
        const size_t warps = backend->PendingEvents();
        CHILD_CHECK(GetGameMousePos() == hgeVector(100, 200));
        CHILD_CHECK(app.GetMousePos() == hgeVector(100, 200));
        // Two questions were asked, one through the global function and one through the
        // application, and each moved the pointer once.
        CHILD_CHECK(backend->PendingEvents() == warps + 2);
        float x = 0, y = 0;
        // Asks the engine itself, past the application, to show that the real pointer was moved
        // and not just the answer changed.
        hge->Input_GetMousePos(&x, &y);
        CHILD_CHECK(x == 100 && y == 200);
        Step(app, 0.01f);
        // The cursor entity follows the pinned point after one step.
        CHILD_CHECK(app.GetCursorEntity()->GetX() == 100 && app.GetCursorEntity()->GetY() == 200);

        // With the system's pointer back, SetMousePos does nothing.
        Do("GetGameApp():SetSystemMousePosEnabled(true)");
        Do("GetGameApp():SetMousePos(Vector(7, 8))");
        // The pinned point keeps its old value, as the call above had no effect.
        CHILD_CHECK(app.GetPinnedMousePos() == hgeVector(100, 200));
        hge->Input_SetMousePos(300, 310);
        const size_t free = backend->PendingEvents();
        // The answer is now the pointer's own position, and the next check shows that asking no
        // longer moves it.
        CHILD_CHECK(app.GetMousePos() == hgeVector(300, 310));
        CHILD_CHECK(backend->PendingEvents() == free);
        // Pins the mouse again so that the application is deleted in that state. The checks that
        // follow its deletion then show that the pin does not outlast it.
        Do("GetGameApp():SetSystemMousePosEnabled(false)");
    }, [](Findings& findings) {
        // Gone with the application: the engine's mouse answers again.
        CHILD_CHECK(GetGameAppMouse()->IsSystemMousePosEnabled());
        CHILD_CHECK(!IsGameCustomCursorVisible());
    });
    EXPECT_EQ(failures, "");
}

// A second warning is swallowed while a dialog is open. OnMessageHide forgets the dialog, after
// which the next warning opens a new one.
TEST_F(GameAppTest, AWarningOpensTheResolutionDialogOnceUntilItIsHidden) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        CScreenEx* logo = GameManager::GetInstance()->GetCurrentScreen();
        // The text holds printf conversions. Used as a format string, it would read arguments that
        // were never passed.
        app.ShowWarning("caption", "%s%n text");
        CScreenEx* dialog = app.GetOpenMessageDialog();
        CHILD_CHECK(dialog && dialog->GetName() == "data/Lua/Screens/DialogWrongResolution.lua");
        CHILD_CHECK(GameManager::GetInstance()->GetCurrentScreen() == dialog);
        // The screen below is paused as soon as the dialog opens.
        CHILD_CHECK(logo->IsPaused());
        app.ShowWarning("caption", "again");
        CHILD_CHECK(app.GetOpenMessageDialog() == dialog);
        CHILD_CHECK(GameManager::GetInstance()->GetCurrentScreen() == dialog);
        // Called from a script, as a dialog's own script would do it.
        Do("GetGameApp():OnMessageHide()");
        CHILD_CHECK(app.GetOpenMessageDialog() == nullptr);
        app.ShowWarning("caption", "third");
        // Compared with the first dialog to show that a new one was opened, not the old one
        // brought back.
        CHILD_CHECK(app.GetOpenMessageDialog() && app.GetOpenMessageDialog() != dialog);
    });
    EXPECT_EQ(failures, "");
    // Two dialogs for three warnings, each with its row and its script call.
    EXPECT_EQ(Count("Debug: Display message"), 2u);
    EXPECT_EQ(Count("Info: Lua: resolution dialog"), 2u);
    // The script is told to force full screen once for each dialog that opens; the swallowed
    // warning makes no such call.
    EXPECT_EQ(Count("Info: Lua: ForceFullScreenSetting true"), 2u);
    EXPECT_TRUE(ErrorRows().empty()) << ::testing::PrintToString(ErrorRows());
}

TEST_F(GameAppTest, LosingTheFocusDrawsTheVeilAndPauseOverEverythingAtOnce) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        Video::NullBackend* backend = Video::NullBackend::Current();
        // The cursor's quad is recognised by its texture, so the texture must be known before any
        // drawing is examined.
        const uint32_t cursorTexture = app.GetResourceManager()->GetAnimation("CursorArrow")->GetTexture();
        // Adds up the quads in each batch and not the batches, since one batch can hold several
        // quads with the same texture.
        auto quadsWith = [&](uint32_t texture) {
            int n = 0;
            for (const Video::NullBackend::Batch& b : backend->Batches())
                if (b.primType == HGEPRIM_QUADS && b.texture == texture) n += b.primCount;
            return n;
        };
        CHILD_CHECK(cursorTexture != 0);
        // Drops what earlier drawing recorded, so the count covers just the next scene.
        backend->ClearRecords();
        app.RenderScene();
        CHILD_CHECK(quadsWith(cursorTexture) == 1);

        backend->ClearRecords();
        // Read before the focus is lost; one more afterwards means that the handler presented a
        // scene itself.
        const int scenes = backend->ScenesPresented();
        app.OnFocusLost();
        // Drawn by the focus loss itself, before any frame of the loop.
        CHILD_CHECK(backend->ScenesPresented() == scenes + 1);
        CHILD_CHECK(!app.IsAppActive());
        CHILD_CHECK(app.GetCursorEntity()->IsHidden() && !app.IsCustomCursorVisible());
        // The recorded scene must already lack the cursor, so it has to be hidden before that
        // scene is drawn.
        CHILD_CHECK(quadsWith(cursorTexture) == 0);
        std::vector<std::vector<hgeVertex>> quads;
        std::vector<uint32_t> textures;
        for (const Video::NullBackend::Batch& b : backend->Batches())
            if (b.primType == HGEPRIM_QUADS)
                for (int i = 0; i < b.primCount; ++i) {
                    // A quad is four vertices in a row: quad 2 of a batch takes vertices 8 to 11.
                    quads.emplace_back(b.vertices.begin() + i * 4, b.vertices.begin() + i * 4 + 4);
                    textures.push_back(b.texture);
                }
        // The veil, then the five letters of "PAUSE" on the font's texture, last of all.
        CHILD_CHECK(quads.size() >= 6);
        // Guards the index below, because a failed check does not stop the body.
        if (quads.size() >= 6) {
            // Sixth from the end, with five letters drawn after it. Anything drawn later would
            // shift it and fail the checks.
            const std::vector<hgeVertex>& veil = quads[quads.size() - 6];
            // Texture 0 means that the quad is a plain colour.
            CHILD_CHECK(textures[quads.size() - 6] == 0);
            CHILD_CHECK(veil[0].col == 0xDD000000 && veil[2].col == 0xDD000000);
            // Vertices 0 and 2 are opposite corners, so these four values show that the veil
            // covers the whole 1024 by 768 screen.
            CHILD_CHECK(veil[0].x == 0 && veil[0].y == 0 && veil[2].x == 1024 && veil[2].y == 768);
            // The letters must be textured, and by something other than the cursor's picture.
            for (size_t i = quads.size() - 5; i < quads.size(); ++i) CHILD_CHECK(textures[i] != 0 && textures[i] != cursorTexture);
        }

        app.OnFocusGain();
        CHILD_CHECK(app.IsAppActive() && app.IsCustomCursorVisible());
        backend->ClearRecords();
        app.RenderScene();
        CHILD_CHECK(quadsWith(cursorTexture) == 1);
        // The colour of the veil may not appear on any vertex once the focus is back.
        for (const Video::NullBackend::Batch& b : backend->Batches())
            for (const hgeVertex& v : b.vertices) CHILD_CHECK(v.col != 0xDD000000);
    });
    EXPECT_EQ(failures, "");
}

TEST_F(GameAppTest, TheExitPathSavesTheProfilesEvenWhenItClearsTheFlag) {
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        // Only opens the question: the exit flag stays down until DoExit is called with true.
        Do("GetGameApp():Exit()");
        CScreenEx* dialog = GameManager::GetInstance()->GetCurrentScreen();
        CHILD_CHECK(dialog && dialog->GetName() == "data/Lua/Screens/DialogYesNo.lua");
        CHILD_CHECK(!app.GetExitFlag());
        Do("GetGameApp():DoExit(true)");
        CHILD_CHECK(app.GetExitFlag());
        // Takes the exit back, yet the profiles are saved on this path too.
        Do("GetGameApp():DoExit(false)");
        CHILD_CHECK(!app.GetExitFlag());
        // Closing the window while the logos run quits at once, without a save.
        TessikFramework::g_ExitConfirmation = false;
        CHILD_CHECK(TessikFramework::CEngine::ExitFunc());
        CHILD_CHECK(!app.GetExitFlag());
        // Afterwards it is the orderly exit, with a save; the engine is told not to close.
        TessikFramework::g_ExitConfirmation = true;
        // Answers false but raises the exit flag, so the application leaves through its own path.
        CHILD_CHECK(!TessikFramework::CEngine::ExitFunc());
        CHILD_CHECK(app.GetExitFlag());
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(Count("Info: Lua: exit dialog"), 1u);
    // One save for each call of DoExit and one for the last ExitFunc; closing during the logos
    // adds none.
    EXPECT_EQ(Count("Info: Lua: SaveProfiles"), 3u);
    EXPECT_TRUE(ErrorRows().empty()) << ::testing::PrintToString(ErrorRows());
}

TEST_F(GameAppTest, SettingsFromScriptsTakeEffectAndAreWritten) {
    const std::string ini = (storage / "app.ini").string();
    const std::string failures = RunGame([&](GameApp& app, Findings& findings) {
        // Both values have exact float forms, so they survive the way through script, audio
        // manager and ini file and can be compared with ==.
        Do("GetGameApp():SetSoundVolume(0.25) GetGameApp():SetMusicVolume(0.75)");
        CHILD_CHECK(app.GetAudioManager()->GetSoundVolume() == 0.25f);
        CHILD_CHECK(app.GetAudioManager()->GetMusicVolume() == 0.75f);
        // Lua assigns both answers at once to globals, which the next piece of script still sees
        // because all of them share one state.
        Do("sound, music = GetGameApp():GetSoundVolume(), GetGameApp():GetMusicVolume()");
        Do("Log('volumes ' .. sound .. ' ' .. music)");
        // On a wide desktop nothing forces full screen.
        Do("GetGameApp():SetFullScreen(false) Log('full screen ' .. tostring(GetGameApp():IsFullScreen()))");
        // What the engine calls after its own switch.
        CApplication::WindowedModeChangedFunc();
        std::string value;
        CHILD_CHECK(IniFile::Read(ini, "SYSTEM", "SoundVolume", value) && IniFile::ToFloat(value) == 0.25f);
        CHILD_CHECK(IniFile::Read(ini, "SYSTEM", "MusicVolume", value) && IniFile::ToFloat(value) == 0.75f);
        // The start had written 0, so this value can only come from the change made above.
        CHILD_CHECK(IniFile::Read(ini, "SYSTEM", "Windowed", value) && value == "1");
        Do("Log('cheats ' .. tostring(GetGameApp():AreCheatsEnabled()))");
        // The engine object is the application; the engine's own member still answers.
        Do("GetEngine():SetCursor('Pointer')");
        // The call went through GetEngine, but its effect shows on the application, so both are
        // the same object.
        CHILD_CHECK(app.GetCursor() == "Pointer");
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(TestSupport::EngineStartTest::MissingInOrder(
                  Rows(), {"Info: Lua: volumes 0.25 0.75", "Info: Lua: full screen false",
                           "Info: Lua: OnWindowedModeChanged", "Info: Lua: cheats false"}),
              "");
    EXPECT_TRUE(ErrorRows().empty()) << ::testing::PrintToString(ErrorRows());
}

// One way in which the start-up script's profile part can be broken, with the rows it should
// leave.
struct ProfileCase {
    const char* name;
    const char* script;  // the start-up script's profile part
    // Given without the "Lua error: " that the log puts in front; the test adds it before
    // comparing.
    std::vector<std::string> startErrors;
    std::vector<std::string> exitErrors;
    // What is left of a row after "Info: Lua: P" is cut off, so each entry begins with a blank.
    std::vector<std::string> calls;  // the profile manager's rows
};

// Makes gtest print the case's name instead of the raw bytes of the structure.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ProfileManagerFailureTest : public GameAppTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileManagerFailureTest, IsReportedAndTheStartAndTheExitGoOn) {
    // Replaces the script that SetUp wrote, before the child reads it.
    WriteStartUpScript(GetParam().script);
    const std::string failures = RunGame([](GameApp& app, Findings& findings) {
        CHILD_CHECK(GameManager::GetInstance()->GetCurrentScreen() != nullptr);
        // This row divides the log: errors before it belong to the start, errors after it to the
        // exit.
        CScriptManager::GetInstance()->DoString("Log('exit')");
        app.DoExit(true);
        // The flag is raised even though the save has failed in each of these cases.
        CHILD_CHECK(app.GetExitFlag());
    });
    EXPECT_EQ(failures, "");
    const std::vector<std::string> rows = Rows();
    // If the row is missing, the index equals the number of rows, which the next check catches
    // before the log is divided.
    const size_t exitRow = static_cast<size_t>(std::find(rows.begin(), rows.end(), "Info: Lua: exit") - rows.begin());
    ASSERT_LT(exitRow, rows.size());
    std::vector<std::string> start, exit, calls;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].compare(0, 7, "Error: ") == 0) (i < exitRow ? start : exit).push_back(rows[i].substr(7));
        // The prefix is 12 characters long, so "Info: Lua: P LoadProfiles" is kept as "
        // LoadProfiles".
        if (rows[i].compare(0, 12, "Info: Lua: P") == 0) calls.push_back(rows[i].substr(12));
    }
    // Takes its list by value, because the case's own lists are constant and may not be changed.
    auto reported = [](std::vector<std::string> messages) {
        for (std::string& m : messages) m = "Lua error: " + m;
        return messages;
    };
    // Whole lists are compared, so an error that is extra, missing or out of order fails the case.
    EXPECT_EQ(start, reported(GetParam().startErrors));
    EXPECT_EQ(exit, reported(GetParam().exitErrors));
    EXPECT_EQ(calls, GetParam().calls);
}

const char kNoManager[] = "GetProfileManager gave no profile manager";

// A missing manager is reported once and no method is tried. The number 5 passes as a manager, so
// each of the three calls at the start fails on its own, and the call at the exit fails too. A
// method that is missing does not stop the next one: LoadProfiles still runs after SetPlayersFile
// has failed. Level 0 in error() keeps Lua from adding a position to the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileManagerFailureTest,
    ::testing::Values(
        ProfileCase{"NoFunction", "", {"attempt to call a nil value"}, {"attempt to call a nil value"}, {}},
        ProfileCase{"NilManager", "function GetProfileManager() return nil end\n", {kNoManager}, {kNoManager}, {}},
        ProfileCase{"MissingMethods",
                    "P = {} function P:SetStoragePath() Log('P SetStoragePath') end\n"
                    "function P:LoadProfiles() Log('P LoadProfiles') end\n"
                    "function GetProfileManager() return P end\n",
                    {"attempt to call method 'SetPlayersFile' (a nil value)"},
                    {"attempt to call method 'SaveProfiles' (a nil value)"},
                    {" SetStoragePath", " LoadProfiles"}},
        ProfileCase{"FailingMethod",
                    "P = {} function P:SetStoragePath() end function P:SetPlayersFile() end\n"
                    "function P:LoadProfiles() error('broken players file', 0) end\n"
                    "function P:SaveProfiles() error('disk full', 0) end\n"
                    "function GetProfileManager() return P end\n",
                    {"broken players file"},
                    {"disk full"},
                    {}},
        ProfileCase{"NotAnObject", "function GetProfileManager() return 5 end\n",
                    {"method call:2: attempt to index local 'self' (a number value)",
                     "method call:2: attempt to index local 'self' (a number value)",
                     "method call:2: attempt to index local 'self' (a number value)"},
                    {"method call:2: attempt to index local 'self' (a number value)"},
                    {}}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

}  // namespace
