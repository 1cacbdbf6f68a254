// The screen base: current screen and focus for its whole life (with the base class's focus
// hooks at its own construction and destruction), the created and registered indexes of scene
// objects and how they follow objects that die in any way, and the script class "CScreenEx"
// with the focus functions.
#include "Screens/Common/ScreenEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/Registrations.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptLog.h"
#include "Support/ScriptState.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;
using TestSupport::EvalChunk;
using TestSupport::RunChunk;

namespace {

// A 16 x 16 animation of one frame without texture; whoever gets it owns it.
hgeAnimation* TestAnimation() { return new hgeAnimation(0, 1, 0, 0, 0, 16, 16); }

// A derived screen that notes its own focus hooks and its deletion.
class JournalScreen : public CScreenEx {
public:
    // The base constructor runs before m_journal is set, and a virtual call made from it reaches
    // CScreenEx's own hook, so the gain at construction neither enters the journal nor uses the
    // unset pointer.
    JournalScreen(const std::string& name, std::vector<std::string>* journal) : CScreenEx(name), m_journal(journal) {}
    // Runs while the derived part still exists, so the name and the journal can still be used. A
    // focus hook called later, from the base destructor, would go to CScreenEx and leave no note.
    ~JournalScreen() override { m_journal->push_back("delete:" + GetName()); }
    // Notes first and forwards afterwards, so the journal keeps the order in which the hooks were
    // entered and the base class still does its own focus work.
    void GainFocus() override {
        m_journal->push_back("gain:" + GetName());
        CScreenEx::GainFocus();
    }
    void LoseFocus() override {
        m_journal->push_back("lose:" + GetName());
        CScreenEx::LoseFocus();
    }

private:
    // Not owned. It must outlive the screen, because the destructor writes to it.
    std::vector<std::string>* m_journal;
};

// Joins a Lua state holding the game's script classes to an entity engine without a real display.
// Screens and objects are made with new and handed to the entity manager: Destroy() only marks
// them, and the update in the next Frame() deletes them.
class ScreenExTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        L = NewScriptState();
        ASSERT_NE(L, nullptr);
        size_t size = 0;
        // The call fills in size. The game manager's bindings are registered separately below, and
        // TestAnimation becomes a global so that chunks can pass an animation to CreateObject.
        const ScriptRegistration* rows = GetScriptRegistrations(size);
        for (size_t i = 0; i < size; ++i) rows[i].run(L);
        RegisterGameManagerBindings(L);
        luabind::module(L)[luabind::def("TestAnimation", &TestAnimation)];
    }
    // Runs before the fixture's members are destroyed, so whatever the scripts still hold is
    // released while the engine objects exist.
    void TearDown() override {
        lua_close(L);
        ScriptLogTest::TearDown();
    }

    // Hands a screen to the scripts as a global, by its script class.
    void Global(const char* name, CScreenEx* screen) { luabind::globals(L)[name] = screen; }
    // Reads a script global back as a C++ pointer and leaves the Lua stack as it was. The global
    // must really hold a CGameObject, so the tests first assert that the chunk which sets it ran
    // without error.
    CGameObject* ObjectGlobal(const char* name) {
        lua_getglobal(L, name);
        CGameObject* object = luabind::object_cast<CGameObject*>(luabind::object(luabind::from_stack(L, -1)));
        lua_pop(L, 1);
        return object;
    }

    // One update and one drawn frame.
    void Frame(float dt = 0.01f) {
        // The update comes first: it takes in pending entities and purges dead ones, so the
        // drawing that follows shows the result.
        engine.Manager().Update(dt);
        hge.DrawScene([&] { engine.Manager().Render(); });
    }

    // The focused screen is at the back. A screen may stand in the stack more than once.
    const std::list<CEntity*>& Stack() const { return engine.Manager().GetScreenStack(); }

    std::vector<std::string> journal;  // of journal screens; outlives them
    // Members are destroyed in reverse order: the engine goes before hge, and the journal goes
    // last.
    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    lua_State* L = nullptr;
};

