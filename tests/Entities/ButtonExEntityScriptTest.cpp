// The script class "CButtonExEntity" and "CreateButton" used from scripts: the members, the
// caption as a "CTextEntity", a listener passed in, and the ownership rule: the entity manager
// owns every button, so the collector never deletes one and nothing is freed twice (the
// sanitizers watch that) or left over when scripts drop what they made.
#include <gtest/gtest.h>

#include <string>

#include "Script/TrackedHolder.h"

#include "Entities/Animation.h"
#include "Entities/AutoRegisterEntity.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/ButtonListener.h"
#include "Entities/TextEntity.h"
#include "Framework/CountBase.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptState.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CButtonListener;
using TessikFramework::CCountBase;
using TessikFramework::CEntity;

namespace {

class ButtonExEntityScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string strip =
            hge.WriteFile("strip.png", TestSupport::EncodePng(96, 16, TestSupport::SolidImage(96, 16, 0xFF2040A0)));
        engine.UseResources(hge.WriteFile("test.res", "Texture Strip { filename = \"" + strip +
                                                          "\" }\n"
                                                          "Sprite Up { texture = Strip rect = 0,0,32,16 }\n"
                                                          "Sprite Over : Up { rect = 32,0,32,16 }\n"
                                                          "Sprite Down : Up { rect = 64,0,32,16 }\n"));
        L = NewScriptState();
        ASSERT_NE(L, nullptr);
        RegisterAnimationBindings(L);
        RegisterEntityBindings(L);
        RegisterCTextEntity(L);
        RegisterCButtonExEntity(L);
        // The screens' row brings the listener class; here the test's listener stands in.
        luabind::module(L)[luabind::class_<CButtonListener>("ButtonListener")];
        luabind::globals(L)["listener"] = static_cast<CButtonListener*>(&listener);
        baseline = CCountBase::GetCount();
    }
    void TearDown() override { lua_close(L); }

    std::string Run(const std::string& code) { return TestSupport::RunChunk(L, code); }
    std::string Eval(const std::string& expression) { return TestSupport::EvalChunk(L, expression); }

    CButtonExEntity* Global(const char* name) {
        lua_getglobal(L, name);
        luabind::object value(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        return luabind::object_cast<CButtonExEntity*>(value);
    }
    hgeSprite* Sprite(const char* name) const { return engine.GetResourceManager()->GetSprite(name); }
    int Managed() const { return int(engine.Manager().GetEntities().size() + engine.Manager().GetPending().size()); }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    CButtonListener listener;
    lua_State* L = nullptr;
    int baseline = 0;
};

TEST_F(ButtonExEntityScriptTest, TheConstructorTakesSpritesByNameAndTheMembersReachTheButton) {
    ASSERT_EQ(Run("b = CButtonExEntity('Up', 'Over', 'Down', 'Start', listener)"), "");
    CButtonExEntity* b = Global("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetUpSprite(), Sprite("Up"));
    EXPECT_EQ(b->GetOverSprite(), Sprite("Over"));
    EXPECT_EQ(b->GetDownSprite(), Sprite("Down"));
    EXPECT_EQ(b->GetListener(), &listener);
    EXPECT_EQ(Eval("b:GetName()"), "Start");

    ASSERT_EQ(Run("b:SetRect(-16, -8, 32, 16) b:SetEnabled(false) b:SetHotKey(13) b:GetCaption():SetText('Go')"), "");
    EXPECT_FLOAT_EQ(b->GetRect().x1, -16);
    EXPECT_FLOAT_EQ(b->GetRect().y2, 8);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(b->GetHotKey(), 13);
    ASSERT_NE(b->GetCaption(), nullptr);
    EXPECT_EQ(b->GetCaption()->GetText(), "Go");
    // The entity members of "CEntity" are its own too.
    EXPECT_EQ(Eval("(function() b:SetXY(5, 6) return b:GetX() + b:GetCaption():GetScrY() end)()"), "11");

    // A name the resources lack gives no sprite, and no error.
    ASSERT_EQ(Run("c = CButtonExEntity('Up', 'NoSuchSprite', 'Down', 'Other', nil)"), "");
    EXPECT_EQ(Global("c")->GetOverSprite(), nullptr);
    EXPECT_EQ(Global("c")->GetListener(), nullptr);
}

TEST_F(ButtonExEntityScriptTest, CreateButtonTakesSpriteObjects) {
    luabind::globals(L)["up"] = Sprite("Up");
    luabind::globals(L)["down"] = Sprite("Down");
    ASSERT_EQ(Run("b = CreateButton(up, up, down, 'Made', listener)"), "");
    CButtonExEntity* b = Global("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetOverSprite(), Sprite("Up"));
    EXPECT_EQ(b->GetDownSprite(), Sprite("Down"));
    EXPECT_EQ(Eval("b:GetName()"), "Made");
    EXPECT_NE(Run("CreateButton('Up', 'Over', 'Down', 'Wrong', nil)"), "");
}

TEST_F(ButtonExEntityScriptTest, ButtonsTheScriptDropsAreTheManagersAndAreDeletedOnce) {
    ASSERT_EQ(Run(R"(
        kept = CButtonExEntity('Up', 'Over', 'Down', 'Kept', listener)
        for i = 1, 40 do
            local b = CButtonExEntity('Up', 'Over', 'Down', 'b' .. i, listener)
            b:GetCaption():SetText('caption ' .. i)
            b:SetXY(i, i)
            if i % 2 == 0 then b:Destroy() end
            if i % 5 == 0 then b:AttachTo(kept) end
        end
    )"),
              "");
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // A button and its caption each: all still alive, all the manager's.
    EXPECT_EQ(CCountBase::GetCount() - baseline, 82);
    EXPECT_EQ(Managed(), 82);

    engine.Frame();
    engine.Frame();
    EXPECT_EQ(CCountBase::GetCount() - baseline, 42);
    EXPECT_EQ(Managed(), 42);
    // The kept button still answers the script.
    EXPECT_EQ(Eval("kept:GetName()"), "Kept");

    // Destroying it takes the four buttons attached to it along; the manager keeps the rest.
    ASSERT_EQ(Run("kept:Destroy() kept = nil collectgarbage() collectgarbage()"), "");
    engine.Frame();
    EXPECT_EQ(CCountBase::GetCount() - baseline, 32);
    EXPECT_EQ(Managed(), 32);
}

TEST_F(ButtonExEntityScriptTest, WithoutAnEntityManagerTheScriptGetsAnErrorAndNoButton) {
    engine.DeleteManager();
    EXPECT_NE(Run("b = CButtonExEntity('Up', 'Over', 'Down', 'Lost', nil)"), "");
    luabind::globals(L)["up"] = Sprite("Up");
    EXPECT_NE(Run("b = CreateButton(up, up, up, 'Lost', nil)"), "");
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(CCountBase::GetCount(), baseline);
}

}  // namespace
