// The level screen on the Null backend with a seeded generator and the recording audio device:
// what it builds, the found-object flight (pulse in place, Bezier flight onto the task line,
// shrink and fade), the flying count and "OnAllItemsFound", meta objects, objects that no task
// lists, empty frames, objects still flying when the level goes, the questions, the random level
// music and the script classes.
#include "Screens/Level/LevelScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimExEntity.h"
#include "Entities/AnimationEffector.h"
#include "Framework/AudioManager.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/EntityManager.h"
#include "Framework/StringManager.h"
#include "Framework/Utils.h"
#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/TaskList.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Script/ScriptManager.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/GameScriptTest.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CAnimationEffector;
using TessikFramework::CEntity;

namespace {

// SetUp passes these names to ResetGlobals before it runs kJournal, which defines each of them
// again. A callback added to one of the two lists belongs in the other as well.
const char* const kCallbacks[] = {
    "DefaultOnScreenShown",           "OnButtonPress",          "DefaultOnObjectWillBeFound",
    "OnObjectWasFound",               "OnAllItemsFound",        "DefaultOnMetaObjectWillBeFound",
    "DefaultMetaObjectWasFound",      "CanSilhouetteBeShown",   "PanelOnSceneLoad",
    "OnScenePreLoad",
};

// Notes every level callback, with the level's clock, in the global list "calls".
const char* const kJournal =
    "local function note(s) calls[#calls + 1] = string.format('%.1f ', clock) .. s end\n"
    "function DefaultOnScreenShown() note('shown') end\n"
    "function OnButtonPress(b) note('press ' .. b) end\n"
    "function DefaultOnObjectWillBeFound(o) note('will ' .. o:GetName()) end\n"
    "function OnObjectWasFound(o) note('was ' .. o:GetName()) end\n"
    "function OnAllItemsFound() note('all') end\n"
    "function DefaultOnMetaObjectWillBeFound(o) note('metawill ' .. o:GetName()) end\n"
    "function DefaultMetaObjectWasFound(o) note('metawas ' .. o:GetName()) end\n"
    "function CanSilhouetteBeShown() note('can') return silhouettes end\n"
    "function PanelOnSceneLoad(panel) end\n"
    "function OnScenePreLoad(field) end\n";

// A frame of that size without texture; whoever gets it owns it.
hgeAnimation* Frame(float width, float height) { return new hgeAnimation(0, 1, 0, 0, 0, width, height); }

// Every test builds its own level on this fixture, drives it with Step and Run, and compares what
// the Lua callbacks noted through Journal. Times in the expected journals are seconds of the clock
// member, rounded to one decimal.
class LevelScreenTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        // This comes before kJournal because it creates the globals the journal works on: the list
        // "calls", the clock, and the answer that CanSilhouetteBeShown gives.
        ResetGlobals("calls = {} clock = 0 silhouettes = true", kCallbacks);
        host->DoString(kJournal);

        TestSupport::WriteWholeFile(folder / "data/lua/screens/panel.lua", "-- no panel objects\n");
        TestSupport::WriteWholeFile(folder / "Scene.lua", "-- the tests build the scene\n");
        TestSupport::WriteWholeFile(folder / "strings.txt",
                                    "[HGESTRINGTABLE]\nCOIN=\"Coin\"\nCOINS=\"Coins\"\nKEY=\"Key\"\n");
        StringManager::Instance()->LoadTable((folder / "strings.txt").string().c_str());

