// The play field on the Null backend with injected mouse, driven by a scene script written to the
// test's folder: the press-timing rule and the punishment, the picker, hover and the update order,
// tools, found objects, the script class, and objects that die while the play field points at
// them. Sounds go to the recording audio device.
#include "Screens/Level/PlayField/PlayField.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Entities/AdditionalHinterEntity.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/CursorBlockerEntity.h"
#include "Entities/GameAppMouse.h"
#include "Framework/AudioManager.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/SoundTrack.h"
#include "Platform/Audio/AudioFixtures.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/GameScriptTest.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;
using Op = audiere::RecordingStream::Op;

namespace {

const char* const kCallbacks[] = {
    "OnScenePreLoad", "DefaultOnSceneFree", "OnMouseMove",  "OnObjectMouseLeave", "OnObjectMouseEnter",
    "DefaultOnObjectMouseEnter", "OnUpdate", "OnToolApply", "OnObjectMouseDown", "OnObjectMouseUp",
    "OnSetTool", "OnToolFound", "GetFindableObjects", "GetAdditionalHintObjects", "StartExtraHint", "PanelOnSceneLoad",
};

// Notes the callbacks in the global list "calls" ("moves" only while logMoves is set); "runs"
// counts the runs of the file, "updates" the OnUpdate calls and "hovers" the
// DefaultOnObjectMouseEnter calls. A press on the object "Right" is not wrong.
const char kScene[] =
    "runs = runs + 1\n"
    "local function note(s) calls[#calls + 1] = s end\n"
    "local function name(o) return o and o:GetName() or 'nil' end\n"
    "function OnScenePreLoad(f) note('preload ' .. tostring(f == play_field)) end\n"
    "function DefaultOnSceneFree() note('free') end\n"
    "function OnMouseMove(a, b)\n"
    "  if logMoves then note(string.format('move %g,%g %g,%g', a.x, a.y, b.x, b.y)) end\n"
    "end\n"
    "function OnObjectMouseEnter(o) note('enter ' .. name(o)) end\n"
    "function OnObjectMouseLeave(o) note('leave ' .. name(o)) end\n"
    "function DefaultOnObjectMouseEnter(o) hovers = hovers + 1 end\n"
    "function OnUpdate(dt) updates = updates + 1 end\n"
    "function OnObjectMouseDown(o) note('down ' .. name(o)) return o:GetName() ~= 'Right' end\n"
    "function OnObjectMouseUp(o) note('up ' .. name(o)) end\n"
    "function OnToolApply(t, o) note('apply ' .. name(t) .. ' ' .. name(o)) end\n"
    "function OnSetTool(t) note('settool ' .. name(t)) end\n"
    "function OnToolFound(t) note('toolfound ' .. name(t)) end\n";

// The objects' 32 x 32 image is opaque but for the 8 x 8 texels around the hot spot in its centre.
const int kSize = 32, kHoleFrom = 12, kHoleTo = 20;
const char* const kSounds[] = {"WrongClick", "Penalty", "ToolSet"};

class PlayFieldTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        ResetGlobals("calls = {} runs = 0 updates = 0 hovers = 0 logMoves = false", kCallbacks);
        Write("Scene.lua", kScene);

        engine.SetScreenSize(1024, 768);
        engine.UseInterface(hge.hge());
        audiere::SetDefaultDeviceOverride(device.get());
        const std::string wav = Path("s.wav");
        AudioFixtures::WriteWav(wav, AudioFixtures::Sine(441, 1, 44100, 440, 0.5), 1, 44100);
        for (const char* name : kSounds) ASSERT_TRUE(engine.Audio().LoadSound(name, wav, 0.999f));