// Being current, focused and on the stack starts in the constructor, before any update. The end is
// different: Destroy() changes none of it until the purge, hence the Frame() before each check
// that a screen has gone.
TEST_F(ScreenExTest, AScreenIsCurrentAndOnTopWhileItLives) {
    CScreenEx* first = new CScreenEx("First");
    EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), first);
    EXPECT_EQ(Stack().back(), first);
    EXPECT_TRUE(first->IsFocused());
    EXPECT_TRUE(first->IsInputAllowed());
    // The new screen already has the focus but still waits in the pending list; the next update
    // takes it in.
    const std::vector<CEntity*>& pending = engine.Manager().GetPending();
    EXPECT_NE(std::find(pending.begin(), pending.end(), first), pending.end());

    CScreenEx* second = new CScreenEx("Second");
    EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), second);
    EXPECT_FALSE(first->IsFocused());
    EXPECT_TRUE(second->IsFocused());

    Frame();
    second->Destroy();
    Frame();
    EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), first);
    EXPECT_EQ(Stack(), std::list<CEntity*>{first});
    EXPECT_TRUE(first->IsFocused());
    first->Destroy();
    Frame();
    EXPECT_EQ(GameManager::GetInstance()->GetCurrentScreen(), nullptr);
    EXPECT_TRUE(Stack().empty());
}

// Follows which focus changes reach a derived class's overrides: those of a fully built screen do,
// those from a screen's own construction or destruction do not.
TEST_F(ScreenExTest, OnlyTheScreenBelowGetsItsOwnFocusHooks) {
    JournalScreen* lower = new JournalScreen("Lower", &journal);
    // Its own construction gave it the base class's gain.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(lower->IsFocused());

    // Lower is complete, so its override hears the loss. Upper is still inside its base
    // constructor, so its gain goes unnoted and the journal holds one entry.
    JournalScreen* upper = new JournalScreen("Upper", &journal);
    EXPECT_EQ(journal, std::vector<std::string>{"lose:Lower"});
    EXPECT_TRUE(upper->IsFocused());
    Frame();

    // The purge takes the dead screen off the stack before deleting it; the destructor then
    // finds it gone, so the screen below is told once and nothing reaches the freed screen.
    upper->Destroy();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"lose:Lower", "gain:Lower", "delete:Upper"}));
    EXPECT_EQ(Stack(), std::list<CEntity*>{lower});
    EXPECT_TRUE(lower->IsFocused());

    // A screen that ends by its fade-out goes the same way.
    journal.clear();
    JournalScreen* dialog = new JournalScreen("Dialog", &journal);
    Frame();
    dialog->ScreenDestroy();
    // 60 frames of 0.05 make 3 seconds, enough for the fade-out to end and for the purge after it
    // to delete the dialog.
    for (int i = 0; i < 60; ++i) Frame(0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"lose:Lower", "gain:Lower", "delete:Dialog"}));
    EXPECT_EQ(Stack(), std::list<CEntity*>{lower});
}

// A screen that notes the presses its listener part receives.
class PressScreen : public CScreenEx {
public:
    PressScreen(const std::string& name, std::vector<std::string>* journal) : CScreenEx(name), m_journal(journal) {}
    // Does not forward to the base class. The name in front tells which of two screens with the
    // same binding was pressed.
    void ButtonPress(const std::string& button) override { m_journal->push_back(GetName() + ":" + button); }

private:
    std::vector<std::string>* m_journal;
};

