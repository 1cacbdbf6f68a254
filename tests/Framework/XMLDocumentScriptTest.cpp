// The XML classes as scripts use them: building, saving and loading documents, the list class,
// and nodes that scripts keep after their tree has let go of them.
#include <gtest/gtest.h>

#include <string>

#include "Framework/XMLDocument.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lauxlib.h>
}

namespace {

// An element that counts how many of its kind are alive.
int g_liveProbes = 0;
// Construction adds one and destruction takes one away, so the counter shows when the last holder
// has let go of an element.
class CountedProbe : public XMLDocument::XMLElement {
public:
    explicit CountedProbe(const std::string& name) : XMLElement(name) { ++g_liveProbes; }
    ~CountedProbe() override { --g_liveProbes; }
};

int RefCountOf(const XMLDocument::XMLElement& element) { return element.GetRefCount(); }

// Runs Lua chunks against the registered XML classes and hands their outcome back as text. A chunk
// sets the global "result" as its last step, so a failed assert inside it leaves "nil" and the
// comparison in the test fails.
class XMLDocumentScriptTest : public TestSupport::RegisteredScriptTest<XMLDocumentScriptTest> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RegisteredScriptTest::SetUp());
        // The static flag makes the first test to get here register the extra class, and later
        // ones skip it.
        static bool registered = false;
        if (!registered) {
            registered = true;
            using namespace luabind;
            // Script objects hold the element through RefCountedPtr, so a script's handle and a
            // tree share the count kept in the element itself.
            module(L)[class_<CountedProbe, bases<XMLDocument::XMLElement>, RefCountedPtr<CountedProbe>>("CountedProbe")
                          .def(constructor<const std::string&>()),
                      def("RefCountOf", &RefCountOf)];
        }
        // The stack height is noted here and compared in TearDown, so a test that leaves a value
        // on the Lua stack fails.
        top = lua_gettop(L);
        // Scripts build their file paths from this global.
        SetString("folder", folder.string());
    }
    void TearDown() override {
        EXPECT_EQ(top, lua_gettop(L));
        // Everything the test's scripts made goes now, while the log still has its folder.
        lua_pushnil(L);
        lua_setglobal(L, "result");
        lua_gc(L, LUA_GCCOLLECT, 0);
        ScriptLogTest::TearDown();
    }

    void SetString(const char* name, const std::string& value) {
        lua_pushlstring(L, value.data(), value.size());
        lua_setglobal(L, name);
    }
    // Runs the chunk; its global "result" as text afterwards.
    std::string Run(const std::string& code) {
        // Clearing "result" first keeps a chunk that fails early from returning the text of the
        // chunk before it.
        lua_pushnil(L);
        lua_setglobal(L, "result");
        host->DoString(code);
        lua_getglobal(L, "result");
        // The text is copied before the pop, because Lua may free its own string once it is off
        // the stack.
        std::string text = lua_isnil(L, -1) ? "nil" : CScriptManager::ErrorText(L, -1);
        lua_pop(L, 1);
        return text;
    }

    int top = 0;
};

}  // namespace