        texture = hge.hge()->Texture_Create(kSize, kSize);
        ASSERT_NE(texture, 0u);
        DWORD* pixels = hge.hge()->Texture_Lock(texture, false);
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool hole = x >= kHoleFrom && x < kHoleTo && y >= kHoleFrom && y < kHoleTo;
                pixels[y * kSize + x] = hole ? 0x00FFFFFF : 0xFFFFFFFF;
            }
        hge.hge()->Texture_Unlock(texture);
        std::srand(7);
    }

    void TearDown() override {
        SetGameAppQueries(GameAppQueries());
        GetGameAppMouse()->SetSystemMousePosEnabled(true);
        audiere::SetDefaultDeviceOverride(nullptr);
        GameScriptTest::TearDown();
    }

    // A play field of no level with the scene script loaded, switched on and adopted.
    PlayField* NewField() {
        PlayField* field = new PlayField(nullptr);
        field->Load("Scene.lua");
        field->SetEnabled(true);
        Step();
        Journal();
        return field;
    }

    CGameObject* Object(PlayField* field, const std::string& name, float x, float y, float z) {
        hgeAnimation* animation = new hgeAnimation(texture, 1, 0, 0, 0, kSize, kSize);
        animation->SetHotSpot(kSize / 2, kSize / 2);
        return field->CreateObject(name, animation, x, y, z, 0, 1, 1);
    }

    // One frame of the given length.
    void Step(float dt = 0) {
        hge.RunFrames(1, [&](int) {
            // As the engine's own frame does, before the entities read the mouse.
            float x = 0, y = 0;
            hge.hge()->Input_GetMousePos(&x, &y);
            engine.SetMousePosition(x, y);
            engine.Frame(dt);
        });
    }
    void MoveTo(float x, float y) {
        hge.MouseMove(x, y);
        Step();
    }
    // A left click after a pause of gap seconds, in frames of no time.
    void ClickAfter(float gap) {
        Step(gap);
        hge.MouseDown();
        Step();
        hge.MouseUp();
        Step();
    }

    int Played(const char* sound) {
        TessikFramework::CSoundTrack* track = engine.Audio().FindSound(sound);
        return track ? static_cast<audiere::RecordingStream*>(track->GetStream())->Count(Op::Play) : -1;
    }

    int Global(const char* name) { return std::stoi(Eval(name)); }

    std::string NameAt(PlayField* field, float x, float y) {
        CGameObject* found = field->FindObjectByPos(x, y);
        return found ? found->GetName() : "nil";
    }

    audiere::RefPtr<audiere::RecordingDevice> device{new audiere::RecordingDevice};
    TestSupport::NullEngine hge;
    TestSupport::AudioTestEngine engine;
    HTEXTURE texture = 0;
};

// Presses on empty scene (wrong) or on "Right" (not wrong), each after its gap; the press, 1-based,
// after which the play field was punished, or 0.
struct PressCase {
    const char* what;
    std::vector<float> gaps;
    std::vector<bool> wrong;  // empty: every press wrong
    int punishedAt;
};