        // The override has to be in place before the engine is asked for its audio, so that the
        // check below finds the recording device and not real hardware.
        audiere::SetDefaultDeviceOverride(device.get());
        ASSERT_TRUE(engine.Audio().HasDevice());
        const std::string wav = sounds / "tone.wav";
        AudioFixtures::WriteWav(wav, AudioFixtures::Sine(441, 1, 44100, 440, 0.5), 1, 44100);
        // Only three of the four names the level can draw are loaded. The music test relies on
        // "music4" being absent.
        for (const char* music : {"music1", "music2", "music3"}) ASSERT_TRUE(engine.Audio().LoadMusic(music, wav, 1));
        ASSERT_TRUE(engine.Audio().LoadSound("ObjectFound", wav, 1));
        // Two separate generators are seeded: the flight paths draw from the engine's, the level
        // music from the C library's rand.
        hge.hge()->Random_Seed(1234);
        std::srand(1);
    }

    void TearDown() override {
        // The level and everything it built go before the engine.
        TestSupport::DestroyEveryRoot(engine.Manager());
        audiere::SetDefaultDeviceOverride(nullptr);
        GameScriptTest::TearDown();
    }

    // The zero-length update lets the manager take up the new level without moving the clock, so
    // whatever a test does next is still noted at 0.0. The manager owns the level; tests end it
    // with Destroy or leave it to TearDown.
    LevelScreen* NewLevel() {
        LevelScreen* level = new LevelScreen("Scene.lua");
        Step(0);
        return level;
    }

    // An object of the play field, with a frame of that size.
    CGameObject* Object(LevelScreen* level, const std::string& name, float x, float y, float size = 32) {
        // The last two arguments are the x and y scales, here 1, so the size on screen equals the
        // frame size.
        return level->GetPlayField()->CreateObject(name, Frame(size, size), x, y, 1, 0, 1, 1);
    }

    // The names keep the order given, which matters for silhouettes: the first object that has an
    // animation supplies it.
    static CTask Task(const std::string& singular, const std::string& plural, const std::vector<std::string>& names) {
        CTask task(singular, plural);
        for (const std::string& name : names) task.AddObject(name);
        return task;
    }

    // What the play field does before it reports a find.
    void Find(LevelScreen* level, CGameObject* object) {
        // The object leaves the field by RemoveObject, which keeps it alive for the flight.
        // DeleteObject would not do here, since the pointer is still used on the next line and by
        // the tests afterwards.
        level->GetPlayField()->RemoveObject(object->GetName());
        level->OnObjectFound(object);
    }
    void FindMeta(LevelScreen* level, CGameObject* object) {
        level->GetPlayField()->RemoveObject(object->GetName());
        level->OnMetaObjectFound(object);
    }

    // Frames of 10 ms until the clock has run that long.
    void Run(float seconds) {
        // Rounding instead of truncating keeps a product that falls just below a whole number from
        // losing a frame: Run(1.52f) gives 152 frames.
        const int frames = static_cast<int>(std::lround(seconds * 100));
        for (int i = 0; i < frames; ++i) Step(0.01f);
    }
    // The clock moves on and reaches Lua before the update, so a callback fired during a frame is
    // noted with the time at the end of that frame. Step(0) updates the entities and leaves the
    // time alone.
    void Step(float dt) {
        clock += dt;
        host->DoString("clock = " + ToString(clock));
        engine.Manager().Update(dt);
    }

    // The objects of that name the manager lists, asked by name: a freed object's address may
    // belong to a later entity.
    int ListedObjects(const std::string& name) const {
        return TestSupport::CountListed<CGameObject>(engine.Manager(), name);
    }

    // The flight effector of an object: its key-frame child with x keys.
    static CAnimationEffector* Flight(CGameObject* object) {
        // An object may carry other effectors, such as one that only scales, so having x keys is
        // what tells the flight apart. Null means that the object is not flying.
        for (CEntity* child : object->GetChildren())
            if (auto* effector = dynamic_cast<CAnimationEffector*>(child))
                if (effector->GetKeyCount(TessikFramework::ET_X) > 0) return effector;
        return nullptr;
    }

    // Keeps only the rows starting with the seven characters "Debug: " and cuts them off, so
    // "Debug: has_task_objects = 1" becomes "has_task_objects = 1".
    std::vector<std::string> DebugRows() const {
        std::vector<std::string> rows;
        for (const std::string& row : Rows())
            if (row.compare(0, 7, "Debug: ") == 0) rows.push_back(row.substr(7));
        return rows;
    }

    float clock = 0;
    // Members are destroyed in reverse order: the engine goes first, then the Null backend, the
    // recording device and last the folder with the sound file. Keep this order, so that the
    // engine never outlives what it plays from or through.
    AudioFixtures::TempFolder sounds;
    audiere::RefPtr<audiere::RecordingDevice> device{new audiere::RecordingDevice};
    TestSupport::NullEngine hge;
    TestSupport::AudioTestEngine engine;
};

TEST_F(LevelScreenTest, BuildsThePanelTheTaskListAndThePlayFieldInPlace) {
    LevelScreen* level = NewLevel();
    CPanel* panel = level->GetPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(level->GetTaskList(), nullptr);
    ASSERT_NE(level->GetPlayField(), nullptr);
    EXPECT_EQ(level->GetName(), "Scene.lua");
    EXPECT_EQ(level->GetPlayField()->GetName(), "Scene.lua");
    EXPECT_EQ(panel->GetParent(), level);
    EXPECT_FLOAT_EQ(panel->GetZ(), 97.4f);
    EXPECT_FLOAT_EQ(panel->GetLayer(), 1.0f);
    EXPECT_EQ(level->GetTaskList()->GetParent(), panel);
    EXPECT_FLOAT_EQ(level->GetTaskList()->GetZ(), 99.5f);
    EXPECT_EQ(level->GetPlayField()->GetParent(), level);
    // The panel took the focus; the play field waits for the end of the fade-in.
    EXPECT_EQ(engine.Manager().GetScreenStack().back(), panel);
    EXPECT_FALSE(level->GetPlayField()->IsEnabled());
}

