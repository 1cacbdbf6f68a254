// The script class "CTextEntity" and "CreateTextEntity" used from scripts: the members, pages as
// a "vector_string", entities the entity manager owns against those the garbage collector owns,
// and nothing freed twice or left in a list when scripts drop what they made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Entities/AutoRegisterEntity.h"
#include "Entities/GUIEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/CountBase.h"
#include "Framework/FontRegistry.h"
#include "Framework/hgeFontEx.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptState.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CCountBase;
using TessikFramework::CEntity;
using TessikFramework::g_GUIEntities;

namespace {

// Runs Lua chunks against a real script state and checks from C++ what became of the text entities
// they made. SetUp writes a fixed-size font, registers it under two names and binds the manager,
// entity and text entity classes; each test then works through Run and Eval and fetches raw
// pointers with Global. Ownership is judged by differences in the global object count and by
// membership of the manager's lists and g_GUIEntities. Script references must be dropped before
// Collect, and the manager needs an Update to adopt or purge what it owns.
class TextEntityScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Glyphs 10 wide and 20 high for the printable characters.
        std::string font = "[HGEFONT]\nBitmap=glyphs.png\n";
        for (int code = 32; code < 127; ++code) {
            char line[64];
            // Glyphs lie in a grid of 16 columns starting at code 32. 'A' is 65, so its index 33
            // gives column 1 and row 2, hence x 10 and y 40. The last code, 126, ends at y 120,
            // inside the 128 rows of the bitmap.
            std::snprintf(line, sizeof line, "Char=%02X,%d,%d,10,20,0,0\n", code, ((code - 32) % 16) * 10,
                          ((code - 32) / 16) * 20);
            font += line;
        }
        hge.WriteFile("glyphs.png", TestSupport::EncodePng(256, 128, TestSupport::SolidImage(256, 128, 0xFFFFFFFF)));
        // "Main" has to exist because a new text entity starts with it. Both names use the same
        // description, so tests tell the fonts apart by pointer, not by measure.
        FontRegistry::Add("Main", hge.WriteFile("main.fnt", font));
        FontRegistry::Add("Other", hge.WriteFile("other.fnt", font));
        L = NewScriptState();
        ASSERT_NE(L, nullptr);
        RegisterGameManagerBindings(L);
        RegisterEntityBindings(L);
        RegisterCTextEntity(L);
    }
    // Everything the collector owns goes while the engine is still there, then the fonts.
    void TearDown() override {
        lua_close(L);
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
    }

    // An empty result means the chunk ran without error, which is why callers compare with "".
    std::string Run(const std::string& code) { return TestSupport::RunChunk(L, code); }
    // The value comes back as text, so numbers, booleans and nil are compared as "20", "true" and
    // "nil".
    std::string Eval(const std::string& expression) { return TestSupport::EvalChunk(L, expression); }
    // Two passes, because Lua finalizes a userdata in one cycle and releases its memory only in a
    // later one.
    void Collect() { ASSERT_EQ(Run("collectgarbage() collectgarbage()"), ""); }

    // The luabind object holds its own reference, so the stack slot can be popped before the cast.
    // The returned pointer keeps nothing alive: once the script drops a collector-owned entity, it
    // dangles after Collect.
    CTextEntity* Global(const char* name) {
        lua_getglobal(L, name);
        luabind::object value(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        return luabind::object_cast<CTextEntity*>(value);
    }
    bool InRenderList(const CEntity* entity) const {
        const std::vector<CEntity*>& list = engine.Manager().GetRenderList();
        return std::find(list.begin(), list.end(), entity) != list.end();
    }
    static bool InGUIList(const CEntity* entity) {
        return std::find(g_GUIEntities.begin(), g_GUIEntities.end(), entity) != g_GUIEntities.end();
    }

    // Declared before the engine, so it is constructed first and destroyed last.
    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    lua_State* L = nullptr;
};

