// The effectors as scripts use them: "TessikAnimationEffector", "AnimationEffector" (the
// script's own object, collected with it) and "AutoRegAnimationEffector" with
// "CreateAnimationEffector" (the entity manager's, which the collector never deletes).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Entities/AnimationEffectorEx.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Framework/CountBase.h"
#include "Script/Registrations.h"
#include "Script/ScriptAllocator.h"
#include "Script/ScriptCall.h"
#include "Support/EntityProbe.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

using TessikFramework::CEntity;
using namespace TessikFramework;

namespace {

// Scripts build effectors through the host, and the tests then look at the C++ objects behind the
// script globals. Ownership is the thread running through them: a count of live objects taken
// before the engine exists must be reached again in TearDown, so an effector leaked by either the
// collector or the manager fails the test that made it.
class AnimationEffectorScriptTest : public TestSupport::RegisteredScriptTest<AnimationEffectorScriptTest> {
protected:
    void SetUp() override {
        // An ASSERT in the base SetUp returns only from that function. This wrapper stops here as
        // well, before a host or state that was not set up is used.
        ASSERT_NO_FATAL_FAILURE(RegisteredScriptTest::SetUp());
        // Taken before the engine and its entities are made, so they count as things that must be
        // gone at the end.
        liveAtStart = CCountBase::GetCount();
        engine.reset(new TestSupport::EntityTestEngine);
        screen = engine->Add(new CEntity);
        screen->SetName("screen");
        object = engine->Add(new CEntity);
        object->SetName("object");
        object->AttachTo(screen);
        // Adopts both entities, because scripts look up "screen.object" by name and pending
        // entities are not found that way.
        engine->Manager().Update(0);
        host->SetGlobal("screen", screen);
        host->SetGlobal("object", object);
    }
    void TearDown() override {
        // The script's objects go while the engine they were made under still exists.
        host->DoString("screen, object, e, a, b = nil, nil, nil, nil, nil");
        // A full collection, run once the globals are cleared, deletes the effectors the collector
        // owns while their targets still exist.
        lua_gc(L, LUA_GCCOLLECT, 0);
        // The manager's own effectors go with the engine. Only after that can the count be back at
        // its starting value.
        engine.reset();
        EXPECT_EQ(liveAtStart, CCountBase::GetCount());
        ScriptLogTest::TearDown();
    }

    template <class T>
    T* Global(const char* name) {
        // The pointer is borrowed from the script. For an object the collector owns it is valid
        // only until that object is collected. A nil global gives null.
        return luabind::object_cast<T*>(luabind::globals(L)[name]);
    }
    bool Pending(const CEntity* entity) const {
        const auto& pending = engine->Manager().GetPending();
        return std::find(pending.begin(), pending.end(), entity) != pending.end();
    }
    std::vector<std::string> RowsOf(const std::string& kind) const {
        std::vector<std::string> found;
        // The two extra characters are the colon and space after the kind, so "Warning" compares
        // and strips 9 characters.
        for (const std::string& row : Rows())
            if (row.compare(0, kind.size() + 2, kind + ": ") == 0) found.push_back(row.substr(kind.size() + 2));
        return found;
    }

