// The script class "AnimEntity" and "CreateAnimationEntity" used from scripts: the members on an
// entity with and without an animation, entities the entity manager owns against those the
// garbage collector owns, and nothing left behind when scripts drop what they made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/AnimationFunctions.h"
#include "Entities/AnimExEntity.h"
#include "Entities/Animation.h"
#include "Entities/AutoRegisterEntity.h"
#include "Entities/SpriteEntity.h"
#include "Framework/CountBase.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptState.h"
#include "Support/TestImages.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

class AnimEntityScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string strip =
            hge.WriteFile("strip.png", TestSupport::EncodePng(32, 8, TestSupport::SolidImage(32, 8, 0xFF00FF00)));
        engine.UseResources(hge.WriteFile("test.res", "Texture Strip { filename = \"" + strip +
                                                          "\" }\n"
                                                          "Animation Spin { texture = Strip rect = 0,0,8,8 "
                                                          "hotspot = 4,4 frames = 4 fps = 10 color = 80FF0000 }\n"));
        L = NewScriptState();
        ASSERT_NE(L, nullptr);
        RegisterAnimationBindings(L);
        RegisterEntityBindings(L);
        RegisterAnimEntity(L);
        RegisterAnimationFunctions(L);
    }
    // Everything the collector owns goes while the engine is still there.
    void TearDown() override { lua_close(L); }

    std::string Run(const std::string& code) { return TestSupport::RunChunk(L, code); }

    std::string Eval(const std::string& expression) { return TestSupport::EvalChunk(L, expression); }

    CAnimExEntity* Global(const char* name) {
        lua_getglobal(L, name);
        luabind::object value(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        return luabind::object_cast<CAnimExEntity*>(value);
    }

    hgeAnimation* Spin() const { return engine.GetResourceManager()->GetAnimation("Spin"); }

    bool InRenderList(const TessikFramework::CEntity* entity) const {
        const std::vector<TessikFramework::CEntity*>& list = engine.Manager().GetRenderList();
        return std::find(list.begin(), list.end(), entity) != list.end();
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    lua_State* L = nullptr;
};

TEST_F(AnimEntityScriptTest, TheMembersActOnTheShownAnimationAndDoNothingWithoutOne) {
    ASSERT_EQ(Run("e = AnimEntity()"), "");
    // Without an animation every member is a no-op, not an error.
    EXPECT_EQ(Run("e:SetHotSpot(1, 2) e:Play() e:SetFrame(3) e:SetFlip(true, true, true)"), "");
    CAnimExEntity* e = Global("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetAnimation(), nullptr);

    ASSERT_EQ(Run("e:SetAnimRef('Spin')"), "");
    ASSERT_EQ(e->GetAnimation(), Spin());
    EXPECT_FALSE(e->OwnsAnimation());
    EXPECT_EQ(e->GetColor(), 0x80FF0000u);  // taken from the animation
    EXPECT_EQ(Run("e:Play() e:SetFrame(2) e:SetHotSpot(1, 2) e:SetFlip(true, false, false)"), "");
    EXPECT_TRUE(Spin()->IsPlaying());
    EXPECT_EQ(Spin()->GetFrame(), 2);
    float hx = 0, hy = 0;
    Spin()->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 1);
    EXPECT_EQ(hy, 2);
    bool flipX = false, flipY = true;
    Spin()->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);

    // The entity members of "CEntity" are its own too.
    EXPECT_EQ(Eval("(function() e:SetXY(5, 6) e:SetName('cursor') return e:GetX() .. e:GetName() end)()"),
              "5cursor");

    // A name the resource script does not know: no animation, nothing drawn.
    EXPECT_EQ(Run("e:SetAnimRef('NoSuchAnimation')"), "");
    EXPECT_EQ(e->GetAnimation(), nullptr);
    hge.ClearRecords();
    hge.DrawScene([&] { e->Render(); });
    EXPECT_TRUE(hge.Quads().empty());
    EXPECT_EQ(Run("e = nil collectgarbage()"), "");
}