// Starting at 0.2, the opacity has 0.8 to go and needs about 0.4 s for it. The checks at 0.3 s and
// 0.5 s therefore lie on either side of the end of the fade.
TEST_F(LevelScreenTest, TheFadeInSwitchesInputOnAndTheDestroyOffAtOnce) {
    LevelScreen* level = NewLevel();
    level->SetOpacity(0.2f);
    level->ScreenShow();
    EXPECT_FALSE(level->GetPanel()->IsInputAllowed());
    Run(0.3f);
    EXPECT_FALSE(level->GetPlayField()->IsEnabled());
    Run(0.2f);
    EXPECT_TRUE(level->GetPlayField()->IsEnabled());
    EXPECT_TRUE(level->GetPanel()->IsInputAllowed());
    EXPECT_EQ(Journal(), "0.4 shown");

    // No update runs between the call and the check: the input must be off when ScreenDestroy
    // returns, not a frame later.
    level->ScreenDestroy();
    EXPECT_FALSE(level->GetPlayField()->IsEnabled());
}

TEST_F(LevelScreenTest, TheLevelsFocusStopsAndResumesThePlayField) {
    LevelScreen* level = NewLevel();
    PlayField* field = level->GetPlayField();
    // The level itself must hold the focus first, because it is the level losing and regaining it
    // that pauses and resumes the field.
    engine.Manager().PushScreen(level);
    EXPECT_FALSE(field->IsPaused());
    TestSupport::ProbeScreen* above = engine.Add(new TestSupport::ProbeScreen("Dialog", nullptr));
    engine.Manager().PushScreen(above);
    EXPECT_TRUE(field->IsPaused());
    EXPECT_FALSE(level->GetPanel()->IsPaused());
    Step(0);
    // Destroy alone does not hand the focus back within this test's view; the field is checked
    // after the update that follows.
    above->Destroy();
    Step(0);
    EXPECT_FALSE(field->IsPaused());
}

TEST_F(LevelScreenTest, TheTaskIndexFollowsTheTasks) {
    LevelScreen* level = NewLevel();
    level->AddTask(Task("COIN", "COINS", {"Coin1", "Coin2"}));
    // "Coin2" stands in both tasks on purpose, to show which of them the index answers with.
    level->AddTask(Task("KEY", "", {"Key", "Coin2"}));
    EXPECT_TRUE(level->IsTaskObject("Coin1"));
    EXPECT_FALSE(level->IsTaskObject("Ghost"));
    EXPECT_EQ(level->GetTask("Ghost"), nullptr);
    ASSERT_NE(level->GetTask("Coin2"), nullptr);
    // The later task takes a shared name over.
    EXPECT_EQ(level->GetTask("Coin2")->GetTextSingular(), "KEY");
    EXPECT_TRUE(level->HasTask(CTask("KEY")));
    // Tasks are matched by their singular key, so the plural key of the first task finds nothing.
    EXPECT_FALSE(level->HasTask(CTask("COINS")));
    EXPECT_EQ(level->GetTasks().size(), 2u);
    EXPECT_TRUE(level->HasTaskObjects());
    level->ClearTasks();
    EXPECT_FALSE(level->IsTaskObject("Coin1"));
    EXPECT_FALSE(level->HasTaskObjects());
    const std::vector<std::string> rows = DebugRows();
    const std::vector<std::string> expected = {"Calling HasTaskObjects", "has_task_objects = 1",
                                               "Calling HasTaskObjects", "has_task_objects = 0"};
    // Each HasTaskObjects call logs two rows, and the two calls above make the last four. Earlier
    // rows may come from building the level, so only the tail is compared, and this check keeps
    // rows.end() - 4 inside the vector.
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()), expected);
}