TEST_F(PlayFieldTest, QuickWrongPressesArePunishedAtTheThirdAfterTheFirst) {
    const PressCase cases[] = {
        {"a pause, then three quick ones", {1.0f, 0.2f, 0.2f, 0.2f}, {}, 4},
        {"a pause, then two quick ones", {1.0f, 0.2f, 0.2f}, {}, 0},
        {"a pause of 0.9 s in between resets", {1.0f, 0.2f, 0.2f, 0.9f, 0.2f, 0.2f}, {}, 0},
        {"and the count starts again", {1.0f, 0.2f, 0.9f, 0.2f, 0.2f, 0.2f}, {}, 6},
        {"0.85 s is no longer quick", {1.0f, 0.2f, 0.2f, 0.85f, 0.2f}, {}, 0},
        {"a right press neither counts nor resets", {1.0f, 0.2f, 0.2f, 0.2f, 0.2f},
         {true, true, false, true, true}, 5},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayField* field = NewField();
        Object(field, "Right", 600, 300, 1);
        const int wrongBefore = Played("WrongClick"), penaltyBefore = Played("Penalty");
        int punishedAt = 0, wrongPresses = 0;
        for (size_t i = 0; i < c.gaps.size() && !punishedAt; ++i) {
            const bool wrong = c.wrong.empty() || c.wrong[i];
            MoveTo(wrong ? 400.0f : 600.0f, 290);
            ClickAfter(c.gaps[i]);
            wrongPresses += wrong;
            if (!field->IsEnabled()) punishedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(punishedAt, c.punishedAt);
        EXPECT_EQ(Played("WrongClick") - wrongBefore, wrongPresses);
        EXPECT_EQ(Played("Penalty") - penaltyBefore, c.punishedAt ? 1 : 0);
        if (punishedAt) {
            EXPECT_EQ(field->GetWrongClicksCount(), 0u);
            ASSERT_NE(field->GetCursorBlocker(), nullptr);
            EXPECT_NE(field->GetCursorBlocker()->GetEffector(), nullptr);
            // Input stays off while the cursor is dragged: presses do nothing.
            hge.MouseDown();
            Step();
            hge.MouseUp();
            Step();
            EXPECT_EQ(Played("WrongClick") - wrongBefore, wrongPresses);
        }
        field->Destroy();
        Step();
    }
}

TEST_F(PlayFieldTest, AfterDisablePunishmentTheCountRunsButNothingPunishes) {
    // The switch is process-wide and never comes back on: this runs in a child process.
    const auto child = [&] {
        PlayField* field = NewField();
        Eval("play_field:DisablePunishment()");
        bool ok = !PlayField::IsPunishmentEnabled();
        const float gaps[] = {1.0f, 0.2f, 0.2f, 0.2f, 0.2f};
        const uint32_t counts[] = {0, 1, 2, 0, 1};
        for (int i = 0; i < 5; ++i) {
            MoveTo(400, 300);
            ClickAfter(gaps[i]);
            ok = ok && field->IsEnabled() && field->GetWrongClicksCount() == counts[i];
        }
        ok = ok && Played("WrongClick") == 5 && Played("Penalty") == 0;
        // No leak check, no teardown: the child only reports.
        _exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(PlayField::IsPunishmentEnabled());
}

TEST_F(PlayFieldTest, APunishmentWhereNoPathFitsLeavesThePointerFree) {
    PlayField* field = NewField();
    CursorBlockerEntity* blocker = field->GetCursorBlocker();
    ASSERT_NE(blocker, nullptr);
    const hgeVector corner(1023, 767);
    for (const CursorPath& path : blocker->GetPaths()) ASSERT_FALSE(blocker->PathFitsScreen(path, corner));

    // Three quick wrong presses in the corner (the blocker follows the free pointer there).
    MoveTo(corner.x, corner.y);
    for (float gap : {1.0f, 0.2f, 0.2f, 0.2f}) ClickAfter(gap);
    EXPECT_FALSE(field->IsEnabled());
    EXPECT_EQ(Played("Penalty"), 1);
    EXPECT_EQ(blocker->GetEffector(), nullptr);
    EXPECT_TRUE(GetGameAppMouse()->IsSystemMousePosEnabled());
    MoveTo(700, 500);
    EXPECT_EQ(GetGameMousePos().x, 700);
    EXPECT_EQ(GetGameMousePos().y, 500);

    // In the middle of the screen the same punishment drags the pointer.
    Step(1.0f);
    field->Punish();
    EXPECT_NE(blocker->GetEffector(), nullptr);
    EXPECT_FALSE(GetGameAppMouse()->IsSystemMousePosEnabled());
}

// The level loses the focus in the middle of a drag (a dialog over it): the stopped play field
// gives the pointer back at once, and on its return the drag is over, while the second without
// input runs on from where it stopped.
TEST_F(PlayFieldTest, APauseInTheMiddleOfADragEndsItAndFreesThePointer) {
    LevelScreen* level = new LevelScreen("Scene.lua");
    PlayField* field = level->GetPlayField();
    ASSERT_NE(field, nullptr);
    CursorBlockerEntity* blocker = field->GetCursorBlocker();
    ASSERT_NE(blocker, nullptr);
    field->SetEnabled(true);
    // On top of the screen stack, as a script's SetFocusTo leaves it.
    engine.Manager().PushScreen(level);
    MoveTo(512, 384);
    Step();

    field->Punish();
    for (int i = 0; i < 30; ++i) Step(0.01f);
    ASSERT_FALSE(GetGameAppMouse()->IsSystemMousePosEnabled());
    ASSERT_NE(blocker->GetEffector(), nullptr);

    CScreenEx* dialog = new CScreenEx("Dialog");
    ASSERT_TRUE(field->IsPaused());
    EXPECT_TRUE(GetGameAppMouse()->IsSystemMousePosEnabled());
    EXPECT_EQ(blocker->GetEffector(), nullptr);
    for (int i = 0; i < 10; ++i) {
        MoveTo(200.0f + 10.0f * static_cast<float>(i), 600);
        Step(0.1f);
        EXPECT_EQ(GetGameMousePos(), hgeVector(200.0f + 10.0f * static_cast<float>(i), 600)) << i;
    }
    EXPECT_FALSE(field->IsEnabled());

    // Back: the pointer stays the player's and the blocker follows it for the next punishment.
    dialog->Destroy();
    Step();
    ASSERT_FALSE(field->IsPaused());
    for (int i = 0; i < 5; ++i) {
        MoveTo(300, 500 - 10.0f * static_cast<float>(i));
        EXPECT_TRUE(GetGameAppMouse()->IsSystemMousePosEnabled());
        EXPECT_EQ(GetGameMousePos(), hgeVector(300, 500 - 10.0f * static_cast<float>(i)));
    }
    EXPECT_FLOAT_EQ(blocker->GetScrX(), 300);
    EXPECT_FLOAT_EQ(blocker->GetScrY(), 460);
    // 0.3 s of the second had passed before the dialog; the rest comes after it.
    Step(0.6f);
    Step(0.01f);
    EXPECT_FALSE(field->IsEnabled());
    Step(0.15f);
    Step(0.01f);
    EXPECT_TRUE(field->IsEnabled());

    field->Punish();
    Step(0.01f);
    EXPECT_NE(blocker->GetEffector(), nullptr);
    EXPECT_FALSE(GetGameAppMouse()->IsSystemMousePosEnabled());
}

TEST_F(PlayFieldTest, ThePickerFindsTheHighestOwnZAndSeesThroughTransparentTexels) {
    PlayField* field = NewField();
    // Low at (100 + 200, 100) and High 10 px to its right: both opaque at (296, 90); High's
    // hole at (312, 100); (290, 100) is Low's alone, (320, 100) High's alone.
    CGameObject* low = Object(field, "Low", 300, 100, 1);
    CGameObject* high = Object(field, "High", 310, 100, 2);
    EXPECT_EQ(NameAt(field, 296, 90), "High");
    EXPECT_EQ(NameAt(field, 312, 100), "Low");
    EXPECT_EQ(NameAt(field, 290, 100), "Low");
    EXPECT_EQ(NameAt(field, 320, 100), "High");
    EXPECT_EQ(NameAt(field, 300, 100), "High");  // through Low's own hole
    EXPECT_EQ(NameAt(field, 500, 500), "nil");

    // Equal z: the later object.
    low->SetZ(2);
    EXPECT_EQ(NameAt(field, 296, 90), "High");
    low->SetZ(2.5f);
    EXPECT_EQ(NameAt(field, 296, 90), "Low");

    // The own z decides, not the sum up the parent chain.
    low->SetZ(1);
    CEntity* deep = engine.Add(new CEntity());
    deep->AttachTo(field);
    deep->SetZ(5);
    low->AttachTo(deep);
    EXPECT_EQ(NameAt(field, 296, 90), "High");
    low->AttachTo(field);

    // Never found: hidden, opacity 0, an ignored name, the carried tool.
    struct {
        const char* what;
        std::function<void()> make, undo;
    } never[] = {
        {"hidden", [&] { high->Hide(); }, [&] { high->Show(); }},
        {"opacity 0", [&] { high->SetOpacity(0); }, [&] { high->SetOpacity(1); }},
        {"ignored", [&] { field->IgnoreOnTestPoint("High"); }, [&] { field->DoNotIgnoreOnTestPoint("High"); }},
        {"the tool", [&] { field->SetTool(high); }, [&] { field->SetTool(nullptr); }},
    };
    for (const auto& c : never) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_EQ(NameAt(field, 296, 90), "Low");
        EXPECT_EQ(NameAt(field, 320, 100), "nil");
        c.undo();
        high->SetXY(310, 100);
        EXPECT_EQ(NameAt(field, 296, 90), "High");
    }
    EXPECT_TRUE(field->IsIgnoredOnTestPoint(nullptr) == false);

    // The transform is undone before the texel is read: twice as large, the hole is too.
    CGameObject* big = Object(field, "Big", 600, 500, 0);
    big->SetScale(2);
    EXPECT_EQ(NameAt(field, 625, 500), "Big");
    EXPECT_EQ(NameAt(field, 606, 500), "nil");
    big->SetAngle(3.1415927f / 2);
    EXPECT_EQ(NameAt(field, 600, 525), "Big");
    // Scale 0: no reach, no division.
    big->SetScale(0);
    EXPECT_EQ(NameAt(field, 600, 500), "nil");

    // No texture, or no animation: never hit.
    field->CreateObject("Ghost", new hgeAnimation(0, 1, 0, 0, 0, 32, 32), 800, 100, 9, 0, 1, 1);
    field->CreateObject("Empty", nullptr, 800, 100, 9, 0, 1, 1);
    EXPECT_EQ(NameAt(field, 800, 100), "nil");

    // A second object of a name is found and listed; the name gives the newer one.
    CGameObject* twin = Object(field, "Low", 300, 300, 1);
    EXPECT_EQ(field->FindObjectByPos(300, 290), twin);
    EXPECT_EQ(field->FindObjectByPos(290, 100), low);
    EXPECT_EQ(field->GetObject("Low"), twin);
    EXPECT_EQ(field->GetObjects().size(), 6u);
}

TEST_F(PlayFieldTest, HoverAndTheUpdateOrderReachTheScript) {
    PlayField* field = NewField();
    Object(field, "Edge", 0, 300, 1);
    Object(field, "Low", 300, 300, 1);
    Object(field, "High", 310, 300, 2);
    host->DoString("logMoves = true");

    // OnMouseMove and OnUpdate every enabled update, moved or not.
    const int updates = Global("updates");
    Step(0.01f);
    Step(0.01f);
    EXPECT_EQ(Journal(), "move 0,0 0,0; move 0,0 0,0");
    EXPECT_EQ(Global("updates"), updates + 2);

    // With the custom cursor hidden nothing enters or leaves; the hover still counts.
    MoveTo(290, 300);
    EXPECT_EQ(Journal(), "move 0,0 290,300");
    EXPECT_EQ(field->GetHoverObject()->GetName(), "Low");
    EXPECT_EQ(Global("hovers"), 1);
    host->DoString("logMoves = false");
    Step();
    EXPECT_EQ(Global("hovers"), 2);

    SetGameAppQueries(GameAppQueries{[] { return true; }, {}});
    MoveTo(320, 300);
    EXPECT_EQ(Journal(), "leave Low; enter High");
    MoveTo(600, 600);
    EXPECT_EQ(Journal(), "leave High");
    MoveTo(320, 300);
    EXPECT_EQ(Journal(), "enter High");
    MoveTo(600, 600);
    Journal();

    // x = 0 gives no enter, from empty space; moving on over the same object gives none either.
    MoveTo(0, 290);
    EXPECT_EQ(field->GetHoverObject()->GetName(), "Edge");
    MoveTo(5, 290);
    EXPECT_EQ(Journal(), "");

    // Disabled or stopped: none of it.
    field->SetEnabled(false);
    const int frozen = Global("updates");
    MoveTo(320, 300);
    field->SetEnabled(true);
    field->Stop();
    MoveTo(600, 600);
    EXPECT_EQ(Global("updates"), frozen);
    EXPECT_EQ(Journal(), "");
    field->Go();
    Step();
    EXPECT_EQ(Global("updates"), frozen + 1);
    EXPECT_EQ(Journal(), "leave Edge");

    // Presses and releases over an object; none while disabled.
    MoveTo(290, 300);
    Journal();
    ClickAfter(1.0f);
    EXPECT_EQ(Journal(), "down Low; up Low");
    field->SetEnabled(false);
    ClickAfter(1.0f);
    EXPECT_EQ(Journal(), "");
}

TEST_F(PlayFieldTest, AToolIsCarriedAppliedAsAWrongPressAndGoesHome) {
    PlayField* field = NewField();
    CGameObject* key = Object(field, "Key", 300, 300, 1);
    CGameObject* door = Object(field, "Door", 600, 300, 2);
    MoveTo(400, 400);
    host->DoString("play_field:SetTool(play_field:GetObject('Key'))");
    EXPECT_EQ(Journal(), "settool Key");
    EXPECT_EQ(Played("ToolSet"), 1);
    EXPECT_EQ(field->GetTool(), key);
    EXPECT_EQ(Eval("play_field:GetToolName()"), "Key");
    EXPECT_EQ(Eval("play_field:GetOldToolX() .. ',' .. play_field:GetOldToolY()"), "300,300");
    EXPECT_FLOAT_EQ(key->GetZ(), 2.01f);
    EXPECT_TRUE(key->IsVisible());

    // It follows the mouse and the picker looks through it.
    MoveTo(450, 420);
    EXPECT_EQ(key->GetScrX(), 450);
    EXPECT_EQ(key->GetScrY(), 420);
    EXPECT_EQ(NameAt(field, 450, 410), "nil");

    // Over empty scene the press keeps the tool.
    ClickAfter(1.0f);
    EXPECT_EQ(field->GetTool(), key);
    EXPECT_EQ(Played("WrongClick"), 1);

    // On an object: put down, applied, and still a wrong press.
    MoveTo(600, 290);
    ClickAfter(1.0f);
    EXPECT_EQ(Journal(), "apply Key Door; up Door");
    EXPECT_EQ(field->GetTool(), nullptr);
    EXPECT_EQ(Eval("play_field:GetToolName()"), "");
    EXPECT_EQ(Played("WrongClick"), 2);
    // Putting the tool down reset the clock: the apply counted as a quick wrong press.
    EXPECT_EQ(field->GetWrongClicksCount(), 1u);
    EXPECT_EQ(door->GetName(), "Door");

    // Home 0.3 s later, not before (a timed action runs in the frame after its delay is over).
    Step(0.2f);
    Step(0.01f);
    EXPECT_EQ(key->GetX(), 600);
    Step(0.15f);
    Step(0.01f);
    EXPECT_EQ(key->GetX(), 300);
    EXPECT_EQ(key->GetY(), 300);
    EXPECT_EQ(key->GetZ(), 1);

    // A second tool taken while one is carried: the first stays where it is.
    field->SetTool(key);
    MoveTo(500, 500);
    field->SetTool(door);
    Step(0.5f);
    EXPECT_EQ(key->GetX(), 500);
    EXPECT_EQ(field->GetTool(), door);
    EXPECT_EQ(Journal(), "settool Key; settool Door");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST_F(PlayFieldTest, ObjectsThatDieLeaveThePlayFieldAtOnce) {
    PlayField* field = NewField();
    Object(field, "Hovered", 300, 300, 1);
    Object(field, "Tool", 500, 500, 1);
    CGameObject* orphan = Object(field, "Orphan", 700, 300, 1);
    MoveTo(300, 290);
    host->DoString("play_field:SetTool(play_field:GetObject('Tool'))");
    ASSERT_EQ(field->GetHoverObject()->GetName(), "Hovered");
    ASSERT_EQ(field->GetToolName(), "Tool");

    // A script's own Destroy, not DeleteObject.
    host->DoString("play_field:GetObject('Hovered'):Destroy() play_field:GetTool():Destroy()");
    EXPECT_EQ(field->GetHoverObject(), nullptr);
    EXPECT_EQ(field->GetTool(), nullptr);
    EXPECT_FALSE(field->HasObject("Hovered"));
    EXPECT_EQ(Eval("play_field:GetObject('Tool')"), "nil");
    EXPECT_EQ(Eval("play_field:GetObjects():size()"), "1");

    // Deleted by the entity manager: hover, presses and the picker go on over the spot.
    Step();
    Step();
    MoveTo(300, 291);
    ClickAfter(1.0f);
    EXPECT_EQ(NameAt(field, 300, 290), "nil");

    // An object whose parent dies goes with it, and is forgotten before it is freed.
    CEntity* holder = engine.Add(new CEntity());
    Step();
    orphan->AttachTo(holder);
    holder->Destroy();
    Step();
    Step();
    EXPECT_EQ(NameAt(field, 700, 290), "nil");
    EXPECT_EQ(field->GetObjects().size(), 0u);

    // A tool put down and destroyed before it is sent home.
    CGameObject* spare = Object(field, "Spare", 400, 400, 1);
    field->SetTool(spare);
    field->SetTool(nullptr);
    spare->Destroy();
    Step(0.2f);
    Step(0.2f);
    Step(0.01f);
    Step(0.01f);
    EXPECT_EQ(field->GetOwnTimer().GetActionCount(), 0u);
    // And one that was removed (so no longer the play field's) and deleted while carried.
    CGameObject* loose = Object(field, "Loose", 400, 400, 1);
    field->SetTool(loose);
    field->RemoveObject("Loose");
    loose->Destroy();
    Step();
    Step();
    EXPECT_EQ(field->GetTool(), nullptr);
    MoveTo(410, 410);
}

TEST_F(PlayFieldTest, FoundObjectsLeaveTheSceneAboveEverything) {
    PlayField* field = NewField();
    CGameObject* coin = Object(field, "Coin", 300, 300, 3);
    CGameObject* gem = Object(field, "Gem", 400, 300, 1);
    CGameObject* lock = Object(field, "Lock", 500, 300, 2);
    CGameObject* key = Object(field, "Key", 600, 300, 1);
    MoveTo(300, 290);
    ClickAfter(1.0f);
    ClickAfter(0.2f);
    ClickAfter(0.2f);
    ASSERT_EQ(field->GetWrongClicksCount(), 2u);
    Journal();

    host->DoString("play_field:OnObjectFound(play_field:GetObject('Coin'))");
    EXPECT_EQ(Journal(), "leave Coin");
    EXPECT_EQ(field->GetWrongClicksCount(), 0u);
    EXPECT_FLOAT_EQ(coin->GetZ(), 4.01f);
    EXPECT_EQ(coin->GetLayer(), 1.0f);
    EXPECT_EQ(coin->GetParent(), nullptr);
    EXPECT_FALSE(field->HasObject("Coin"));
    EXPECT_EQ(field->GetHoverObject(), nullptr);

    field->OnMetaObjectFound(gem);
    EXPECT_FLOAT_EQ(gem->GetZ(), 3.01f);
    EXPECT_EQ(gem->GetLayer(), 0.0f);
    EXPECT_FALSE(field->HasObject("Gem"));

    field->OnToolFound(key, lock);
    EXPECT_EQ(Journal(), "toolfound Key");
    EXPECT_TRUE(field->GetObjects().empty());
    EXPECT_FALSE(key->IsDead());
    EXPECT_FALSE(lock->IsDead());
    // Not the play field's any more: a later removal by name does nothing.
    field->RemoveObject("Key");
    EXPECT_EQ(Eval("play_field:GetMaxObjectsZ()"), "0.0099999997764826");
    for (CGameObject* object : {coin, gem, lock, key}) object->Destroy();
    Step();
}

TEST_F(PlayFieldTest, TheScriptClass) {
    PlayField* field = new PlayField(nullptr);
    Step();
    EXPECT_EQ(Eval("play_field == nil"), "false");
    host->DoString("anim = nil");
    luabind::globals(L)["anim"] = new hgeAnimation(texture, 1, 0, 0, 0, kSize, kSize);
    field->Load("Scene.lua");
    EXPECT_EQ(field->GetName(), "Scene.lua");
    EXPECT_EQ(Journal(), "preload true");
    const std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: Play field loading - Scene.lua"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: Play field loaded - Scene.lua"), rows.end());

    host->DoString("o = play_field:CreateObject('Key', anim, 300, 200, 4, 90, 2, 3) anim = nil");
    CGameObject* key = field->GetObject("Key");
    ASSERT_NE(key, nullptr);
    EXPECT_FLOAT_EQ(key->GetAngle(), 3.1415927f / 2);
    EXPECT_EQ(key->GetScaleY(), 3);
    EXPECT_EQ(key->GetParent(), field);
    EXPECT_EQ(Eval("play_field:HasObject('Key')"), "true");
    EXPECT_EQ(Eval("play_field:GetObject('Nope')"), "nil");
    EXPECT_EQ(Eval("play_field:GetLevelScreen()"), "nil");
    EXPECT_EQ(Eval("play_field:FindObjectByPos(Vector(300, 200)):GetName()"), "Key");
    EXPECT_EQ(Eval("play_field:GetMaxObjectsZ()"), "4.0100002288818");

    // vector_object: a copy; out of range gives nil or does nothing.
    EXPECT_EQ(Eval("play_field:GetObjects():get(0):GetName()"), "Key");
    host->DoString("v = play_field:GetObjects() v:push_back(o) v:erase(5) v:erase(-1)");
    EXPECT_EQ(Eval("v:size() .. ' ' .. tostring(v:empty()) .. ' ' .. tostring(v:get(2)) .. tostring(v:get(-1))"),
              "2 false nilnil");
    host->DoString("v:erase(0) v:erase(0)");
    EXPECT_EQ(Eval("v:empty()"), "true");
    EXPECT_EQ(field->GetObjects().size(), 1u);

    // Silhouettes: the registered one's animation, hidden; otherwise the object's own.
    CGameObject* shadow =
        field->CreateObject("KeyShadow", new hgeAnimation(texture, 1, 0, 0, 0, kSize, kSize), 0, 0, 0, 0, 1, 1);
    host->DoString("play_field:RegisterObjectSilhouette('Key', 'KeyShadow')");
    EXPECT_TRUE(shadow->IsHidden());
    EXPECT_EQ(field->GetSilhouetteAnimation("Key"), shadow->GetAnimationPtr());
    EXPECT_EQ(field->GetSilhouetteAnimation("KeyShadow"), shadow->GetAnimationPtr());
    EXPECT_EQ(field->GetSilhouetteAnimation("Nope"), nullptr);
    host->DoString("play_field:DeleteObject('KeyShadow') play_field:DeleteObject('Nope')");
    EXPECT_EQ(field->GetSilhouetteAnimation("Key"), key->GetAnimationPtr());
    EXPECT_TRUE(shadow->IsDead());

    // Script timers are ticked with the play field while it is enabled, in the order they were
    // handed out.
    host->DoString("t1 = play_field:GetTimer() t2 = play_field:GetTimer()");
    Timer* second = field->GetTimer();
    Timer* first = field->GetTimer();
    std::string ticks;
    second->AddAction([&] { ticks += "2"; }, 0.05f, "second");
    first->AddAction([&] { ticks += "1"; }, 0.05f, "first");
    Step(0.1f);
    EXPECT_EQ(ticks, "");
    host->DoString("play_field:SetEnabled(true) play_field:Stop() play_field:Go()");
    EXPECT_TRUE(field->IsEnabled());
    Step(0.1f);
    Step(0.01f);
    EXPECT_EQ(ticks, "21");
    host->DoString("play_field:SetTool(o) play_field:ResetWrongClicksCount() play_field:SetTool(nil)");
    EXPECT_EQ(Journal(), "settool Key");

    // The scene script runs again on GainFocus.
    const int runs = Global("runs");
    host->DoString("play_field:GainFocus()");
    EXPECT_EQ(Global("runs"), runs + 1);
    host->DoString("play_field:IgnoreOnTestPoint('Key')");
    EXPECT_EQ(Eval("play_field:IsIgnoredOnTestPoint(o)"), "true");
    host->DoString("play_field:DoNotIgnoreOnTestPoint('Key')");
    EXPECT_EQ(Eval("play_field:IsIgnoredOnTestPoint(o)"), "false");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

    // The objects the scene script may hint: the names it appends to the list it is given, of
    // the ones it was shown; unknown names are passed over.
    EXPECT_TRUE(field->HasNoFindableObjects());
    host->DoString("function GetFindableObjects(all, out)\n"
                   "  seen = all:size()\n"
                   "  out:push_back('Nope') out:push_back(all:get(0))\n"
                   "end");
    const std::vector<CGameObject*> findable = field->GetFindableObjects();
    ASSERT_EQ(findable.size(), 1u);
    EXPECT_EQ(findable[0], key);
    EXPECT_EQ(Global("seen"), 1);
    EXPECT_FALSE(field->HasNoFindableObjects());
    // The smoke goes to the one findable object.
    EXPECT_TRUE(field->ShowHint());
    host->DoString("GetFindableObjects = nil");

    // Going: the scene's free callback and the row; "play_field" names nothing afterwards.
    host->DoString("o = nil v = nil t1 = nil t2 = nil");
    field->Destroy();
    Step();
    EXPECT_EQ(Journal(), "free");
    const std::vector<std::string> after = Rows();
    EXPECT_NE(std::find(after.begin(), after.end(), "Info: Play field destroy - Scene.lua"), after.end());
    EXPECT_EQ(Eval("play_field"), "nil");

    // The script constructor: the entity manager owns what it makes.
    host->DoString("second = PlayField(nil) second:SetName('Second')");
    EXPECT_EQ(Eval("play_field:GetName()"), "Second");
    host->DoString("second:Destroy() second = nil");
    Step();
    Step();
    EXPECT_EQ(Eval("play_field"), "nil");
}

