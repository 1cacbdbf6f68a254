// The entity script class "CEntity" and the auto-registering entity, used from scripts under a
// current screen as the game's scripts use them.
#include "Entities/AutoRegisterEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Framework/CountBase.h"
#include "Framework/EntityManager.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Support/EntityProbe.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;

namespace {

// Stands in for the game's screen class, which the game manager only knows by name.
class TestScreen : public CEntity {};

// The cast only relabels the address, so the result may be stored, compared or cast back, but
// never dereferenced as a CScreenEx.
CScreenEx* AsScreen(TestScreen* screen) { return reinterpret_cast<CScreenEx*>(screen); }
// Casts back to the real type first and lets the compiler convert that to its base CEntity.
CEntity* ScreenEntity(CScreenEx* screen) { return reinterpret_cast<TestScreen*>(screen); }

class EntityScriptTest : public TestSupport::ScriptHostTest<EntityScriptTest> {
public:
    // Every class, the game manager's included (it registers them once per state).
    void RegisterBindings() { GameManager::GetInstance()->Init(); }

protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns here, before L is used below.
        ASSERT_NO_FATAL_FAILURE(ScriptHostTest::SetUp());
        // CScreenEx is an incomplete type here, so this callback is how a new entity gets from the
        // current screen to the CEntity it hangs under. It must be set before a script creates
        // one.
        CAutoRegisterEntity::SetScreenEntityAccess(&ScreenEntity);
        top = lua_gettop(L);
    }
    // The stack check comes first, before the clean-up touches the Lua state. It is an EXPECT, so
    // the clean-up still runs when it fails.
    void TearDown() override {
        EXPECT_EQ(top, lua_gettop(L));
        // The game manager is a singleton and outlives the test, so a screen left in it would
        // dangle once the engine member is destroyed. Tests that never made a screen skip this.
        if (screen) GameManager::GetInstance()->RemoveScreen(AsScreen(screen));
        CAutoRegisterEntity::SetScreenEntityAccess(nullptr);
        // Drops the script's references to entities and collects them while the engine member is
        // still alive, since members are destroyed only after TearDown.
        host->DoString("result = nil e = nil plain = nil");
        lua_gc(L, LUA_GCCOLLECT, 0);
        ScriptLogTest::TearDown();
    }

    // A screen at (100, 200) with z 1 and layer 7, current from now on.
    void MakeCurrentScreen() {
        screen = engine.Add(new TestScreen());
        screen->SetXY(100, 200);
        screen->SetZ(1);
        screen->SetLayer(7);
        GameManager::GetInstance()->AddScreen(AsScreen(screen));
    }

    // Runs the chunk; its global "result" as text afterwards.
    std::string Run(const std::string& code) {
        // Without this reset, a chunk that fails before assigning would return the previous run's
        // result.
        host->DoString("result = nil");
        host->DoString(code);
        lua_getglobal(L, "result");
        // "nil" comes back both for an unset result and for a script that stored the text "nil",
        // so tests also look at the error and warning rows.
        std::string text = lua_isnil(L, -1) ? "nil" : CScriptManager::ErrorText(L, -1);
        lua_pop(L, 1);
        return text;
    }

    std::vector<std::string> WarningRows() const {
        std::vector<std::string> warnings;
        for (const std::string& row : Rows())
            if (row.compare(0, 9, "Warning: ") == 0) warnings.push_back(row.substr(9));
        return warnings;
    }

    // The entity the script holds in the global name.
    template <class T>
    T* Global(const char* name) {
        // The pushed value is popped again below to keep the stack level for TearDown. The pointer
        // returned is borrowed: the manager owns the entity.
        lua_getglobal(L, name);
        T* entity = luabind::object_cast<T*>(luabind::object(luabind::from_stack(L, -1)));
        lua_pop(L, 1);
        return entity;
    }

    TestSupport::EntityTestEngine engine;
    TestScreen* screen = nullptr;
    int top = 0;
};