TEST_F(ScreenExTest, UpdatePressesBoundKeysOnTheFocusedScreenAndTicksTheTimer) {
    PressScreen* lower = new PressScreen("Lower", &journal);
    PressScreen* upper = new PressScreen("Upper", &journal);
    // Both screens bind Enter, so a press delivered to the wrong one, or to both, would show in
    // the journal.
    lower->GetKeyBindings()[HGEK_ENTER] = "Ok";
    upper->GetKeyBindings()[HGEK_ENTER] = "Ok";
    upper->GetKeyBindings()[HGEK_ESCAPE] = "Cancel";
    // Goes through hge.RunFrames, so that injected keys arrive frame by frame as in the game loop,
    // with one update of 0.01 in each frame.
    auto frames = [&](int count) { hge.RunFrames(count, [&](int) { Frame(0.01f); }); };
    frames(1);

    // Ticked with the frames' time.
    int ticks = 0;
    // The delay falls between frames: after two frames 0.02 have passed and nothing has run; after
    // four it is 0.04 and the action has run once.
    upper->GetTimer().AddAction([&] { ++ticks; }, 0.025f, "tick");
    frames(2);
    EXPECT_EQ(ticks, 0);
    frames(2);
    EXPECT_EQ(ticks, 1);

    hge.KeyDown(HGEK_ENTER);
    hge.KeyUp(HGEK_ENTER, 1);
    // More frames than the single press needs: a press repeated while the key is down, or sent
    // again on release, would add a second entry.
    frames(3);
    // Once, on the press's frame, and not on the screen below.
    EXPECT_EQ(journal, std::vector<std::string>{"Upper:Ok"});

    journal.clear();
    upper->Destroy();
    // The focus returns to Lower only when the purge removes Upper, so this frame has to come
    // before the key is injected.
    frames(1);
    hge.Key(HGEK_ENTER);
    frames(2);
    EXPECT_EQ(journal, std::vector<std::string>{"Lower:Ok"});
}

// SetFocusTo pushes a further entry instead of moving the old one, and ReleaseFocus takes off the
// topmost. The stack goes from menu, dialog to menu, dialog, menu and back, so the screen that had
// the focus before regains it.
TEST_F(ScreenExTest, TheFocusFunctionsMoveTheFocusAndRefuseNil) {
    JournalScreen* menu = new JournalScreen("Menu", &journal);
    JournalScreen* dialog = new JournalScreen("Dialog", &journal);
    Global("menu", menu);
    Global("dialog", dialog);
    // Drops the loss that Menu noted when Dialog was built over it.
    journal.clear();

    ASSERT_EQ(RunChunk(L, "SetFocusTo(menu)"), "");
    EXPECT_EQ(journal, (std::vector<std::string>{"lose:Dialog", "gain:Menu"}));
    EXPECT_EQ(Stack(), (std::list<CEntity*>{menu, dialog, menu}));
    journal.clear();
    ASSERT_EQ(RunChunk(L, "ReleaseFocus(menu)"), "");
    EXPECT_EQ(journal, (std::vector<std::string>{"lose:Menu", "gain:Dialog"}));
    EXPECT_EQ(Stack(), (std::list<CEntity*>{menu, dialog}));

    journal.clear();
    // RunChunk returns the error text, and an empty string means success. A refused call must
    // raise an error and also leave stack and hooks alone, which the checks at the end confirm.
    EXPECT_NE(RunChunk(L, "SetFocusTo(nil)"), "");
    EXPECT_NE(RunChunk(L, "ReleaseFocus(nil)"), "");
    EXPECT_NE(RunChunk(L, "SetFocusTo()"), "");
    // The entity manager itself takes a null screen as nothing.
    engine.Manager().PushScreen(nullptr);
    engine.Manager().RemoveScreen(nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Stack(), (std::list<CEntity*>{menu, dialog}));
    Frame();
}

