// "CompositionElement", "CreateCompositionElement" and "CRenderClipper" as scripts use them, on
// the start-up registrations. An element no sequence took over is the collector's: the scripts'
// elements are freed when the test drops them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Entities/Animation.h"
#include "Entities/CompositionElement.h"
#include "Entities/RenderClipper.h"
#include "Framework/CountBase.h"
#include "Framework/RenderContext.h"
#include "Framework/ResourceManager.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Script/ScriptManager.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"
#include "Support/ScriptState.h"
#include "Support/TestImages.h"

namespace {

class CompositionElementScriptTest : public TestSupport::RegisteredScriptTest<CompositionElementScriptTest> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RegisteredScriptTest::SetUp());
        engine.UseInterface(hge.hge());
        SetRenderContext(new CRenderContext());
        GetRenderContext()->AdvanceFrame();
        CResourceManager::Instance();  // its first use loads the system font
        liveAtStart = TessikFramework::CCountBase::GetCount();
        image = hge.WriteFile("picture.png",
                              TestSupport::EncodePng(200, 100, TestSupport::SolidImage(200, 100, 0xFF102030)));
    }
    void TearDown() override {
        host->DoString("e, p, c, d = nil, nil, nil, nil");
        // Nothing took the elements over: the collector frees them.
        lua_gc(L, LUA_GCCOLLECT, 0);
        EXPECT_EQ(TessikFramework::CCountBase::GetCount(), liveAtStart);
        SetRenderContext(nullptr);
        ScriptLogTest::TearDown();
    }

    std::string Run(const std::string& code) { return TestSupport::RunChunk(L, code); }
    std::string Eval(const std::string& expression) { return TestSupport::EvalChunk(L, expression); }

    // The script's element of that global (the collector's while no sequence takes it).
    CCompositionElement* Take(const char* name) {
        return luabind::object_cast<CCompositionElement*>(luabind::globals(L)[name]);
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    int liveAtStart = 0;
    std::string image;
};

TEST_F(CompositionElementScriptTest, ANewElementShowsTheWholeTextureWithItsTopLeftCornerAtItsPosition) {
    ASSERT_EQ(Run("e = CreateCompositionElement('" + image + "') e:SetXY(300, 200)"), "");
    CCompositionElement* e = Take("e");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(engine.Manager().Holds(e));
    for (const auto& check : std::vector<std::pair<const char*, const char*>>{
             {"e:GetTexture():GetWidth()", "200"},
             {"e:GetTexture():GetHeight()", "100"},
             {"e:GetTexture():GetHotX()", "100"},  // the animation's own, which the element ignores
             {"e:GetEffector() ~= nil", "true"},
             {"e:GetParentElement()", "nil"},
             {"e:GetX()", "300"}})
        EXPECT_EQ(Eval(check.first), check.second) << check.first;

    hge.DrawScene([&] { e->Render(); });
    std::vector<TestSupport::DrawnQuad> quads = hge.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].tex, 0u);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 300);
    EXPECT_FLOAT_EQ(quads[0].v[0].y, 200);
    EXPECT_FLOAT_EQ(quads[0].v[2].x, 500);

    // The hot spot goes to the element and its sprite alike.
    ASSERT_EQ(Run("e:SetHotSpot(100, 50) e:SetAngle(0.5)"), "");
    EXPECT_FLOAT_EQ(e->GetHotSpotX(), 100);
    EXPECT_EQ(Eval("e:GetTexture():GetHotY()"), "50");
    GetRenderContext()->AdvanceFrame();
    hge.ClearRecords();
    hge.DrawScene([&] { e->Render(); });
    quads = hge.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR((quads[0].v[0].x + quads[0].v[2].x) / 2, 300, 1e-3);
    EXPECT_NEAR((quads[0].v[0].y + quads[0].v[2].y) / 2, 200, 1e-3);
}

TEST_F(CompositionElementScriptTest, ParentsVisibilityAndBlendColourAreTheElementsOwn) {
    ASSERT_EQ(Run("e = CreateCompositionElement('" + image + "') p = CreateCompositionElement('" + image +
                  "') p:SetName('p') e:SetName('e')"),
              "");
    CCompositionElement* e = Take("e");
    CCompositionElement* p = Take("p");
    ASSERT_TRUE(e && p);

    EXPECT_EQ(Run("e:SetParentElement(p)"), "");
    EXPECT_EQ(e->GetParentElement(), p);
    EXPECT_EQ(Eval("e:GetParentElement():GetName()"), "p");
    // The loop is refused without a script error; the log says why.
    EXPECT_EQ(Run("p:SetParentElement(e)"), "");
    EXPECT_EQ(Eval("p:GetParentElement()"), "nil");
    size_t warnings = 0;
    for (const std::string& row : Rows()) warnings += row.compare(0, 9, "Warning: ") == 0;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(Run("e:SetParentElement(nil)"), "");
    EXPECT_EQ(e->GetParentElement(), nullptr);

    EXPECT_EQ(Run("e:SetVisible(false)"), "");
    EXPECT_FALSE(e->IsElementVisible());
    EXPECT_EQ(Eval("e:IsVisible()"), "true");  // the entity flag stays

    EXPECT_EQ(Run("e:SetBlendColor(0xFF00FF00)"), "");
    EXPECT_TRUE(e->HasBlendColor());
    EXPECT_EQ(e->GetBlendColor(), 0xFF00FF00u);

    // The effector is the element's, running on the element.
    EXPECT_EQ(Run("e:GetEffector():SetKey(1, 0, 40) e:GetEffector():SetKey(1, 1, 80) e:GetEffector():Play()"), "");
    EXPECT_FLOAT_EQ(e->GetX(), 40);
    e->Update(0.5f);
    EXPECT_FLOAT_EQ(e->GetX(), 60);
}

TEST_F(CompositionElementScriptTest, ATextureThatCannotBeLoadedIsTheScriptsErrorAndMakesNothing) {
    EXPECT_NE(Run("e = CreateCompositionElement('nosuchtexture')"), "");
    EXPECT_EQ(Eval("e"), "nil");
}

TEST_F(CompositionElementScriptTest, TheClipperTakesAndDropsItsRectangle) {
    CRenderClipper c;
    CRenderClipper d;
    host->SetGlobal("c", &c);
    host->SetGlobal("d", &d);
    EXPECT_EQ(Run("c:SetClippingRect(10.7, 20.2, 100.9, 50.5)"), "");
    ASSERT_TRUE(c.HasClippingRect());
    EXPECT_FLOAT_EQ(c.GetClipX(), 10.7f);
    EXPECT_FLOAT_EQ(c.GetClipHeight(), 50.5f);
    EXPECT_EQ(Run("d:AssignClippingRect(c) c:ResetClippingRect()"), "");
    EXPECT_FALSE(c.HasClippingRect());
    EXPECT_TRUE(d.HasClippingRect());
    EXPECT_FLOAT_EQ(d.GetClipWidth(), 100.9f);
    // Scripts have no way to make one of their own.
    EXPECT_NE(Run("x = CRenderClipper()"), "");
}

}  // namespace