TEST_F(EntityScriptTest, EveryMemberOfTheEntityClassOnAnEntityUnderTheCurrentScreen) {
    MakeCurrentScreen();
    CEntity* other = engine.Add(new CEntity());
    other->SetXY(1000, 0);
    host->SetGlobal("other", other);
    const std::string seen = Run(R"(
        local out = {}
        local function note(...)
            for _, v in ipairs({...}) do out[#out + 1] = tostring(v) end
        end
        e = CreateAutoRegisterEntity()
        note(e:GetName() == "")
        e:SetName("probe")
        note(e:GetName())
        e:SetX(3) e:SetY(4)
        note(e:GetX(), e:GetY())
        e:SetXY(10, 20)
        note(e:GetScrX(), e:GetScrY())
        e:SetScrXY(130, 250)
        local p, q = e:GetPosition(), e:GetPos()
        note(p.x, p.y, q.x, q.y)
        e:SetScale(2)
        e:SetScaleX(3)
        note(e:GetScale(), e:GetScaleX(), e:GetScaleY())
        e:SetScaleY(4)
        note(e:GetScale())
        e:SetZ(2)
        note(e:GetZ(), e:GetScrPosZ())
        note(e:GetLayer())
        e:SetLayer(2)
        note(e:GetLayer())
        e:SetAngle(0.5)
        note(e:GetAngle())
        e:SetOpacity(1.5)
        note(e:GetOpacity())
        e:SetVisible(false)
        note(e:IsVisible())
        e:SetVisible(true)
        e:Hide()
        note(e:IsHidden(), e:IsVisible())
        e:Show()
        note(e:IsHidden())
        e:Stop()
        note(e:IsPaused())
        e:Go()
        note(e:IsPaused())
        e:SetActive(false)
        note(e:IsActive())
        e:SetActive(true)
        note(e:IsActive())
        e:AttachTo(other)
        e:AttachTo(nil)
        note(e:GetScrX())
        e:Detach()
        note(e:GetScrX())
        e:Destroy()
        result = table.concat(out, " ")
    )");
    // Screen positions add the parent's: 100 + 10 = 110 and 200 + 20 = 220, and SetScrXY(130, 250)
    // gives back a local 30, 50. GetScale reports the larger axis: 3 of (3, 2), then 4 of (3, 4).
    // Z sums to 1 + 2 = 3, the layer is the screen's 7 until the entity sets its own, and opacity
    // 1.5 is clamped to 1. AttachTo(nil) keeps the parent, hence 1000 + 30 = 1030; only Detach
    // brings it down to 30.
    EXPECT_EQ(seen,
              "true probe 3 4 110 220 30 50 30 50 3 3 2 4 2 3 7 2 0.5 1 false true false false true false false "
              "true 1030 30");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

    CAutoRegisterEntity* e = Global<CAutoRegisterEntity>("e");
    ASSERT_NE(e, nullptr);
    // The screen record is separate from the parent: it survives both AttachTo and Detach.
    EXPECT_EQ(e->GetScreen(), AsScreen(screen));
    EXPECT_EQ(e->GetParent(), nullptr);
    // No frame has run since Destroy, so the entity is only marked dead and can still be read.
    EXPECT_TRUE(e->IsDead());
    // Handed to the entity manager by its constructor.
    const auto& pending = engine.Manager().GetPending();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), e), 1);
}