    int liveAtStart = 0;
    std::unique_ptr<TestSupport::EntityTestEngine> engine;
    CEntity* screen = nullptr;
    CEntity* object = nullptr;
};

TEST_F(AnimationEffectorScriptTest, TheBaseClassOnlySetsTheAnimationTime) {
    auto* plain = engine->Add(new CAnimationEffector);
    host->SetGlobal("t", plain);
    host->DoString("t:SetAnimationTime(2.5)");
    EXPECT_FLOAT_EQ(2.5f, plain->GetAnimationTime());
    EXPECT_TRUE(ErrorRows().empty());
    // The playing members are the derived class's; nor has it a constructor.
    host->DoString("t:Play()");
    host->DoString("local other = TessikAnimationEffector()");
    // Two separate chunks, one error row each: a failing chunk does not keep the next from
    // running.
    EXPECT_EQ(2u, ErrorRows().size());
    // TearDown does not clear this global, so the test drops it itself.
    host->DoString("t = nil");
}

TEST_F(AnimationEffectorScriptTest, EveryMemberOfAnimationEffector) {
    host->DoString(R"(
        e = AnimationEffector()
        e:AttachTo(object)
        e:SetMode(4)
        e:SetKey(1, 0, 0)
        e:SetKey(1, 1, 100)
        e:SetKey(4, 0.5, 0.5)
        e:Play()
        playing = not e:IsPaused()
        e:Stop()
        stopped = e:IsPaused()
        e:SetLifeTime(0, 2)
        e:SetAnimationTime(3)
        e:PlayAt(0.5)
        e:SetToFinish()
        hiddenAtTheEnd = not object:IsVisible()
        e:SetToStart()
        e:Destroy()
    )");
    // The first error row is read only when the assertion fails, so an empty list is never
    // indexed.
    ASSERT_TRUE(ErrorRows().empty()) << ErrorRows()[0];
    CAnimationEffectorEx* e = Global<CAnimationEffectorEx>("e");
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(object, e->GetParent());
    EXPECT_EQ(EM_LOOP, e->GetMode());
    EXPECT_EQ(2, e->GetKeyCount(ET_X));
    // The length grew from 1 (last key) to 2 (window end) and was then set to 3. SetToFinish
    // therefore lands at 3, outside the window 0 to 2, and hides the target.
    EXPECT_FLOAT_EQ(3, e->GetAnimationTime());
    // Neither SetToFinish nor SetToStart cancels the delay that PlayAt set.
    EXPECT_TRUE(e->IsDelayPending());
    EXPECT_TRUE(e->HasLifeTime());
    // Destroy only marks the object dead here. The script still holds it, so reading it through
    // the pointer remains valid.
    EXPECT_TRUE(e->IsDead());
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["playing"]));
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["stopped"]));
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["hiddenAtTheEnd"]));
    EXPECT_TRUE(object->IsVisible());  // SetToStart: time 0 lies in the window
    // The opacity track has a single key at 0.5. Rewinding to time 0 writes it all the same,
    // although that time lies before the key.
    EXPECT_FLOAT_EQ(0.5f, object->GetOpacity());
    // Not the entity manager's: it is not queued, and the collector deletes it.
    EXPECT_FALSE(Pending(e));
    // From here on the C++ pointer e dangles. The check that follows looks at the target instead,
    // whose child list must no longer name the deleted effector.
    host->DoString("e = nil collectgarbage()");
    EXPECT_TRUE(object->GetChildren().empty());
}

TEST_F(AnimationEffectorScriptTest, AttachingToNothingKeepsTheTarget) {
    host->DoString("e = AnimationEffector() e:AttachTo(object) e:AttachTo(nil)");
    EXPECT_TRUE(ErrorRows().empty());
    EXPECT_EQ(object, Global<CAnimationEffectorEx>("e")->GetParent());
}

TEST_F(AnimationEffectorScriptTest, SelfRegisteringEffectorsOutliveTheScriptsReferences) {
    host->DoString(R"(
        a = AutoRegAnimationEffector()
        a:AttachTo("screen.object")
        a:SetKey(1, 0, 0)
        a:SetKey(1, 1, 100)
        a:Play()
        b = CreateAnimationEffector()
        b:AttachTo(screen)
        b:AttachTo(nil)
        b:SetKey(2, 0, 0)
        b:SetKey(2, 1, 10)
        b:SetMode(8)
        b:Play()
    )");
    ASSERT_TRUE(ErrorRows().empty()) << ErrorRows()[0];
    CAutoRegisterAnimationEffector* a = Global<CAutoRegisterAnimationEffector>("a");
    CAutoRegisterAnimationEffector* b = Global<CAutoRegisterAnimationEffector>("b");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(object, a->GetParent());
    EXPECT_EQ(screen, b->GetParent());
    EXPECT_TRUE(Pending(a));
    EXPECT_TRUE(Pending(b));

    // The pointers a and b stay usable after this collection because the manager, not the
    // collector, owns the objects.
    host->DoString("a, b = nil, nil collectgarbage()");
    engine->Frame(0.5f);  // adopted
    engine->Frame(0.5f);
    // The first frame only adopted the effectors, so one frame of 0.5 s has run: half of 100 for X
    // and half of 10 for Y.
    EXPECT_FLOAT_EQ(50, object->GetX());
    EXPECT_FLOAT_EQ(5, screen->GetY());
    // The script's mode 8 is this constant.
    EXPECT_EQ(EM_PINGPONG, b->GetMode());
}