TEST_F(XMLDocumentScriptTest, BuildSaveLoadAndCompare) {
    // Builds three players, saves them, loads the file into a second document and compares the two
    // trees as text. The list counts from zero, so get(1) is the player with "<2>" in its name.
    // Names match case-sensitively: "level" is found and "Level" is not. Attributes come back in
    // the order in which they were added.
    EXPECT_EQ("ok", Run(R"(
        local doc = XMLDocument("Players")
        local root = doc:GetRootElement()
        root:AddAttribute("version", "2")
        for i = 1, 3 do
            local player = XMLElement("Player")
            player:AddAttribute("name", "Tom & \"Jerry\" <" .. i .. ">")
            player:AddAttribute("level", tostring(i * 10))
            root:AddElement(player)
        end
        local path = folder .. "/profiles/users.xml"
        doc:Save(path)

        local again = XMLDocument("Empty")
        assert(again:Load(path), "load failed")
        assert(again:GetErrorId() == 0)
        assert(again:GetRootElement():GetString("") == root:GetString(""), "trees differ")
        local players = again:GetRootElement():GetElements()
        assert(players:size() == 3)
        local second = players:get(1)
        assert(second:GetName() == "Player")
        assert(second:GetAttribute("name").value == "Tom & \"Jerry\" <2>")
        assert(second:HasAttribute("level") and not second:HasAttribute("Level"))
        assert(second:GetAttribute("missing") == nil)
        local names = {}
        for _, attribute in ipairs(second:GetAttributes()) do names[#names + 1] = attribute.name end
        assert(table.concat(names, ",") == "name,level")
        result = "ok"
    )"));
    EXPECT_TRUE(ErrorRows().empty());
    const std::string saved = TestSupport::ReadWholeFile(folder / "profiles" / "users.xml");
    // The file is inspected as well, because a round trip alone would not show an escape missing
    // on both the writing and the reading side.
    EXPECT_NE(std::string::npos, saved.find("name=\"Tom &amp; &quot;Jerry&quot; &lt;1&gt;\""));
}

TEST_F(XMLDocumentScriptTest, NodesAScriptKeepsOutliveTheirTree) {
    TestSupport::WriteWholeFile(folder / "new.xml", "<New/>");
    // The result names, in order, the child, the old root, the child as seen through the list, the
    // old root's number of children, and the new root. All are read after the document is gone, so
    // each must be kept alive by the script's own handle. Garbage is collected twice because Lua
    // finalizes a userdata in one cycle and frees it in a later one.
    EXPECT_EQ("Child Root Child 1 New", Run(R"(
        local doc = XMLDocument("Root")
        doc:GetRootElement():AddElement(XMLElement("Child"))
        collectgarbage()  -- the script's handle on the new child is gone; the tree holds it
        local child = doc:GetRootElement():GetElements():get(0)
        local list = doc:GetRootElement():GetElements()
        local oldRoot = doc:GetRootElement()
        -- Loading replaces the root; then the document itself goes.
        assert(doc:Load(folder .. "/new.xml"))
        local newRoot = doc:GetRootElement()
        doc = nil
        collectgarbage()
        collectgarbage()
        result = child:GetName() .. " " .. oldRoot:GetName() .. " " .. list:get(0):GetName() .. " " ..
                 oldRoot:GetElements():size() .. " " .. newRoot:GetName()
    )"));
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(XMLDocumentScriptTest, ElementListIndexesFromZeroAndIgnoresBadIndexes) {
    // An index outside the list gives nil from get and does nothing in erase. Erasing index 0
    // moves the rest down, so "b" is then at 0 and the new "c" at 1, and two more erasures at 0
    // empty the list.
    EXPECT_EQ("ok", Run(R"(
        local root = XMLElement("r")
        root:AddElement(XMLElement("a"))
        root:AddElement(XMLElement("b"))
        local list = root:GetElements()
        assert(list:size() == 2 and not list:empty())
        assert(list:get(0):GetName() == "a" and list:get(1):GetName() == "b")
        assert(list:get(-1) == nil and list:get(2) == nil)
        list:erase(5)
        list:erase(-1)
        assert(list:size() == 2)
        list:erase(0)
        assert(list:size() == 1 and list:get(0):GetName() == "b")
        list:push_back(XMLElement("c"))
        assert(list:get(1):GetName() == "c")
        list:erase(0)
        list:erase(0)
        assert(list:empty())
        -- The list was a copy: the element still has both children.
        assert(root:GetElements():size() == 2)
        result = "ok"
    )"));
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(XMLDocumentScriptTest, AttributesAndAddRef) {
    // GetString escapes the value as it would stand in a file. AddRef returns the element, so a
    // call can follow it directly. Both fields of an attribute can be written from a script.
    EXPECT_EQ("a=\"x &amp; &lt;y&gt;\" b", Run(R"(
        local attribute = XMLAttribute("a", "x")
        attribute.value = attribute.value .. " & <y>"
        local element = XMLElement("e")
        assert(element:AddRef():GetName() == "e")
        element:SetName("f")
        assert(element:GetName() == "f")
        local renamed = XMLAttribute("old", "v")
        renamed.name = "b"
        result = attribute:GetString() .. " " .. renamed.name
    )"));
}

TEST_F(XMLDocumentScriptTest, ALoopIsRefusedAndBadCallsAreReported) {
    EXPECT_EQ("<a>\n    <b/>\n</a>", Run(R"(
        local a = XMLElement("a")
        local b = XMLElement("b")
        a:AddElement(b)
        b:AddElement(a)
        a:AddElement(a)
        result = a:GetString("")
    )"));
    // One row for each refused call. Adding a to b would make a its own descendant, and adding a
    // to itself its own child. Such a ring would keep its reference counts above zero and give
    // GetString no end, so the printed tree holds just a and b.
    EXPECT_EQ(2u, ErrorRows().size());

    // Wrong argument types and a file that is not XML: reported, nothing breaks.
    TestSupport::WriteWholeFile(folder / "junk.xml", "not xml at all");
    // A failed load returns false and leaves a nonzero error id, where the successful load in the
    // first test left 0.
    EXPECT_EQ("false 12", Run(R"(
        local doc = XMLDocument("d")
        result = tostring(doc:Load(folder .. "/junk.xml")) .. " " .. doc:GetErrorId()
    )"));
    // The refused loop has already written rows, so the three bad calls are counted from here and
    // must add one each.
    const size_t before = ErrorRows().size();
    Run("XMLDocument(5)");
    Run("XMLElement('x'):AddElement('not an element')");
    Run("XMLDocument('d'):Load()");
    EXPECT_EQ(before + 3, ErrorRows().size());
    for (size_t i = before; i < ErrorRows().size(); ++i)
        EXPECT_NE(std::string::npos, ErrorRows()[i].find("No matching overload")) << ErrorRows()[i];
}

TEST_F(XMLDocumentScriptTest, AddRefCountsOnceForAsLongAsTheScriptHoldsTheElement) {
    // The counter is global to the process, so it is set back before the first probe is made.
    g_liveProbes = 0;
    // The script's own handle counts 1, and each AddRef adds one that survives collection, giving
    // 2 and then 3. The element "kept" goes into a tree under the global keptRoot, which outlives
    // the chunk because it is not local.
    EXPECT_EQ("1 2 3", Run(R"(
        local function collect() for i = 1, 4 do collectgarbage() end end
        local probe = CountedProbe("p")
        collect()
        local counts = { RefCountOf(probe) }
        probe:AddRef()
        collect()
        counts[2] = RefCountOf(probe)
        probe:AddRef()
        collect()
        counts[3] = RefCountOf(probe)
        -- One handed over to a tree after its AddRef: the tree keeps it.
        local kept = CountedProbe("kept")
        kept:AddRef()
        keptRoot = XMLElement("root")
        keptRoot:AddElement(kept)
        result = table.concat(counts, " ")
    )"));
    // Several cycles are run because finalizing one object can release others that only a later
    // cycle frees.
    for (int i = 0; i < 6; ++i) lua_gc(L, LUA_GCCOLLECT, 0);
    // The first probe is gone although its two AddRef calls had no matching release in the script.
    // Only "kept" remains, held by the tree.
    EXPECT_EQ(1, g_liveProbes);
    Run("keptRoot = nil");
    for (int i = 0; i < 6; ++i) lua_gc(L, LUA_GCCOLLECT, 0);
    // Dropping the root frees "kept" too, so its earlier AddRef does not hold it once the script
    // and the tree have both let go.
    EXPECT_EQ(0, g_liveProbes);
    EXPECT_TRUE(ErrorRows().empty());
}
