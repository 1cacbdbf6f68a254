// The start-up registrations: one list in the fixed order, each row finding the script bases of
// its classes already registered. (That the classes exist when the start-up script runs is shown
// on the real program in tests/Game.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <luabind/detail/class_rep.hpp>
#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Script/Registrations.h"
#include "Script/ScriptAllocator.h"

extern "C" {
#include <lua.h>
}

namespace {

// The fixed order of the start-up registrations; the program's list holds the rows whose
// classes exist, in this order.
const std::vector<std::string> kFixedOrder = {
    "RegisterXMLBindings",         "FontRegistry",
    "RegisterProfiler",            "RegisterTimer",
    "RegisterAnimationBindings",   "RegisterEntityBindings",
    "RegisterAnimEntity",          "RegisterCTextEntity",
    "RegisterCButtonExEntity",     "RegisterAnimationEffector",
    "RegisterAutoRegAnimationEffector", "RegisterGameObject",
    "RegisterScreenEntity",        "RegisterScreenEx",
    "RegisterConsole",             "RegisterScriptedScreen",
    "RegisterTask",                "RegisterTaskList",
    "RegisterPlayField",           "RegisterLevelScreen",
    "RegisterPanel",               "RegisterCParticleSystemEntity",
    "RegisterRenderClipper",       "RegisterCompositionElement",
    "RegisterCompositionSequence", "RegisterSoundEntity",
    "RegisterCreditsText",
};

// The script classes of the global table by name, with the names of their script bases.
std::map<std::string, std::vector<std::string>> ScriptClasses(lua_State* L) {
    std::map<std::string, std::vector<std::string>> classes;
    // A nil key starts the walk. Each lua_next takes the key off the stack and pushes the next key
    // and its value, so inside the loop the key sits at -2 and the value at -1, and nothing is
    // left once it answers 0.
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        // The key's type is tested before lua_tostring reads it, because lua_tostring turns a
        // number key into a string in place and the next lua_next would then lose its position.
        // The second test skips globals that are not luabind classes.
        if (lua_type(L, -2) == LUA_TSTRING && luabind::detail::is_class_rep(L, -1)) {
            auto* rep = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, -1));
            // Indexing the map makes the entry even when the loop below adds nothing, so a class
            // without script bases still appears, with an empty list. The entry bears the global's
            // name, while the bases are listed by the name their class_rep holds.
            std::vector<std::string>& bases = classes[lua_tostring(L, -2)];
            for (luabind::detail::class_rep* base : rep->bases()) bases.push_back(base->name());
        }
        // Drops the value and leaves the key, which the next lua_next needs.
        lua_pop(L, 1);
    }
    return classes;
}

TEST(RegistrationOrderTest, TheListKeepsTheFixedOrder) {
    size_t size = 0;
    const ScriptRegistration* rows = GetScriptRegistrations(size);
    // Stops here on an empty list, since rows[0] is read next.
    ASSERT_GT(size, 0u);
    // The first row makes the script state for all the others.
    EXPECT_STREQ(rows[0].name, "RegisterXMLBindings");
    // The cursor into kFixedOrder moves forward and does not go back, so the rows must form a
    // subsequence of it. If RegisterProfiler follows RegisterXMLBindings, the cursor goes from 1
    // past FontRegistry to 2 and matches there. A row that comes too early makes a later one run
    // off the end.
    size_t at = 0;
    for (size_t i = 0; i < size; ++i) {
        while (at < kFixedOrder.size() && kFixedOrder[at] != rows[i].name) ++at;
        ASSERT_LT(at, kFixedOrder.size()) << rows[i].name << " is out of order or unknown";
        // Steps past the matched name, so a row listed twice finds no second match and fails as
        // well.
        ++at;
    }
}