// With a level: the punishment's end gives input back while the panel is focused, also under
// another screen, but not to a level on its way out.
TEST_F(PlayFieldTest, ThePunishmentsEndGivesInputBackUnlessTheLevelIsGoing) {
    LevelScreen* level = new LevelScreen("Scene.lua");
    PlayField* field = level->GetPlayField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetLevelScreen(), level);
    field->SetEnabled(true);
    Step();

    field->Punish();
    EXPECT_FALSE(field->IsEnabled());
    Step(0.9f);
    Step(0.01f);
    EXPECT_FALSE(field->IsEnabled());
    Step(0.15f);
    Step(0.01f);
    EXPECT_TRUE(field->IsEnabled());

    // A dialog over the level: the play field goes on, and its punishment ends there too.
    CScreenEx* dialog = new CScreenEx("Dialog");
    Step();
    const int updates = Global("updates");
    Step(0.01f);
    EXPECT_EQ(Global("updates"), updates + 1);
    field->Punish();
    Step(1.05f);
    Step(0.01f);
    EXPECT_TRUE(field->IsEnabled());
    dialog->Destroy();
    Step();

    // Destroyed 0.6 s into a punishment: the level fades out for 0.5 s, and the punishment's
    // end comes during it.
    field->Punish();
    Step(0.6f);
    level->ScreenDestroy();
    Step(0.3f);
    Step(0.15f);
    Step(0.01f);
    Step(0.01f);
    ASSERT_TRUE(field->GetOwnTimer().IsEmpty());
    EXPECT_FALSE(level->IsDead());
    EXPECT_FALSE(field->IsEnabled());
    for (int i = 0; i < 10; ++i) Step(0.1f);
}

}  // namespace