TEST_F(AnimationEffectorScriptTest, AnUnknownNameWarnsOnceAndTheScriptGoesOn) {
    host->DoString(R"(
        a = CreateAnimationEffector()
        a:AttachTo(object)
        a:AttachTo("object")
        after = true
    )");
    EXPECT_TRUE(ErrorRows().empty());
    // The string picks the lookup by full name, where the nested entity is "screen.object". The
    // miss is logged as a warning, not raised as a script error, so the next statement runs.
    EXPECT_EQ(std::vector<std::string>{"Attaching to a NULL object"}, RowsOf("Warning"));
    EXPECT_EQ(object, Global<CAutoRegisterAnimationEffector>("a")->GetParent());
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["after"]));
}

TEST_F(AnimationEffectorScriptTest, WithoutAnEntityManagerNoOwnerlessEffectorIsMade) {
    engine->DeleteManager();
    host->DoString("a = AutoRegAnimationEffector()");
    host->DoString("b = CreateAnimationEffector()");
    host->DoString("e = AnimationEffector() after = true");
    // Both errors come from the first two chunks, since the third reaches its last statement. An
    // effector owned by the script needs no manager.
    EXPECT_EQ(2u, ErrorRows().size());
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["after"]));
    EXPECT_EQ(nullptr, Global<CAutoRegisterAnimationEffector>("b"));
}

TEST_F(AnimationEffectorScriptTest, EffectorsMadeAndDroppedInALoopLeaveNothingBehind) {
    host->DoString(R"(
        for i = 1, 200 do
            local e = AnimationEffector()
            e:AttachTo(object)
            e:SetKey(1, 0, i)
            e:Play()
            local a = AutoRegAnimationEffector()
            a:AttachTo("screen.object")
            a:SetKey(3, 0, 0)
            a:SetKey(3, 1, 1)
            a:Play()
            local b = CreateAnimationEffector()
            b:AttachTo(screen)
            if i % 2 == 0 then b:Destroy() end
        end
        collectgarbage()
    )");
    ASSERT_TRUE(ErrorRows().empty()) << ErrorRows()[0];
    // The script's own effectors are gone; the 200 + 100 of the entity manager remain.
    EXPECT_EQ(200u, object->GetChildren().size());
    // One child is object itself. The 100 effectors already destroyed still count, because no
    // frame has run to remove them.
    EXPECT_EQ(200u, screen->GetChildren().size() - 1);
    engine->Frame(0.1f);
    engine->Frame(0.1f);
    // Screen and object, 200 effectors on object, and the 100 on screen that were not destroyed
    // (odd values of i).
    EXPECT_EQ(2u + 300u, engine->Manager().GetEntities().size());
    // Takes object and the effectors attached to either of them along, so a single frame empties
    // the manager.
    screen->Destroy();
    engine->Frame(0.1f);
    EXPECT_TRUE(engine->Manager().GetEntities().empty());
}

// A row that fails at start-up costs only its own classes: the self-registering class must not
// be derived from a base that never reached the state.
TEST(AnimationEffectorRegistrationTest, WithoutItsScriptBaseTheSelfRegisteringClassIsRefused) {
    lua_State* L = NewScriptState();
    ASSERT_NE(nullptr, L);
    // The class derives from the script base that RegisterAnimationEffector adds. Without it the
    // registration throws and must leave no global behind.
    EXPECT_THROW(RegisterAutoRegAnimationEffector(L), std::runtime_error);
    lua_getglobal(L, "AutoRegAnimationEffector");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);

    RegisterAnimationEffector(L);
    // The same state is used again: the refused attempt does not block a later one, once the base
    // is there.
    RegisterAutoRegAnimationEffector(L);
    lua_getglobal(L, "AutoRegAnimationEffector");
    EXPECT_FALSE(lua_isnil(L, -1));
    lua_pop(L, 1);
    lua_close(L);
}

}  // namespace