TEST_F(EntityScriptTest, ANewEntityHangsUnderTheCurrentScreenWithAnEmptyName) {
    MakeCurrentScreen();
    // Nothing stands before the bar because the name is empty; 100 is the screen's x plus the
    // entity's own 0.
    EXPECT_EQ(Run("e = CreateAutoRegisterEntity() result = e:GetName() .. '|' .. e:GetScrX()"), "|100");
    CAutoRegisterEntity* e = Global<CAutoRegisterEntity>("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParent(), screen);

    // The screen going away only clears the record: the entity keeps its parent.
    e->SetScreen(nullptr);
    EXPECT_EQ(e->GetScreen(), nullptr);
    EXPECT_EQ(e->GetParent(), screen);
}

TEST_F(EntityScriptTest, WithoutAScreenTheEntityIsARootOfTheManager) {
    EXPECT_EQ(Run("e = CreateAutoRegisterEntity() result = tostring(e:GetScrX())"), "0");
    CAutoRegisterEntity* e = Global<CAutoRegisterEntity>("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParent(), nullptr);
    EXPECT_EQ(e->GetScreen(), nullptr);
    EXPECT_EQ(engine.Manager().GetPending().back(), e);
}

TEST_F(EntityScriptTest, WithoutAnEntityManagerThereIsNothingToOwnANewEntity) {
    engine.DeleteManager();
    // Counted after the manager is gone, so that only an object left over from the failed creation
    // could change it.
    const int32_t live = TessikFramework::CCountBase::GetCount();
    EXPECT_EQ(Run("result = tostring(CreateAutoRegisterEntity())"), "nil");
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), live);
    EXPECT_EQ(WarningRows().size(), 1u);
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(EntityScriptTest, TheCollectorNeverDeletesAnEntityTheManagerOwns) {
    MakeCurrentScreen();
    const int32_t live = TessikFramework::CCountBase::GetCount();
    host->DoString("for i = 1, 50 do local e = CreateAutoRegisterEntity() e:SetName('n' .. i) end");
    // A full collection first runs the finalizers of dead userdata and frees their memory in a
    // later one, hence two.
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), live + 50);
    // The extra one is the screen, which waits in the same pending list until the first frame.
    EXPECT_EQ(engine.Manager().GetPending().size(), 50u + 1u);
    engine.Frame();
    EXPECT_EQ(screen->GetChildren().size(), 50u);
    EXPECT_EQ(screen->GetChildren().back()->GetName(), "n50");
    // Destroy from a script ends them through the manager.
    host->DoString("for i = 1, 1 do local e = CreateAutoRegisterEntity() e:Destroy() end");
    engine.Frame();
    engine.Frame();
    // The 51st entity is gone again, while the first 50 are untouched.
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), live + 50);
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(EntityScriptTest, GetPositionWantsAnAutoRegisteringEntityWhileGetPosTakesAny) {
    CEntity* plain = engine.Add(new CEntity());
    plain->SetXY(5, 6);
    host->SetGlobal("plain", plain);
    // The failed call aborts the chunk before the assignment, so the result stays unset.
    EXPECT_EQ(Run("result = plain:GetPosition()"), "nil");
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].compare(0, 11, "Lua error: "), 0) << errors[0];
    EXPECT_NE(errors[0].find("No matching overload found, candidates:"), std::string::npos) << errors[0];
    // The program goes on, and the same entity answers GetPos.
    EXPECT_EQ(Run("local v = plain:GetPos() result = v.x .. ',' .. v.y"), "5,6");
    EXPECT_EQ(ErrorRows().size(), 1u);
}

// With a above b above c, attaching a to itself or to its grandchild c would make the parent walk
// endless. Each refusal logs one warning, two in all, and leaves a as a root. Setting a's x to 1
// then reaches c through b as 1 + 0 + 0.
TEST_F(EntityScriptTest, AParentThatWouldCloseALoopIsRefusedAndTheScriptGoesOn) {
    EXPECT_EQ(Run(R"(
        local a = CreateAutoRegisterEntity()
        local b = CreateAutoRegisterEntity()
        local c = CreateAutoRegisterEntity()
        a:SetName("a") b:SetName("b") c:SetName("c")
        b:AttachTo(a)
        c:AttachTo(b)
        a:AttachTo(a)
        a:AttachTo(c)
        a:SetX(1)
        result = tostring(c:GetScrX()) .. " " .. tostring(b:GetScrPosZ())
    )"), "1 0");
    EXPECT_EQ(WarningRows().size(), 2u);
    EXPECT_TRUE(ErrorRows().empty());
    const auto& pending = engine.Manager().GetPending();
    // Fatal on a mismatch because the list is indexed below, in order of creation: a is 0 and c is
    // 2.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0]->GetParent(), nullptr);
    EXPECT_EQ(pending[2]->GetFullName(), "a.b.c");
}

}  // namespace