TEST(RegistrationOrderTest, EveryBaseIsRegisteredBeforeTheClassesDerivedFromIt) {
    // One state serves all the rows, so each registration meets the classes left by the rows
    // before it, as the base checks require.
    lua_State* L = NewScriptState();
    ASSERT_NE(L, nullptr);
    size_t size = 0;
    const ScriptRegistration* rows = GetScriptRegistrations(size);
    // The game manager's classes come last, when the game manager starts.
    std::vector<ScriptRegistration> all(rows, rows + size);
    all.push_back({"RegisterGameManagerBindings", &RegisterGameManagerBindings});

    // Maps a class name to the index in all of the row after which the class was first seen.
    std::map<std::string, size_t> rowOf;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        all[i].run(L);
        // A base may come in the same row as its derived class, under any name.
        const auto classes = ScriptClasses(L);
        // ScriptClasses returns the classes of earlier rows again each time, and emplace keeps the
        // index already stored, so the first row stands. This loop must finish before the checks
        // start: the map is sorted by name, and Animation comes before its base spr although both
        // come from one row.
        for (const auto& entry : classes) rowOf.emplace(entry.first, i);
        for (const auto& entry : classes) {
            for (const std::string& base : entry.second) {
                // A base that a later row would register is still absent here, so this is where a
                // wrong order shows. The check also keeps the indexing below from inserting a
                // missing base with row 0.
                ASSERT_TRUE(rowOf.count(base)) << entry.first << " derives from " << base;
                EXPECT_LE(rowOf[base], rowOf[entry.first]) << entry.first << " derives from " << base;
            }
        }
    }

    // The classes that exist so far, each from its row.
    const std::map<std::string, std::string> expected = {
        {"RefCounted", "RegisterXMLBindings"},     {"XMLElement", "RegisterXMLBindings"},
        {"XMLAttribute", "RegisterXMLBindings"},   {"XMLDocument", "RegisterXMLBindings"},
        {"vector_XMLElement", "RegisterXMLBindings"}, {"Timer", "RegisterTimer"},
        {"GameManager", "RegisterGameManagerBindings"}, {"Engine", "RegisterGameManagerBindings"},
        {"Rect", "RegisterGameManagerBindings"},   {"Vector", "RegisterGameManagerBindings"},
        {"vector_string", "RegisterGameManagerBindings"},
        {"CEntity", "RegisterEntityBindings"},     {"CAutoRegisterEntity", "RegisterEntityBindings"},
        {"TessikAnimationEffector", "RegisterAnimationEffector"},
        {"AnimationEffector", "RegisterAnimationEffector"},
        {"AutoRegAnimationEffector", "RegisterAutoRegAnimationEffector"},
        {"spr", "RegisterAnimationBindings"},      {"Animation", "RegisterAnimationBindings"},
        {"CAnimation", "RegisterAnimationBindings"}, {"AnimEntity", "RegisterAnimEntity"},
        {"SpriteEntity", "RegisterGameManagerBindings"}, {"SoundEntity", "RegisterSoundEntity"},
        {"ScreenEntity", "RegisterScreenEntity"},
        {"Profiler", "RegisterProfiler"},          {"CTextEntity", "RegisterCTextEntity"},
        {"CButtonExEntity", "RegisterCButtonExEntity"}, {"CGameObject", "RegisterGameObject"},
        {"ButtonListener", "RegisterScreenEx"},    {"CScreenEx", "RegisterScreenEx"},
        {"Console", "RegisterConsole"},            {"ScriptedScreen", "RegisterScriptedScreen"},
        {"Task", "RegisterTask"},                  {"TaskList", "RegisterTaskList"},
        {"PlayField", "RegisterPlayField"},        {"vector_object", "RegisterPlayField"},
        {"LevelScreen", "RegisterLevelScreen"},    {"QuestionListener", "RegisterLevelScreen"},
        {"list_task", "RegisterLevelScreen"},      {"Panel", "RegisterPanel"},
        {"CParticleSystemEntity", "RegisterCParticleSystemEntity"},
        {"hgeParticleSystem", "RegisterGameManagerBindings"},
        {"CRenderClipper", "RegisterRenderClipper"}, {"CompositionElement", "RegisterCompositionElement"},
        {"CompositionSequence", "RegisterCompositionSequence"},
    };
    // The table is checked in one direction: each class named in it must exist and come from the
    // given row, while a class that is registered but not named in it passes unnoticed.
    for (const auto& entry : expected) {
        ASSERT_TRUE(rowOf.count(entry.first)) << entry.first;
        EXPECT_EQ(all[rowOf[entry.first]].name, entry.second) << entry.first;
    }
    const std::vector<std::string> xmlBases = ScriptClasses(L)["XMLElement"];
    EXPECT_EQ(xmlBases, std::vector<std::string>{"RefCounted"});
    EXPECT_TRUE(ScriptClasses(L)["CEntity"].empty());
    EXPECT_EQ(ScriptClasses(L)["CAutoRegisterEntity"], std::vector<std::string>{"CEntity"});
    lua_getglobal(L, "CreateAutoRegisterEntity");
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);
    // One snapshot serves the remaining base checks. Indexing it with an unknown name would yield
    // an empty list, so the empty() checks mean something because the loop over expected has
    // already shown that those classes exist.
    std::map<std::string, std::vector<std::string>> classes = ScriptClasses(L);
    EXPECT_TRUE(classes["TessikAnimationEffector"].empty());
    EXPECT_EQ(classes["AnimationEffector"], std::vector<std::string>{"TessikAnimationEffector"});
    EXPECT_EQ(classes["AutoRegAnimationEffector"], std::vector<std::string>{"AnimationEffector"});
    lua_getglobal(L, "CreateAnimationEffector");
    // Asks just that the global is set, unlike the lua_isfunction checks on the other creating
    // functions.
    EXPECT_FALSE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_TRUE(classes["spr"].empty());
    EXPECT_EQ(classes["Animation"], std::vector<std::string>{"spr"});
    EXPECT_EQ(classes["CAnimation"], std::vector<std::string>{"Animation"});
    EXPECT_EQ(classes["AnimEntity"], std::vector<std::string>{"CEntity"});
    EXPECT_EQ(classes["SpriteEntity"], std::vector<std::string>{"CEntity"});
    EXPECT_EQ(classes["SoundEntity"], std::vector<std::string>{"CEntity"});
    EXPECT_TRUE(classes["CRenderClipper"].empty());
    EXPECT_EQ(classes["CompositionElement"], std::vector<std::string>{"CEntity"});
    // The list is compared in the order in which the class_rep holds its bases, so exchanging the
    // two bases in the registration would fail here.
    EXPECT_EQ(classes["CompositionSequence"], std::vector<std::string>({"CompositionElement", "CRenderClipper"}));
    // No script base, and no other class names it as one.
    EXPECT_TRUE(classes["ScreenEntity"].empty());
    for (const auto& entry : classes)
        for (const std::string& base : entry.second) EXPECT_NE(base, "ScreenEntity") << entry.first;
    for (const char* function : {"CreateAnimationByTextureName", "CreateAnimationEntity", "GetAnimation",
                                 "CreateAnimation", "CreateAnimationByPath", "ChangeTextureRect",
                                 "CreateSoundEntity", "CreateCompositionElement",
                                 "CreateCompositionSequence"}) {
        lua_getglobal(L, function);
        EXPECT_TRUE(lua_isfunction(L, -1)) << function;
        lua_pop(L, 1);
    }
    lua_close(L);
}

}  // namespace