TEST_F(LevelScreenTest, AFoundObjectPulsesInPlaceThenFliesOntoItsTaskLine) {
    LevelScreen* level = NewLevel();
    CGameObject* coin = Object(level, "Coin1", 600, 300, 40);
    level->AddTask(Task("COIN", "COINS", {"Coin1", "Coin2"}));
    // The list must be filled before the target is asked for, since the position is that of the
    // task's line. The check for (0, 0) below rules out the answer for a task without one.
    level->GetTaskList()->FillTaskList();
    const hgeVector target = level->GetTaskList()->GetTaskTargetPosition("Coin1");
    ASSERT_FALSE(target.x == 0 && target.y == 0) << "the task has no line";

    // The four draws the flight makes, in order, from the same seed.
    hge.hge()->Random_Seed(77);
    // Declarators are evaluated from left to right, so a is surely drawn before b. As arguments of
    // one call, the draws would have no fixed order.
    const float a = hge.hge()->Random_Float(0, 768), b = hge.hge()->Random_Float(0, 1024);
    const float c = hge.hge()->Random_Float(0, 768), d = hge.hge()->Random_Float(0, 1024);
    // Seeding again rewinds the generator, so the flight started by Find draws the same four
    // numbers.
    hge.hge()->Random_Seed(77);
    Find(level, coin);

    EXPECT_EQ(level->GetFlyingCount(), 1);
    // The find takes the name out of the task at once, not on arrival. Both the level's task and
    // the one attached to the coin are left with "Coin2" only.
    EXPECT_FALSE(level->IsTaskObject("Coin1"));
    EXPECT_EQ(level->GetTask("Coin2")->GetObjectNames(), std::vector<std::string>{"Coin2"});
    EXPECT_EQ(coin->GetTask().GetObjectNames(), std::vector<std::string>{"Coin2"});
    EXPECT_FLOAT_EQ(coin->GetZ(), level->GetPanel()->GetZ() + 100);
    EXPECT_FLOAT_EQ(coin->GetLayer(), 1.0f);
    EXPECT_EQ(Journal(), "0.0 will Coin1");

    CAnimationEffector* flight = Flight(coin);
    ASSERT_NE(flight, nullptr);
    // The pairs go in as (d, c) and (b, a): in each the y value, up to 768, was drawn before the x
    // value, up to 1024. Swapping them yields a different curve.
    const std::vector<BezierKey> keys = ComputeBezierKeys(600, 300, d, c, target.x, target.y, b, a, 20, 1.0f, 1.0f);
    // Twenty steps need 21 keys, because both ends of the curve have one. The loop compares keys
    // 0, 5, 10, 15 and 20, so start and target are both covered.
    ASSERT_EQ(flight->GetKeyCount(TessikFramework::ET_X), 21);
    for (size_t i = 0; i < keys.size(); i += 5) {
        SCOPED_TRACE(i);
        ASSERT_NE(flight->GetKey(TessikFramework::ET_X, keys[i].time), nullptr);
        EXPECT_FLOAT_EQ(flight->GetKey(TessikFramework::ET_X, keys[i].time)->value, keys[i].x);
        EXPECT_FLOAT_EQ(flight->GetKey(TessikFramework::ET_Y, keys[i].time)->value, keys[i].y);
    }

    // Half a second in, the object is still pulsing: its scale has changed but its position has
    // not.
    Run(0.5f);
    EXPECT_FLOAT_EQ(coin->GetX(), 600);
    EXPECT_FLOAT_EQ(coin->GetY(), 300);
    EXPECT_GT(coin->GetScaleX(), 1.0f);  // pulsing

    Run(1.52f);
    // At 2.02 s the coin has landed and is still fading out. The check that it is still listed
    // must come before the pointer is used again.
    ASSERT_EQ(ListedObjects("Coin1"), 1);
    EXPECT_NEAR(coin->GetX(), target.x, 1e-3);
    EXPECT_NEAR(coin->GetY(), target.y, 1e-3);
    // The object shrinks to a width of 20, so a frame 40 wide ends at a scale of 20 / 40 = 0.5.
    EXPECT_NEAR(coin->GetScaleX(), 20.0f / 40, 1e-4);
    EXPECT_EQ(level->GetFlyingCount(), 0);
    EXPECT_EQ(Journal(), "2.0 was Coin1");

    // Faded out and gone 0.3 s after the arrival.
    Run(0.4f);
    EXPECT_EQ(ListedObjects("Coin1"), 0);
}