// The arguments after the animation are x, y, z, the angle and the two scales. The angle is
// converted on this path only: 90 degrees are stored as about 1.5708, while the constructor keeps
// the 1.5 it is given.
TEST_F(ScreenExTest, CreateObjectTakesDegreesAndAttachesTheObject) {
    CScreenEx* screen = new CScreenEx("Menu");
    Global("screen", screen);
    ASSERT_EQ(RunChunk(L, "obj = screen:CreateObject('Key', TestAnimation(), 10, 20, 3, 90, 2, 0.5)"), "");
    CGameObject* object = ObjectGlobal("obj");
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->GetAngle(), 3.1415927f / 2);
    EXPECT_EQ(object->GetParent(), screen);
    EXPECT_EQ((std::vector<float>{object->GetX(), object->GetY(), object->GetZ(), object->GetScaleX(),
                                  object->GetScaleY()}),
              (std::vector<float>{10, 20, 3, 2, 0.5f}));
    // One call fills two indexes: the created one, which scripts ask through HasObject and
    // GetObject, and the registered one behind FindRegisteredObject.
    EXPECT_EQ(EvalChunk(L, "screen:HasObject('Key')"), "true");
    EXPECT_EQ(EvalChunk(L, "screen:GetObject('Key') == obj"), "true");
    EXPECT_EQ(screen->FindRegisteredObject("Key"), object);

    // Built directly, an object takes radians.
    CGameObject* direct = new CGameObject("Direct", TestAnimation(), 0, 0, 0, 1.5f, 1, 1);
    EXPECT_FLOAT_EQ(direct->GetAngle(), 1.5f);
    // Built without CreateObject, it has no creating screen, yet it still registers with the
    // current screen.
    EXPECT_EQ(direct->GetCreatingScreen(), nullptr);
    EXPECT_EQ(screen->FindRegisteredObject("Direct"), direct);
}

// The two indexes settle a shared name in opposite ways: the created index gives the name to the
// newest object, the registered index leaves it with the first. Removal must therefore compare the
// object and not just the name.
TEST_F(ScreenExTest, TwoObjectsOfOneName) {
    CScreenEx* screen = new CScreenEx("Menu");
    Global("screen", screen);
    ASSERT_EQ(RunChunk(L, "a = screen:CreateObject('Key', TestAnimation(), 0, 0, 0, 0, 1, 1) "
                          "b = screen:CreateObject('Key', TestAnimation(), 0, 0, 0, 0, 1, 1)"),
              "");
    CGameObject* a = ObjectGlobal("a");
    CGameObject* b = ObjectGlobal("b");
    Frame();
    EXPECT_EQ(screen->GetObject("Key"), b);
    EXPECT_EQ(a->GetParent(), screen);
    EXPECT_EQ(b->GetParent(), screen);
    EXPECT_EQ(screen->GetCreatedObjects(), (CScreenEx::ObjectList{a, b}));
    // The registered index keeps the first; both are listed.
    EXPECT_EQ(screen->FindRegisteredObject("Key"), a);
    EXPECT_EQ(screen->GetRegisteredObjects(), (CScreenEx::ObjectList{a, b}));

    // The name leads to b, which is marked dead and loses its name entry at once, before any
    // purge. The entry does not fall back to a, so GetObject answers nil although a is alive.
    ASSERT_EQ(RunChunk(L, "screen:DeleteObject('Key')"), "");
    EXPECT_TRUE(b->IsDead());
    EXPECT_FALSE(a->IsDead());
    EXPECT_EQ(EvalChunk(L, "screen:GetObject('Key')"), "nil");
    // The deleted second object's entry was never its own: the first keeps it.
    EXPECT_EQ(screen->FindRegisteredObject("Key"), a);
    Frame();
    EXPECT_EQ(screen->FindRegisteredObject("Key"), a);
    EXPECT_EQ(screen->GetRegisteredObjects(), CScreenEx::ObjectList{a});
    // The older object stays listed, without a name entry.
    EXPECT_EQ(screen->GetCreatedObjects(), CScreenEx::ObjectList{a});
    EXPECT_EQ(a->GetParent(), screen);

    // Unknown names change nothing.
    ASSERT_EQ(RunChunk(L, "screen:DeleteObject('Key') screen:RemoveObject('None') screen:DeleteObject('None')"), "");
    // 'Key' now counts as unknown too: its entry went with b, so a second DeleteObject('Key')
    // cannot reach a, which is still listed.
    EXPECT_EQ(screen->GetCreatedObjects(), CScreenEx::ObjectList{a});
    EXPECT_FALSE(a->IsDead());
}

