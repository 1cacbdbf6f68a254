// Entities and effectors that scripts make, some owned by the entity manager and some by the
// garbage collector, through frames and the engine's shut-down: no entity is left over in the
// live count, none is used after it is freed and none is deleted twice (the sanitizers watch the
// last two).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/GameManager/GameManager.h"
#include "Framework/CEngine.h"
#include "Framework/CountBase.h"
#include "Framework/Engine/HGE_Impl.h"
#include "Framework/EntityManager.h"
#include "Script/ScriptManager.h"
#include "Support/EngineStart.h"

extern "C" {
#include <lua.h>
}

namespace {

using TessikFramework::CCountBase;
using TessikFramework::CEngine;

// Every kind a script can make, in a loop: animation entities and effectors of the collector
// (constructors) hang on and under entities of the manager (factories and self-registering
// constructors), and the other way round. Every reference is dropped at the end.
const char kLoop[] = R"(
    local holder = CreateAutoRegisterEntity()
    holder:SetName("holder")
    for i = 1, 60 do
        local owned = AnimEntity()
        owned:SetAnimRef("Spinner")
        owned:Play()
        owned:AttachTo(holder)
        owned:SetXY(i, i)
        local free = AnimationEffector()
        free:AttachTo(owned)
        free:SetKey(1, 0, 0)
        free:SetKey(1, 1, 100)
        free:Play()
        local spinner = MakeSpinner(i, 2 * i)
        Pulse(spinner, 1.5, 0.5)
        FadeIn(owned, 0.01, 0.03)
        local auto = AutoRegAnimationEffector()
        auto:AttachTo(spinner)
        auto:SetKey(4, 0, 1)
        auto:SetKey(4, 0.02, 0)
        auto:Play()
        local plain = CreateAutoRegisterEntity()
        plain:AttachTo(owned)
        if i % 3 == 0 then spinner:Destroy() end
        if i % 4 == 0 then plain:Destroy() end
    end
)";

class ScriptedEntityLifetimeTest : public TestSupport::EngineStartTest {
protected:
    void SetUp() override {
        EngineStartTest::SetUp();
        baseline = CCountBase::GetCount();
        engine.reset(new CEngine);
        engine->SetSaveFolder(saveFolder);
        engine->SetResourceScript("data\\Resource\\main.res");
        ASSERT_TRUE(engine->Init());
        engine->GetHGE()->System_SetState(HGE_FPS, 100);
        // Every script class and the start-up script's helpers.
        GameManager::GetInstance()->Init();
        host = CScriptManager::GetInstance();
        L = host->GetState();
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override {
        host->DoString("kept = nil");
        lua_gc(L, LUA_GCCOLLECT, 0);
        engine.reset();
        EngineStartTest::TearDown();
    }

    void Collect() {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    void Frames(int count) { HGE_Impl::Instance()->RunFrames(count); }
    // The entities the manager holds, adopted or pending.
    int ManagedCount() const {
        const EntityManager* manager = engine->GetEntityManager();
        return int(manager->GetEntities().size() + manager->GetPending().size());
    }
    std::vector<std::string> ErrorRows() const {
        std::vector<std::string> errors;
        for (const std::string& row : HtmlRows())
            if (row.compare(0, 7, "Error: ") == 0) errors.push_back(row);
        return errors;
    }

    std::unique_ptr<CEngine> engine;
    CScriptManager* host = nullptr;
    lua_State* L = nullptr;
    int32_t baseline = 0;
};

TEST_F(ScriptedEntityLifetimeTest, DroppedObjectsGoAndTheShutDownCountsNoEntityLeft) {
    host->DoString(kLoop);
    Frames(3);
    Collect();
    // Everything still alive belongs to the manager.
    EXPECT_EQ(CCountBase::GetCount() - baseline, ManagedCount());
    Frames(10);
    host->DoString(kLoop);
    Collect();
    Frames(10);
    EXPECT_EQ(CCountBase::GetCount() - baseline, ManagedCount());
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

    engine.reset();
    EXPECT_EQ(MissingInOrder(HtmlRows(), {"Info: EntityManager is destroyed: " + std::to_string(baseline)}), "");
    EXPECT_EQ(CCountBase::GetCount(), baseline);
}

TEST_F(ScriptedEntityLifetimeTest, ObjectsTheScriptKeepsOutliveTheEngineAndGoWithTheCollector) {
    host->DoString(kLoop);
    host->DoString(R"(
        kept = {}
        for i = 1, 5 do
            local owned = AnimEntity()
            owned:SetAnimRef("Spinner")
            owned:AttachTo(CreateAnimationEntity())
            local free = AnimationEffector()
            free:AttachTo(owned)
            free:SetKey(5, 0, 1)
            free:Play()
            kept[i] = { owned, free }
        end
    )");
    Frames(5);
    Collect();
    EXPECT_EQ(CCountBase::GetCount() - baseline, ManagedCount() + 10);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

    // The ten the script keeps are counted at the shut-down; they are not the manager's.
    engine.reset();
    EXPECT_EQ(MissingInOrder(HtmlRows(), {"Info: EntityManager is destroyed: " + std::to_string(baseline + 10)}), "");
    host->DoString("for _, pair in ipairs(kept) do pair[1]:SetXY(1, 2) pair[2]:Stop() end kept = nil");
    Collect();
    EXPECT_EQ(CCountBase::GetCount(), baseline);
}

// The calls that tell the entity manager about visibility and draw order have no manager to
// reach once the engine is gone; they still change the entity.
TEST_F(ScriptedEntityLifetimeTest, AnEntityKeptPastTheEngineStillTakesTheCallsThatReachTheManager) {
    host->DoString("kept = AnimEntity() kept:SetAnimRef('Spinner') kept:AttachTo(CreateAutoRegisterEntity())");
    Frames(2);
    engine.reset();
    host->DoString(R"(
        kept:Hide() kept:Show() kept:SetVisible(false) kept:SetVisible(true)
        kept:SetZ(3) kept:SetLayer(2)
        result = kept:GetZ() + kept:GetLayer()
    )");
    lua_getglobal(L, "result");
    EXPECT_EQ(lua_tonumber(L, -1), 5);
    lua_pop(L, 1);
    host->DoString("kept = nil result = nil");
    Collect();
    EXPECT_EQ(CCountBase::GetCount(), baseline);
}

}  // namespace