// The finds are 1 s apart and each flight lasts 2 s, so the arrivals are at 2.0 and 3.0. The tasks
// are already empty at 1.0, yet "all" has to wait until the second coin lands.
TEST_F(LevelScreenTest, AllItemsAreFoundOnlyAfterTheLastArrival) {
    LevelScreen* level = NewLevel();
    CGameObject* first = Object(level, "Coin1", 400, 200);
    CGameObject* second = Object(level, "Coin2", 700, 400);
    level->AddTask(Task("COIN", "COINS", {"Coin1", "Coin2"}));
    level->GetTaskList()->FillTaskList();

    Find(level, first);
    Run(1.0f);
    Find(level, second);
    EXPECT_EQ(level->GetFlyingCount(), 2);
    Run(1.5f);
    EXPECT_EQ(level->GetFlyingCount(), 1);
    Run(1.0f);
    EXPECT_EQ(level->GetFlyingCount(), 0);
    EXPECT_EQ(Journal(), "0.0 will Coin1; 1.0 will Coin2; 2.0 was Coin1; 3.0 was Coin2; 3.0 all");
}

TEST_F(LevelScreenTest, AMetaFindNeitherCountsNorTriggersAllItemsFound) {
    LevelScreen* level = NewLevel();
    // Meta objects fly to this panel object, found by its name, and not to a task line. Its
    // position is what the lamp is compared with below.
    CGameObject* box = level->GetPanel()->CreateObject("CigarBoxUp", Frame(20, 20), 64, 700, 1, 0, 1, 1);
    CGameObject* coin = Object(level, "Coin1", 400, 200);
    CGameObject* meta = Object(level, "Lamp", 800, 100);
    level->AddTask(Task("COIN", "", {"Coin1"}));
    level->GetTaskList()->FillTaskList();

    Find(level, coin);
    Run(0.5f);
    FindMeta(level, meta);
    EXPECT_EQ(level->GetFlyingCount(), 1);
    // Journal returns only what was noted since it was last read, so each later expectation starts
    // after this point.
    EXPECT_EQ(Journal(), "0.0 will Coin1; 0.5 metawill Lamp");
    Run(2.1f);
    ASSERT_EQ(ListedObjects("Lamp"), 1);
    EXPECT_NEAR(meta->GetX(), box->GetX(), 1e-3);
    EXPECT_NEAR(meta->GetY(), box->GetY(), 1e-3);
    // The lamp, found at 0.5, is still in the air when "all" comes at 2.0: a meta object does not
    // hold it back. Its own arrival follows at 2.5.
    EXPECT_EQ(Journal(), "2.0 was Coin1; 2.0 all; 2.5 metawas Lamp");
    const std::vector<std::string> rows = DebugRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Meta object found: Lamp"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Meta object was found: Lamp"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "nflying_objects_ = 0"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Object found: Coin1"), rows.end());

    // A meta find alone never calls it.
    CGameObject* other = Object(level, "Vase", 500, 500);
    FindMeta(level, other);
    Run(3.0f);
    EXPECT_EQ(Journal(), "2.6 metawill Vase; 4.6 metawas Vase");
    EXPECT_EQ(ListedObjects("Vase"), 0);
}