// Here b dies by its own Destroy, not through the screen's DeleteObject, and the registered entry
// of a must survive in the same way.
TEST_F(ScreenExTest, ALaterObjectOfTheNameDyingLeavesTheFirstIndexed) {
    CScreenEx* screen = new CScreenEx("Menu");
    Global("screen", screen);
    ASSERT_EQ(RunChunk(L, "a = screen:CreateObject('Key', TestAnimation(), 0, 0, 0, 0, 1, 1) "
                          "b = screen:CreateObject('Key', TestAnimation(), 0, 0, 0, 0, 1, 1)"),
              "");
    CGameObject* a = ObjectGlobal("a");
    Frame();
    ASSERT_EQ(RunChunk(L, "b:Destroy()"), "");
    Frame();
    EXPECT_EQ(screen->FindRegisteredObject("Key"), a);
    EXPECT_EQ(screen->GetRegisteredObjects(), CScreenEx::ObjectList{a});
}

// RemoveObject detaches without destroying. The object leaves the created index but stays
// registered, and its own coordinates are no longer added to the screen's.
TEST_F(ScreenExTest, ARemovedObjectLivesOnAtItsOwnPlace) {
    CScreenEx* screen = new CScreenEx("Menu");
    screen->SetXY(100, 50);
    Global("screen", screen);
    ASSERT_EQ(RunChunk(L, "obj = screen:CreateObject('Key', TestAnimation(), 10, 20, 0, 0, 1, 1)"), "");
    CGameObject* object = ObjectGlobal("obj");
    Frame();
    ASSERT_EQ(hge.Quads().size(), 1u);
    // Drawn at the sum of both positions: 100 + 10 and 50 + 20. After the removal the same object
    // is drawn at its own 10, 20.
    EXPECT_EQ((std::vector<float>{hge.Quads()[0].v[0].x, hge.Quads()[0].v[0].y}), (std::vector<float>{110, 70}));

    ASSERT_EQ(RunChunk(L, "screen:RemoveObject('Key')"), "");
    EXPECT_EQ(object->GetParent(), nullptr);
    EXPECT_FALSE(object->IsDead());
    EXPECT_EQ(EvalChunk(L, "screen:GetObject('Key')"), "nil");
    EXPECT_EQ(EvalChunk(L, "screen:HasObject('Key')"), "false");
    EXPECT_TRUE(screen->GetCreatedObjects().empty());
    EXPECT_EQ(screen->FindRegisteredObject("Key"), object);
    // Forgets the quads of the earlier frame, so the one counted next comes from the detached
    // object.
    hge.ClearRecords();
    Frame();
    ASSERT_EQ(hge.Quads().size(), 1u);
    EXPECT_EQ((std::vector<float>{hge.Quads()[0].v[0].x, hge.Quads()[0].v[0].y}), (std::vector<float>{10, 20}));

    // It outlives the screen, which tells it that it has none.
    screen->Destroy();
    Frame();
    EXPECT_FALSE(object->IsDead());
    EXPECT_EQ(object->GetScreen(), nullptr);
    object->Destroy();
    Frame();
}