TEST_F(AnimEntityScriptTest, CreateAnimationEntityHandsTheEntityToTheManagerNotToTheCollector) {
    const int before = TessikFramework::CCountBase::GetCount();
    ASSERT_EQ(Run("c = CreateAnimationEntity() c:SetAnimRef('Spin')"), "");
    CAnimExEntity* c = Global("c");
    ASSERT_NE(c, nullptr);
    const std::vector<TessikFramework::CEntity*>& pending = engine.Manager().GetPending();
    EXPECT_NE(std::find(pending.begin(), pending.end(), c), pending.end());
    EXPECT_EQ(Run("c = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), before + 1);  // still alive: the manager owns it

    // It plays its animation frame by frame and draws it, with the colour faded.
    c->Play();
    engine.Manager().Update(0);  // adopted
    c->SetXY(100, 50);
    engine.Manager().Update(0.01f);
    engine.Manager().Update(0.1f);
    EXPECT_EQ(Spin()->GetFrame(), 1);
    c->SetOpacity(0.5f);
    hge.ClearRecords();
    hge.DrawScene([&] { engine.Manager().Render(); });
    ASSERT_EQ(hge.Quads().size(), 1u);
    EXPECT_EQ(hge.Quads()[0].v[0].col, 0x40FF0000u);
    EXPECT_FLOAT_EQ(hge.Quads()[0].v[0].x, 96);

    c->Destroy();
    engine.Manager().Update(0);
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), before);
}

TEST_F(AnimEntityScriptTest, WithoutAnEntityManagerNoOwnerlessEntityIsMade) {
    engine.DeleteManager();
    const int before = TessikFramework::CCountBase::GetCount();
    EXPECT_EQ(Eval("CreateAnimationEntity()"), "nil");
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), before);
}

TEST_F(AnimEntityScriptTest, AnEntityTheCollectorFreesLeavesTheRenderList) {
    ASSERT_EQ(Run("e = AnimEntity() e:SetAnimRef('Spin') e:Hide() e:Show()"), "");
    CAnimExEntity* e = Global("e");
    ASSERT_TRUE(InRenderList(e));
    ASSERT_EQ(Run("e = nil collectgarbage() collectgarbage()"), "");
    EXPECT_TRUE(engine.Manager().GetRenderList().empty());
    // Drawing the list afterwards touches nothing that was freed.
    hge.DrawScene([&] { engine.Manager().Render(); });
}

TEST_F(AnimEntityScriptTest, EntitiesAndAnimationsMadeAndDroppedInALoopLeaveNothingBehind) {
    const int before = TessikFramework::CCountBase::GetCount();
    ASSERT_EQ(Run("for i = 1, 200 do\n"
                  "  local e = AnimEntity() e:SetAnimRef('Spin') e:Show() e:SetXY(i, i)\n"
                  "  local m = CreateAnimationEntity() m:SetAnimRef('Spin')\n"
                  "  e:AttachTo(m)\n"
                  "end\n"
                  "collectgarbage() collectgarbage()"),
              "");
    // The collector's entities are gone (and out of their parents), the manager's stay.
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), before + 200);
    EXPECT_TRUE(engine.Manager().GetRenderList().empty());  // the manager's are not adopted yet
    engine.Frame(0.01f);
    EXPECT_EQ(engine.Manager().GetRenderList().size(), 200u);
    for (const TessikFramework::CEntity* entity : engine.Manager().GetPending()) EXPECT_TRUE(entity->GetChildren().empty());
    for (const TessikFramework::CEntity* entity : engine.Manager().GetEntities()) EXPECT_TRUE(entity->GetChildren().empty());
}

TEST_F(AnimEntityScriptTest, ResourceAnimationsAndSpriteEntitiesReachTheScriptsAsReferences) {
    EXPECT_EQ(Eval("GetAnimation('Spin'):GetFrames()"), "4");
    EXPECT_EQ(Eval("GetAnimation('NoSuchAnimation')"), "nil");
    EXPECT_EQ(Run("local a = GetAnimation('Spin') ChangeTextureRect(a, 40, 2, 8, 0) a = nil collectgarbage()"), "");
    ASSERT_NE(Spin(), nullptr);  // the resource manager's, never the collector's
    float x = 0, y = 0, w = 0, h = 0;
    Spin()->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{8, 2, 24, 8}));

    // "SpriteEntity" has the members of "CEntity" and nothing of its own.
    TessikFramework::CSpriteEntity* sprite = engine.Add(new TessikFramework::CSpriteEntity);
    luabind::globals(L)["s"] = sprite;
    EXPECT_EQ(Run("s:SetXY(3, 4) s:SetOpacity(0.25) s = nil collectgarbage()"), "");
    EXPECT_EQ(sprite->GetY(), 4);
    EXPECT_EQ(sprite->GetOpacity(), 0.25f);
    EXPECT_NE(Run("local x = AnimEntity() x:SetAnimRef(3, 4)"), "");
}

}  // namespace