// An object without a task counts as flying like any other. Whether "all" follows its arrival
// depends on the tasks that remain: "Coin1" is never found, so the first case must not report it.
TEST_F(LevelScreenTest, AnObjectOfNoTaskStillFliesCountsAndCallsBack) {
    const struct {
        const char* name;
        bool otherTaskOpen;
        const char* journal;
    } cases[] = {
        {"beside an open task", true, "0.0 will Stray; 2.0 was Stray"},
        {"with no task left", false, "0.0 will Stray; 2.0 was Stray; 2.0 all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreen* level = NewLevel();
        CGameObject* stray = Object(level, "Stray", 300, 300);
        if (c.otherTaskOpen) level->AddTask(Task("COIN", "", {"Coin1"}));
        level->GetTaskList()->FillTaskList();
        // The second case would otherwise start at the time the first one ended. The Lua copy
        // needs its own reset because Find notes its callback before the next Step sends the clock
        // over.
        clock = 0;
        host->DoString("clock = 0");

        Find(level, stray);
        EXPECT_EQ(level->GetFlyingCount(), 1);
        ASSERT_NE(Flight(stray), nullptr);
        Run(2.05f);
        // Onto (0, 0), where the objects of tasks without a line go.
        EXPECT_NEAR(stray->GetX(), 0, 1e-3);
        EXPECT_NEAR(stray->GetY(), 0, 1e-3);
        EXPECT_EQ(level->GetFlyingCount(), 0);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(level->IsTaskObject("Coin1"), c.otherTaskOpen);
        level->Destroy();
        Step(0);
    }
}

// The final scale is 20 divided by the frame width, which has no value for a width of 0. The
// object then keeps the 0.5 it was created with.
TEST_F(LevelScreenTest, AnEmptyFrameKeepsItsScaleInsteadOfDividingByZero) {
    LevelScreen* level = NewLevel();
    CGameObject* empty = level->GetPlayField()->CreateObject("Empty", Frame(0, 0), 300, 300, 1, 0, 0.5f, 0.5f);
    Find(level, empty);
    Run(2.05f);
    EXPECT_TRUE(std::isfinite(empty->GetScaleX()));
    EXPECT_FLOAT_EQ(empty->GetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(empty->GetScaleY(), 0.5f);
}

TEST_F(LevelScreenTest, ObjectsStillFlyingDieWithTheLevel) {
    LevelScreen* level = NewLevel();
    CGameObject* coin = Object(level, "Coin1", 400, 200);
    CGameObject* meta = Object(level, "Lamp", 800, 100);
    level->AddTask(Task("COIN", "", {"Coin1"}));
    level->GetTaskList()->FillTaskList();
    Find(level, coin);
    FindMeta(level, meta);
    Run(0.5f);
    // At 0.5 s both objects are in mid-flight, outside the play field's list, and must still go
    // with the level. The run afterwards passes the 2.0 s mark at which they would have arrived.
    level->Destroy();
    Step(0);
    Step(0);
    EXPECT_EQ(TestSupport::CountListed<LevelScreen>(engine.Manager()), 0);
    EXPECT_EQ(ListedObjects("Coin1"), 0);
    EXPECT_EQ(ListedObjects("Lamp"), 0);
    // No arrival reaches the freed level.
    Run(2.0f);
    EXPECT_EQ(Journal(), "0.0 will Coin1; 0.0 metawill Lamp");
}

TEST_F(LevelScreenTest, AnObjectDestroyedInFlightIsLetGoOf) {
    LevelScreen* level = NewLevel();
    CGameObject* coin = Object(level, "Coin1", 400, 200);
    level->AddTask(Task("COIN", "", {"Coin1"}));
    level->GetTaskList()->FillTaskList();
    Find(level, coin);
    Run(0.5f);
    // The pointer is dead after this, so the test asks only the level. The journal shows that the
    // flight's place is given up at the planned arrival, 2.0, with "all" but without "was Coin1",
    // as there is no object left to report.
    coin->Destroy();
    Run(2.0f);
    EXPECT_EQ(level->GetFlyingCount(), 0);
    EXPECT_EQ(Journal(), "0.0 will Coin1; 2.0 all");
}

TEST_F(LevelScreenTest, ASilhouetteComesFromTheFirstObjectThatHasOne) {
    LevelScreen* level = NewLevel();
    CGameObject* coin = Object(level, "Coin2", 400, 200, 48);
    // "Coin1" is not in the scene: it has no animation to show.
    level->AddTask(Task("COIN", "COINS", {"Coin1", "Coin2"}));
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    ASSERT_NE(silhouette, nullptr);

    // The second argument is the singular key of the task, not the name of an object. The script
    // is asked first, which leaves the "can" in the journal.
    level->OnQuestion("ShowSilhouette", "COIN");
    EXPECT_EQ(silhouette->GetAnimation(), coin->GetAnimationPtr());
    EXPECT_FALSE(silhouette->IsHidden());
    EXPECT_EQ(Journal(), "0.0 can");
    level->OnQuestion("HideSilhouette", "COIN");
    EXPECT_TRUE(silhouette->IsHidden());

    // A key of no task asks nothing.
    level->OnQuestion("ShowSilhouette", "KEY");
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(silhouette->IsHidden());
}

TEST_F(LevelScreenTest, AFalseCanSilhouetteBeShownShowsNothing) {
    LevelScreen* level = NewLevel();
    Object(level, "Coin1", 400, 200);
    level->AddTask(Task("COIN", "", {"Coin1"}));
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    host->DoString("silhouettes = false");
    level->OnQuestion("ShowSilhouette", "COIN");
    EXPECT_EQ(Journal(), "0.0 can");
    EXPECT_EQ(silhouette->GetAnimation(), nullptr);

    // A missing callback answers false too.
    host->DoString("CanSilhouetteBeShown = nil");
    level->OnQuestion("ShowSilhouette", "COIN");
    EXPECT_EQ(silhouette->GetAnimation(), nullptr);
}

// The script asked may change the tasks or the scene under the question.
TEST_F(LevelScreenTest, ASilhouetteSurvivesAScriptThatChangesTheLevelWhileAsked) {
    LevelScreen* level = NewLevel();
    Object(level, "Coin1", 400, 200);
    Object(level, "Key", 500, 200);
    level->AddTask(Task("COIN", "", {"Coin1"}));
    level->AddTask(Task("KEY", "", {"Key"}));
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    // Gives the script a handle on the level, so that the callback can change it in the middle of
    // the question.
    host->SetGlobal("theLevel", level);

    // The callback empties the very task list in which the question has just found its task.
    // Anything the level still held into that list would be dangling when the script returns.
    host->DoString("function CanSilhouetteBeShown() theLevel:ClearTasks() return true end");
    level->OnQuestion("ShowSilhouette", "COIN");
    EXPECT_EQ(level->GetTasks().size(), 0u);

    // An object the script deletes is not shown: its animation goes with it.
    level->AddTask(Task("KEY", "", {"Key"}));
    host->DoString("function CanSilhouetteBeShown() play_field:DeleteObject('Key') return true end");
    // The first question may have left an animation on the silhouette. Clearing it makes the null
    // check below speak for the second question alone.
    silhouette->SetAnimation(nullptr);
    level->OnQuestion("ShowSilhouette", "KEY");
    EXPECT_EQ(silhouette->GetAnimation(), nullptr);
    Step(0);
    Step(0);
    // Drops the Lua reference while the level still exists, before TearDown destroys it.
    host->DoString("theLevel = nil");
}

TEST_F(LevelScreenTest, QuestionsWaitForTheLevelsInputAndTheRestMeanNothing) {
    LevelScreen* level = NewLevel();
    CGameObject* coin = Object(level, "Coin1", 400, 200);
    level->AddTask(Task("COIN", "", {"Coin1"}));
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    // This is a copy of the stack, taken to prove later that the ignored questions opened no
    // screen.
    const std::list<CEntity*> stack = engine.Manager().GetScreenStack();
    // Entities still waiting to be taken up are counted too. No update runs in this test, so a new
    // entity could appear only among those.
    const size_t entities = engine.Manager().GetEntities().size() + engine.Manager().GetPending().size();

    level->SetAllowInput(false);
    level->OnQuestion("ShowSilhouette", "COIN");
    EXPECT_EQ(silhouette->GetAnimation(), nullptr);
    level->SetAllowInput(true);
    level->OnQuestion("ShowSilhouette", "COIN");
    EXPECT_EQ(silhouette->GetAnimation(), coin->GetAnimationPtr());
    // With input off, hiding is ignored just like showing, so the silhouette stays visible to the
    // end of the test.
    level->SetAllowInput(false);
    level->OnQuestion("HideSilhouette", "COIN");
    EXPECT_FALSE(silhouette->IsHidden());
    level->OnQuestion("Pause", "");
    level->SetAllowInput(true);

    for (const char* question : {"TutorialShown", "Unknown"}) level->OnQuestion(question, "");
    level->OnFlagQuestion("SetPaused", false);
    EXPECT_EQ(engine.Manager().GetScreenStack(), stack);
    EXPECT_EQ(engine.Manager().GetEntities().size() + engine.Manager().GetPending().size(), entities);
    // A single "can" shows that the first question was turned away before the script was asked.
    EXPECT_EQ(Journal(), "0.0 can");
    EXPECT_FALSE(silhouette->IsHidden());

    level->ButtonPress("Menu");
    EXPECT_EQ(Journal(), "0.0 press Menu");
}

TEST_F(LevelScreenTest, TheMusicIsDrawnWithRandAndLogged) {
    // Seeds whose first draw picks each of the four names.
    std::vector<unsigned> seeds(4, 0);
    // Zero marks a name without a seed yet, which is why the search starts at 1. The limit of 1000
    // ends the loop even if some remainder never turns up, and the assertion in the next loop then
    // reports it.
    for (unsigned seed = 1, found = 0; found < 4 && seed < 1000; ++seed) {
        std::srand(seed);
        const int r = std::rand() % 4;
        if (!seeds[r]) {
            seeds[r] = seed;
            ++found;
        }
    }
    engine.Audio().SetMusicVolume(0.5f, false);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        ASSERT_NE(seeds[r], 0u);
        const std::string name = "music" + std::to_string(r + 1);
        // Seeded directly before the level is built, so that its draw is the first one. A draw of
        // r stands for "music" followed by r + 1, so 0 gives "music1".
        std::srand(seeds[r]);
        LevelScreen* level = NewLevel();
        // The name is recorded even when no such music is loaded, as with "music4".
        EXPECT_EQ(GameManager::GetInstance()->GetMusicName(), name);
        // "music4" is not loaded: the music playing before goes on.
        if (r < 3) {
            ASSERT_NE(engine.Audio().GetCurrentMusic(), nullptr);
            EXPECT_EQ(engine.Audio().GetCurrentMusic(), engine.Audio().FindMusic(name));
        } else {
            // This holds because the loop goes in order: the round before, with r = 2, started
            // "music3".
            EXPECT_EQ(engine.Audio().GetCurrentMusic(), engine.Audio().FindMusic("music3"));
        }
        level->Destroy();
        Step(0);
    }
    const std::vector<std::string> rows = DebugRows();
    // One row for each of the four levels built, all with the volume set above.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Engine->AudioManager->GetMusicVolume() = 0.5"), 4);
}

// The script marks "Coin1" as found on the task it got through one name and reads the count
// through the other. One object left shows that GetTask hands out the stored task, not a copy.
TEST_F(LevelScreenTest, ScriptsReachTheLevelAndItsTasks) {
    host->DoString(
        "level = LevelScreen('Scene.lua')\n"
        "local coins = Task('COIN', 'COINS') coins:AddObject('Coin1') coins:AddObject('Coin2')\n"
        "level:AddTask(coins)\n"
        "level:AddTask(Task('KEY'))\n"
        "local tasks = level:GetTasks()\n"
        "result = tasks:size() .. ' ' .. tasks:get(0):GetTextSingular() .. ' ' .. tostring(tasks:get(2))\n"
        "  .. ' ' .. tostring(level:IsTaskObject('Coin2')) .. ' ' .. tostring(level:GetTask('Ghost'))\n"
        "  .. ' ' .. tostring(level:HasTask(Task('KEY'))) .. ' ' .. tostring(level:HasTaskObjects())\n"
        "level:GetTask('Coin1'):OnObjectFound('Coin1')\n"
        "left = level:GetTask('Coin2'):GetNumberOfObjects()\n"
        "panel_ok = level:GetPanel() ~= nil and level:GetTaskList() ~= nil\n"
        "local list = list_task and true\n"
        "level:ClearTasks()\n"
        "cleared = level:GetTasks():size()\n");
    // Checked first, because after a script error the globals read below would be missing or
    // incomplete.
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
    lua_getglobal(L, "result");
    // In order: two tasks, the key of task 0, nil for index 2 as get counts from 0, "Coin2"
    // listed, no task for "Ghost", a task with the key KEY, and objects still to find.
    EXPECT_STREQ(lua_tostring(L, -1), "2 COIN nil true nil true true");
    lua_pop(L, 1);
    lua_getglobal(L, "left");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_getglobal(L, "panel_ok");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_getglobal(L, "cleared");
    EXPECT_EQ(lua_tointeger(L, -1), 0);
    // Removes the three values pushed since the last pop, which leaves the Lua stack as it was.
    lua_pop(L, 3);
    // Dropping the only script reference and forcing a collection gives the collector every chance
    // to take the level, before the manager's list is searched for it.
    host->DoString("level = nil collectgarbage()");
    Step(0);
    // The script's level belongs to the entity manager, not to the collector.
    bool alive = false;
    for (CEntity* entity : engine.Manager().GetEntities())
        if (dynamic_cast<LevelScreen*>(entity)) alive = true;
    EXPECT_TRUE(alive);
}

TEST_F(LevelScreenTest, LoadLevelFadesTheLevelInFromAFifth) {
    host->DoString("load_level('Scene.lua')");
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{});
    auto* level = dynamic_cast<LevelScreen*>(GameManager::GetInstance()->GetCurrentScreen());
    // The panel is the newest screen; the level is its parent.
    ASSERT_EQ(level, nullptr);
    auto* panel = dynamic_cast<CPanel*>(GameManager::GetInstance()->GetCurrentScreen());
    ASSERT_NE(panel, nullptr);
    level = dynamic_cast<LevelScreen*>(panel->GetParent());
    ASSERT_NE(level, nullptr);
    // No update has run since load_level, so the opacity is still exactly the starting value.
    EXPECT_FLOAT_EQ(level->GetOpacity(), 0.2f);
    EXPECT_TRUE(level->IsFadingIn());
    // From 0.2 the fade takes about 0.4 s, so half a second is enough to see it end and the play
    // field switched on.
    Run(0.5f);
    EXPECT_EQ(Journal(), "0.4 shown");
    EXPECT_TRUE(level->GetPlayField()->IsEnabled());
}

}  // namespace