TEST_F(TextEntityScriptTest, TheMembersReachTheEntity) {
    ASSERT_EQ(Run("t = CTextEntity('line', nil)"), "");
    CTextEntity* t = Global("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), "line");
    EXPECT_EQ(t->GetFont(), FontRegistry::Find("Main"));

    // The two literals join without a blank between the calls, which Lua accepts after a closing
    // parenthesis.
    ASSERT_EQ(Run("t:SetFont('Other') t:SetText('AB %d') t:SetTextAlignment(1) t:SetColor('0x80112233')"
                  "t:SetTracking(2) t:SetSpacing(1.5) t:EnableClipping(1, 2, 3, 4)"),
              "");
    EXPECT_EQ(t->GetFont(), FontRegistry::Find("Other"));
    EXPECT_EQ(Eval("t:GetText()"), "AB %d");
    EXPECT_EQ(t->GetTextAlignment(), 1);
    EXPECT_EQ(t->GetColor(), 0x80112233u);
    EXPECT_TRUE(t->IsClipping());
    EXPECT_EQ(Eval("t:GetWidth('AB')"), "20");
    // Five characters of 10 each, the blank included.
    EXPECT_EQ(Eval("t:GetWidth()"), "50");  // the tracking override is for drawing only
    ASSERT_EQ(Run("t:SetBorderSize(150, 40)"), "");
    EXPECT_EQ(Eval("t:GetWidth()"), "150");

    // "A. B!" is 50 wide and does not fit in 35, so each word takes a line. Two lines fill the
    // height of 40, which leaves "C?" for a second page.
    ASSERT_EQ(Run("pages = t:ExplodeText('A. B! C?', 35, 40)"), "");
    EXPECT_EQ(Eval("pages:size()"), "2");
    EXPECT_EQ(Eval("pages:get(0)"), "A. B!");
    EXPECT_EQ(Eval("pages:get(1)"), "C?");
    // An empty text gives no pages at all, not one empty page.
    EXPECT_EQ(Eval("t:ExplodeText('', 35, 40):empty()"), "true");
    EXPECT_EQ(Run("t = nil pages = nil"), "");
}

TEST_F(TextEntityScriptTest, CreateTextEntityHandsTheEntityToTheManagerNotToTheCollector) {
    const int before = CCountBase::GetCount();
    ASSERT_EQ(Run("c = CreateTextEntity('Other', '50%d')"), "");
    CTextEntity* c = Global("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), "");
    EXPECT_EQ(c->GetFont(), FontRegistry::Find("Other"));
    EXPECT_EQ(c->GetText(), "50%d");
    // A created entity waits in the pending list until the manager's next Update.
    const std::vector<CEntity*>& pending = engine.Manager().GetPending();
    EXPECT_NE(std::find(pending.begin(), pending.end(), c), pending.end());

    // An unknown font leaves "Main".
    ASSERT_EQ(Run("d = CreateTextEntity('Unknown', 'x')"), "");
    EXPECT_EQ(Global("d")->GetFont(), FontRegistry::Find("Main"));

    ASSERT_EQ(Run("c = nil d = nil"), "");
    Collect();
    EXPECT_EQ(CCountBase::GetCount(), before + 2);  // still alive: the manager owns them

    // The pointer c is still valid here although the script has let go of it, since the manager
    // keeps the entity.
    engine.Manager().Update(0);  // adopted
    c->SetTextAlignment(HGETEXT_LEFT);
    hge.ClearRecords();
    hge.DrawScene([&] { c->Render(); });
    EXPECT_EQ(hge.Quads().size(), 4u);  // "50%d" as it stands

    // The loop walks a copy, so it does not depend on what Destroy does to the manager's own list.
    // The count is checked only after the following Update, which purges the destroyed entities.
    for (CEntity* entity : std::vector<CEntity*>(engine.Manager().GetEntities())) entity->Destroy();
    engine.Manager().Update(0);
    EXPECT_EQ(CCountBase::GetCount(), before);
}

TEST_F(TextEntityScriptTest, WithoutAnEntityManagerNoOwnerlessEntityIsMade) {
    engine.DeleteManager();
    // Counted after the manager is gone, so its removal cannot hide an entity left behind by the
    // call.
    const int before = CCountBase::GetCount();
    EXPECT_EQ(Eval("CreateTextEntity('Main', 'x')"), "nil");
    EXPECT_EQ(CCountBase::GetCount(), before);
}

TEST_F(TextEntityScriptTest, AnEntityTheCollectorFreesLeavesTheRenderAndGUILists) {
    ASSERT_EQ(Run("e = CTextEntity('free', nil) e:SetText('A') e:Hide() e:Show()"), "");
    CTextEntity* e = Global("e");
    // Without these two preconditions the empty lists below would prove nothing.
    ASSERT_TRUE(InRenderList(e));
    ASSERT_TRUE(InGUIList(e));
    ASSERT_EQ(Run("e = nil"), "");
    Collect();
    // Whole lists are checked instead of searching for e, which points to a freed entity by now.
    EXPECT_TRUE(engine.Manager().GetRenderList().empty());
    EXPECT_TRUE(g_GUIEntities.empty());
    // Drawing and updating afterwards touch nothing that was freed.
    hge.DrawScene([&] { engine.Frame(0.01f); });
}

TEST_F(TextEntityScriptTest, TextEntitiesMadeAndDroppedInALoopAreEachFreedOnce) {
    const int before = CCountBase::GetCount();
    ASSERT_EQ(Run("for i = 1, 100 do\n"
                  "  local free = CTextEntity('free', nil) free:SetText('A') free:Show()\n"
                  "  local owned = CreateTextEntity('Main', 'B')\n"
                  "  free:AttachTo(owned)\n"
                  "  if i % 2 == 0 then owned:AttachTo(free) end\n"  // refused: it would close a cycle
                  "  if i % 3 == 0 then owned:Destroy() end\n"
                  "end"),
              "");
    Collect();
    // The collector's entities are gone (and out of their parents), the manager's stay.
    EXPECT_EQ(CCountBase::GetCount(), before + 100);
    // These are the manager's 100 entities, with the 33 destroyed ones still among them until they
    // are purged.
    EXPECT_EQ(g_GUIEntities.size(), 100u);
    // The first frame adopts them, the second purges the destroyed ones.
    hge.DrawScene([&] { engine.Frame(0.01f); });
    hge.DrawScene([&] { engine.Frame(0.01f); });
    // Multiples of 3 from 1 to 100 number 33, so 67 entities remain.
    EXPECT_EQ(CCountBase::GetCount(), before + 100 - 33);
    // Each collected entity had been attached to an owned one, so a child still listed here would
    // be a pointer to freed memory.
    for (const CEntity* entity : engine.Manager().GetEntities()) EXPECT_TRUE(entity->GetChildren().empty());
}

}  // namespace