// Being registered does not tie an object's life to the screen; being its child does. Both objects
// start as children, and only the detached one survives the screen.
TEST_F(ScreenExTest, RegisteredObjectsOutliveTheirScreen) {
    CScreenEx* screen = new CScreenEx("Level");
    CGameObject* loose = new CGameObject("Loose", TestAnimation(), 0, 0, 0, 0, 1, 1);
    CGameObject* child = new CGameObject("Child", TestAnimation(), 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(loose->GetParent(), screen);
    EXPECT_EQ(screen->GetRegisteredObjects(), (CScreenEx::ObjectList{loose, child}));
    EXPECT_TRUE(screen->GetCreatedObjects().empty());
    loose->Detach();
    Frame();

    screen->Destroy();
    Frame();
    EXPECT_EQ(loose->GetScreen(), nullptr);
    EXPECT_FALSE(loose->IsDead());
    // Told too, though it died with the screen as its child.
    EXPECT_EQ(engine.Manager().FindEntity("Child"), nullptr);
    // The survivor has no screen left to sign off from, and its own death has to work without one.
    loose->Destroy();
    Frame();
    EXPECT_EQ(engine.Manager().FindEntity("Loose"), nullptr);
}

// However a created object dies, its creating screen forgets it at once, even where it
// registered with another screen.
TEST_F(ScreenExTest, ACreatedObjectLeavesItsScreenHoweverItDies) {
    // Each row ends the same object by another route: directly, along with its parent, or under a
    // name other than the one it was created with.
    const struct {
        const char* name;
        const char* kill;  // the object is "obj"; "other" is a second object of the screen
    } cases[] = {
        {"its own Destroy", "obj:Destroy()"},
        {"a parent's DestroyChildren", "obj:AttachTo(other) other:DestroyChildren()"},
        {"a new parent's destruction", "obj:AttachTo(other) screen:DeleteObject('Other')"},
        {"a renamed object's Destroy", "obj:SetName('Renamed') obj:Destroy()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScreenEx* creator = new CScreenEx("Creator");
        // The newer screen is current: the objects register with it, not with their creator.
        CScreenEx* current = new CScreenEx("Current");
        Global("screen", creator);
        ASSERT_EQ(RunChunk(L, "obj = screen:CreateObject('Key', TestAnimation(), 0, 0, 0, 0, 1, 1) "
                              "other = screen:CreateObject('Other', TestAnimation(), 0, 0, 0, 0, 1, 1)"),
                  "");
        CGameObject* object = ObjectGlobal("obj");
        // The two roles are split on purpose: registration goes to the current screen, parent and
        // created index to the screen that made the object. A death has to clear both.
        EXPECT_EQ(object->GetScreen(), current);
        EXPECT_EQ(object->GetParent(), creator);
        Frame();

        ASSERT_EQ(RunChunk(L, c.kill), "");
        // Several frames leave room for a death that passes from a parent to its child.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(EvalChunk(L, "screen:GetObject('Key')"), "nil");
        EXPECT_EQ(EvalChunk(L, "screen:HasObject('Key')"), "false");
        // Every listed object is a live one.
        for (CGameObject* listed : creator->GetCreatedObjects()) EXPECT_EQ(listed->GetName(), "Other");
        // Asking a listed object for its name would touch freed memory if a dead one had stayed.
        // Where 'Other' was deleted as well, the lists are simply empty.
        for (CGameObject* listed : current->GetRegisteredObjects()) EXPECT_EQ(listed->GetName(), "Other");
        EXPECT_EQ(current->FindRegisteredObject("Key"), nullptr);
        // Both names are asked, so that a rename leaves no entry behind under the old or the new
        // one.
        EXPECT_EQ(current->FindRegisteredObject("Renamed"), nullptr);

        // Empties the script globals before the screens go, so the next row starts without
        // references to this row's objects.
        ASSERT_EQ(RunChunk(L, "obj = nil other = nil"), "");
        current->Destroy();
        creator->Destroy();
        Frame();
        Frame();
    }
}

TEST_F(ScreenExTest, ACreatedObjectOutlivingItsScreenForgetsIt) {
    CScreenEx* screen = new CScreenEx("Menu");
    CEntity* elsewhere = engine.Add(new CEntity());
    CGameObject* object = screen->CreateObject("Key", TestAnimation(), 0, 0, 0, 0, 1, 1);
    // The new parent keeps the object alive when the screen dies, but the screen that created it
    // is still recorded until then.
    object->AttachTo(elsewhere);
    Frame();
    screen->Destroy();
    Frame();
    // Both back pointers must be cleared by the dying screen, since the object's own death follows
    // later.
    EXPECT_EQ(object->GetCreatingScreen(), nullptr);
    EXPECT_EQ(object->GetScreen(), nullptr);
    // Its death calls into no freed screen.
    elsewhere->Destroy();
    Frame();
}

// Drives the bound methods from Lua and checks the C++ object after each step. No frame runs
// between Hide and Destroy, so the checks see the state each call sets at once, not the progress
// of a fade.
TEST_F(ScreenExTest, TheScriptClass) {
    CScreenEx* screen = new CScreenEx("data/Lua/Screens/Menu.lua");
    Global("screen", screen);
    Frame();
    EXPECT_EQ(EvalChunk(L, "screen:GetName()"), "data/Lua/Screens/Menu.lua");
    EXPECT_EQ(EvalChunk(L, "screen:IsFocused()"), "true");
    EXPECT_EQ(EvalChunk(L, "screen:IsInputAllowed()"), "true");
    ASSERT_EQ(RunChunk(L, "screen:SetAllowInput(false) screen:SetLayer(4) screen:GetTimer():Clear() "
                          "screen:ButtonPress('Ok')"),
              "");
    EXPECT_FALSE(screen->IsInputAllowed());
    EXPECT_EQ(screen->GetLayer(), 4);
    EXPECT_EQ(EvalChunk(L, "screen:GetObject('None')"), "nil");
    ASSERT_EQ(RunChunk(L, "screen:Hide()"), "");
    EXPECT_TRUE(screen->IsHidden());
    ASSERT_EQ(RunChunk(L, "screen:ScreenShow()"), "");
    EXPECT_TRUE(screen->IsFadingIn());
    ASSERT_EQ(RunChunk(L, "screen:ScreenHide()"), "");
    EXPECT_TRUE(screen->IsFadingOut());
    ASSERT_EQ(RunChunk(L, "screen:ScreenDestroy()"), "");
    // ScreenDestroy only arranges for the screen to die once the fade-out ends; the plain Destroy
    // that follows marks it dead without waiting for that.
    EXPECT_TRUE(screen->IsDestroyAfterFadeOut());
    ASSERT_EQ(RunChunk(L, "screen:Destroy()"), "");
    EXPECT_TRUE(screen->IsDead());
    // Scripts cannot build a screen themselves: calling the class has to fail.
    EXPECT_NE(RunChunk(L, "x = CScreenEx('Menu')"), "");
    // Lets go of the script's reference before the next frame deletes the screen.
    ASSERT_EQ(RunChunk(L, "screen = nil"), "");
    Frame();
}

// Scripts reach the current screen through the game manager, as delayed calls do.
TEST_F(ScreenExTest, TheGameManagerNamesTheCurrentScreenToScripts) {
    // Without a screen, scripts get nil instead of an error, before the first screen and again
    // after the last.
    EXPECT_EQ(EvalChunk(L, "GetGameManager():GetCurrentScreen()"), "nil");
    CScreenEx* first = new CScreenEx("First");
    CScreenEx* second = new CScreenEx("Second");
    Frame();
    EXPECT_EQ(EvalChunk(L, "GetGameManager():GetCurrentScreen():GetName()"), "Second");
    second->Destroy();
    Frame();
    EXPECT_EQ(EvalChunk(L, "GetGameManager():GetCurrentScreen():GetName()"), "First");
    ASSERT_EQ(RunChunk(L, "GetGameManager():GetCurrentScreen():SetAllowInput(false)"), "");
    EXPECT_FALSE(first->IsInputAllowed());
    first->Destroy();
    Frame();
    EXPECT_EQ(EvalChunk(L, "GetGameManager():GetCurrentScreen()"), "nil");
}

// Compares the bases luabind has recorded with the expected ones. Only direct bases are listed, so
// CGameObject shows CAutoRegisterEntity and nothing further up.
TEST_F(ScreenExTest, TheScriptClassesDeriveAsDeclared) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"CScreenEx", {"CEntity", "ButtonListener"}},
        {"ButtonListener", {}},
        {"CGameObject", {"CAutoRegisterEntity"}},
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.first);
        lua_getglobal(L, entry.first.c_str());
        // Must hold before the cast below, which takes the userdata for a class_rep unchecked.
        ASSERT_TRUE(luabind::detail::is_class_rep(L, -1));
        auto* rep = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, -1));
        std::vector<std::string> bases;
        for (luabind::detail::class_rep* base : rep->bases()) bases.push_back(base->name());
        EXPECT_EQ(bases, entry.second);
        // Removes the class pushed in this round, so the stack does not grow from entry to entry.
        lua_pop(L, 1);
    }
}

}  // namespace
