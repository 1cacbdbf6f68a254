// Script values that name objects the program has deleted, on the game's registrations over the
// Null backend: every use is one script error "the <class> object was destroyed" and the game
// goes on; a walk over every registered class shows it for each class whose objects the program
// deletes. Beside it: constructors run through their class only, a nil self is refused, and what
// a factory makes for a script is freed when the script drops it before an owner takes it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "Script/TrackedHolder.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>

#include "Base/GameManager/GameManager.h"
#include "Entities/Animation.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Entities/ButtonListener.h"
#include "Entities/CompositionSequence.h"
#include "Entities/EntityOwner.h"
#include "Entities/SpriteEntity.h"
#include "Framework/CountBase.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/Engine/hgeVector.h"
#include "Framework/XMLDocument.h"
#include "Game/GameApp.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Task.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/Console.h"
#include "Script/Profiler.h"
#include "Script/Registrations.h"
#include "Script/ScriptAllocator.h"
#include "Script/ScriptCall.h"
#include "Support/EntityProbe.h"
#include "Support/GameScriptTest.h"
#include "Support/NullEngine.h"
#include "Support/TestImages.h"

extern "C" {
#include <lua.h>
}

namespace {

// Whether a tracked object of any class still lives, however its address is used again.
template <class T>
class CWeakTracked {
public:
    CWeakTracked() = default;
    explicit CWeakTracked(T* object)
        : m_object(object), m_mark(object), m_serial(object ? m_mark->GetScriptSerial() : 0) {}

    T* Get() const { return m_object && ScriptTracking::CScriptTracked::IsLive(m_mark, m_serial) ? m_object : nullptr; }
    // It named an object, and that one has been deleted.
    bool IsGone() const { return m_object && !ScriptTracking::CScriptTracked::IsLive(m_mark, m_serial); }

private:
    T* m_object = nullptr;
    const ScriptTracking::CScriptTracked* m_mark = nullptr;
    uint64_t m_serial = 0;
};

using TessikFramework::CEntity;

// The callbacks the screens and the level call (all defined, empty) and the tests' own.
const char* const kCallbacks[] = {
    "OnSceneLoad", "OnGainFocus", "OnLostFocus", "OnScreenShown", "OnButtonPress", "OnButtonMouseEnter",
    "OnButtonMouseLeave", "OnMouseMove", "OnObjectMouseLeave", "OnObjectMouseEnter", "OnUpdate",
    "OnObjectMouseDown", "OnToolApply", "OnObjectMouseUp", "OnObjectRightMouseDown", "OnObjectRightMouseUp",
    "OnSetTool", "DefaultMetaObjectWasFound", "DefaultOnMetaObjectWillBeFound", "DefaultOnObjectMouseEnter",
    "DefaultOnObjectWillBeFound", "DefaultOnSceneFree", "DefaultOnScreenShown", "GetAdditionalHintObjects",
    "GetFindableObjects", "HideMMSCover", "HintTimeEnded", "OnAllItemsFound", "OnObjectWasFound",
    "OnScenePreLoad", "OnToolFound", "PanelButtonEnter", "PanelButtonLeave", "PanelButtonPress",
    "PanelOnCigarClicked", "PanelOnSceneLoad", "ToolFail", "CanSilhouetteBeShown", "KeptCallback", "X",
};

class TrackedHolderTest : public TestSupport::GameScriptTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameScriptTest::SetUp());
        // The console that the first script error makes asks for its commands: none here.
        ResetGlobals("obj = nil holder = nil level = nil function RegisterConsoleCommands() end", kCallbacks);
        std::string callbacks;
        for (const char* name : kCallbacks) callbacks += std::string("function ") + name + "() end\n";
        host->DoString(callbacks);
        Write("Q.lua", "-- the tests build the screen\n");
        Write("data/lua/screens/panel.lua", "-- no panel objects\n");
        Write("Scene.lua", "-- the tests build the scene\n");
        Write("p.psi", std::string(128, '\0'));
        const std::vector<unsigned char> png = TestSupport::EncodePng(4, 4, TestSupport::SolidImage(4, 4, 0xFFFFFFFF));
        Write("img.png", std::string(png.begin(), png.end()));
        m_seen = LuaErrors().size();
    }

    void TearDown() override {
        host->DoString("obj = nil holder = nil level = nil kept = nil");
        lua_gc(L, LUA_GCCOLLECT, 0);
        // Whatever the test left goes before the engine.
        TestSupport::DestroyEveryRoot(engine.Manager());
        GameScriptTest::TearDown();
    }

    // Frames of the entity manager: after two, what was destroyed is deleted.
    void Frames(int count = 2) {
        hge.RunFrames(count, [this](int) { engine.Frame(0.01f); });
    }

    std::vector<std::string> LuaErrors() const {
        std::vector<std::string> errors;
        for (const std::string& row : ErrorRows())
            if (row.compare(0, 11, "Lua error: ") == 0) errors.push_back(row);
        return errors;
    }
    // The "Lua error: " rows since the last call.
    std::vector<std::string> NewLuaErrors() {
        std::vector<std::string> errors = LuaErrors();
        errors.erase(errors.begin(), errors.begin() + static_cast<long>(std::min(m_seen, errors.size())));
        m_seen += errors.size();
        return errors;
    }

    // Runs the code; answers the one "Lua error: " row it caused, or a failure.
    std::string OneError(const std::string& code) {
        host->DoString(code);
        const std::vector<std::string> errors = NewLuaErrors();
        EXPECT_EQ(errors.size(), 1u) << code;
        return errors.empty() ? "" : errors.front();
    }
    void NoError(const std::string& code) {
        host->DoString(code);
        EXPECT_EQ(NewLuaErrors(), std::vector<std::string>{}) << code;
    }

    // Makes the object in obj with make, deletes it with destroy and two frames, then runs use:
    // one error row saying that an object of that class was destroyed, and the game goes on.
    void ExpectDestroyedError(const std::string& make, const std::string& use, const std::string& className,
                              const std::string& destroy = "obj:Destroy()") {
        SCOPED_TRACE(make + " / " + use);
        NoError(make);
        NoError(use);  // on the live object
        Frames();
        NoError(destroy);
        Frames();
        const std::string error = OneError(use);
        // The class the value was made with: the object's own, or the nearest registered base.
        const std::string said = className.empty() ? " object was destroyed" : "the " + className + " object was destroyed";
        EXPECT_NE(error.find(said), std::string::npos) << error;
        // The game goes on: scripts run and frames pass.
        EXPECT_EQ(Eval("1 + 1"), "2");
        Frames();
        EXPECT_EQ(NewLuaErrors(), std::vector<std::string>{});
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;

private:
    size_t m_seen = 0;
};

// The reproducers: each use came two frames after the object was deleted and read freed memory.
TEST_F(TrackedHolderTest, UsesOfDeletedObjectsAreOneScriptErrorEach) {
    struct Case {
        const char* make;
        const char* use;
        const char* className;
        const char* destroy;
    };
    const Case cases[] = {
        {"obj = CreateAutoRegisterEntity()", "obj:GetX()", "CAutoRegisterEntity", "obj:Destroy()"},
        {"obj = CreateTextEntity('NoFont', 'text')", "obj:GetText()", "CTextEntity", "obj:Destroy()"},
        {"obj = CreateAnimationEntity()", "obj:SetAnimRef('Spinner')", "AnimEntity", "obj:Destroy()"},
        // An effector dies with its target.
        {"holder = CreateAutoRegisterEntity() obj = CreateAnimationEffector() obj:AttachTo(holder)", "obj:Play()",
         "AutoRegAnimationEffector", "holder:Destroy()"},
        // Handed to a bound function rather than called.
        {"obj = load_screen('Q.lua')", "SetFocusTo(obj)", "ScriptedScreen", "obj:Destroy()"},
        {"function X() end holder = load_screen('Q.lua') obj = holder:GetTimer()", "Timer('X', 0, obj)", "Timer",
         "holder:Destroy()"},
        // The button used to hand out its deleted caption.
        {"obj = CreateButton(nil, nil, nil, 'b', nil)", "obj:GetCaption():SetText('x')", "CTextEntity",
         "obj:GetCaption():Destroy()"},
        // A global callback that outlives its screen, called by the program.
        {"obj = load_screen('Q.lua') function KeptCallback() obj:IsFocused() end", "KeptCallback()", "ScriptedScreen",
         "obj:Destroy()"},
        // A copy of an object list outlives an object in it.
        {"level = LevelScreen('Scene.lua') holder = PlayField(level) "
         "obj = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1) "
         "kept = holder:GetObjects()",
         "kept:get(0):GetName()", "CGameObject", "obj:Destroy()"},
    };
    for (const Case& c : cases) ExpectDestroyedError(c.make, c.use, c.className, c.destroy);
    // The program's own callback path reports the same way.
    NoError("obj = load_screen('Q.lua') function KeptCallback() obj:IsFocused() end");
    Frames();
    NoError("obj:Destroy()");
    Frames();
    host->CallFunction("KeptCallback");
    const std::vector<std::string> errors = NewLuaErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the ScriptedScreen object was destroyed"), std::string::npos) << errors[0];
}

// The address of a deleted object is soon another object's: the old value stays dead.
TEST_F(TrackedHolderTest, AValueStaysDestroyedWhenItsAddressIsReused) {
    NoError("obj = CreateAutoRegisterEntity()");
    Frames();
    const CWeakTracked<CEntity> link(luabind::object_cast<CEntity*>(luabind::globals(L)["obj"]));
    NoError("obj:Destroy()");
    Frames();
    ASSERT_TRUE(link.IsGone());
    // New entities of the same size: in an optimised build one lands on the old address (under
    // the sanitizer's allocator none may).
    NoError("for i = 1, 200 do CreateAutoRegisterEntity() end");
    Frames();
    const std::string error = OneError("obj:SetX(3)");
    EXPECT_NE(error.find("was destroyed"), std::string::npos) << error;
    EXPECT_EQ(link.Get(), nullptr);
}

// Equality and text do not touch the object: a destroyed value equals itself and reads as
// destroyed; a comparison is no error.
TEST_F(TrackedHolderTest, DestroyedValuesCompareAndPrintWithoutError) {
    NoError("obj = CreateAutoRegisterEntity() holder = CreateAutoRegisterEntity() obj:Destroy()");
    Frames();
    EXPECT_EQ(Eval("obj == obj"), "true");
    EXPECT_EQ(Eval("obj == holder"), "false");
    EXPECT_EQ(Eval("holder == obj"), "false");
    EXPECT_EQ(Eval("tostring(obj)"), "CAutoRegisterEntity object (destroyed)");
    EXPECT_EQ(NewLuaErrors(), std::vector<std::string>{});
}

// How to make an object of each class whose objects the program deletes (or of a class derived
// from it), a use of a member of that class, and what deletes it.
struct Maker {
    const char* make;
    const char* use;
    const char* destroy;
};

const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers = {
        {"CEntity", {"obj = CreateAutoRegisterEntity()", "obj:GetX()", "obj:Destroy()"}},
        {"CAutoRegisterEntity", {"obj = CreateAutoRegisterEntity()", "obj:GetPosition()", "obj:Destroy()"}},
        {"AnimEntity", {"obj = CreateAnimationEntity()", "obj:SetFrame(0)", "obj:Destroy()"}},
        {"CTextEntity", {"obj = CreateTextEntity('NoFont', 'text')", "obj:GetText()", "obj:Destroy()"}},
        {"CButtonExEntity", {"obj = CreateButton(nil, nil, nil, 'b', nil)", "obj:SetEnabled(true)", "obj:Destroy()"}},
        {"SoundEntity", {"obj = CreateSoundEntity('none')", "obj:IsPlaying()", "obj:Destroy()"}},
        {"CreditsText", {"obj = CreateCreditsText(nil)", "obj:SetClippingEnabled(true)", "obj:Destroy()"}},
        {"SpriteEntity", {"obj = MakeSpriteEntity()", "obj:GetX()", "obj:Destroy()"}},
        {"TessikAnimationEffector",
         {"holder = CreateAutoRegisterEntity() obj = CreateAnimationEffector() obj:AttachTo(holder)",
          "obj:SetAnimationTime(1)", "holder:Destroy()"}},
        {"AnimationEffector",
         {"holder = CreateAutoRegisterEntity() obj = CreateAnimationEffector() obj:AttachTo(holder)", "obj:Play()",
          "holder:Destroy()"}},
        {"AutoRegAnimationEffector",
         {"holder = CreateAutoRegisterEntity() obj = AutoRegAnimationEffector() obj:AttachTo(holder)",
          "obj:AttachTo('nothing')", "holder:Destroy()"}},
        {"ScreenEntity", {"obj = load_screen('Q.lua')", "obj:IsFocused()", "obj:Destroy()"}},
        {"CScreenEx", {"obj = load_screen('Q.lua')", "obj:IsFocused()", "obj:Destroy()"}},
        {"ScriptedScreen", {"obj = load_screen('Q.lua')", "obj:IsIgnoredOnTestPoint(nil)", "obj:Destroy()"}},
        {"Timer", {"holder = load_screen('Q.lua') obj = holder:GetTimer()", "obj:Clear()", "holder:Destroy()"}},
        {"LevelScreen", {"obj = LevelScreen('Scene.lua')", "obj:HasTaskObjects()", "obj:Destroy()"}},
        {"Panel", {"holder = LevelScreen('Scene.lua') obj = holder:GetPanel()", "obj:GetHintDelay()", "holder:Destroy()"}},
        {"TaskList",
         {"holder = LevelScreen('Scene.lua') obj = holder:GetTaskList()", "obj:IsTaskListVisible()", "holder:Destroy()"}},
        {"PlayField",
         {"holder = LevelScreen('Scene.lua') obj = PlayField(holder)", "obj:GetMaxObjectsZ()", "obj:Destroy()"}},
        {"CGameObject",
         {"holder = load_screen('Q.lua') "
          "obj = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1)",
          "obj:ClearClipping()", "obj:Destroy()"}},
        {"Animation",
         {"holder = load_screen('Q.lua') "
          "obj = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1):GetAnimation()",
          "obj:GetFrames()", "holder:Destroy()"}},
        {"spr",
         {"holder = load_screen('Q.lua') "
          "obj = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1):GetAnimation()",
          "obj:SetFlip(false, false, false)", "holder:Destroy()"}},
        {"CParticleSystemEntity",
         {"holder = load_screen('Q.lua') "
          "kept = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1) "
          "kept:AddParticleSystem('p.psi', nil) obj = kept:GetParticleSystem()",
          "obj:GetParticleSystem()", "holder:Destroy()"}},
        {"hgeParticleSystem",
         {"holder = load_screen('Q.lua') "
          "kept = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1) "
          "kept:AddParticleSystem('p.psi', nil) obj = kept:GetParticleSystem():GetParticleSystem()",
          "obj:GetAge()", "holder:Destroy()"}},
        {"CompositionElement",
         {"holder = CreateCompositionSequence() obj = CreateCompositionElement('img.png') holder:AddElement(obj) "
          "holder:AttachTo(CreateAutoRegisterEntity())",
          "obj:SetVisible(true)", "holder:Destroy()"}},
        {"CAnimation",
         {"holder = CreateCompositionSequence() kept = CreateCompositionElement('img.png') holder:AddElement(kept) "
          "holder:AttachTo(CreateAutoRegisterEntity()) obj = kept:GetTexture()",
          "obj:GetFrames()", "holder:Destroy()"}},
        {"CompositionSequence",
         {"obj = CreateCompositionSequence() obj:AttachTo(CreateAutoRegisterEntity())", "obj:GetDuration()",
          "obj:Destroy()"}},
        {"CRenderClipper",
         {"obj = CreateCompositionSequence() obj:AttachTo(CreateAutoRegisterEntity())", "obj:ResetClippingRect()",
          "obj:Destroy()"}},
    };
    return makers;
}

// A class whose objects the program never deletes under a script: values (each script value is
// its own copy), counted nodes, the program's one object of a kind, names without objects of
// their own. The C++ type is named so that the build checks that none of them is tracked.
struct Exemption {
    const std::type_info* type;
    const char* why;
};
template <class T>
Exemption Exempt(const char* why) {
    static_assert(!ScriptTracking::IsScriptTracked<T>::value, "a tracked class needs a maker, not an exemption");
    return {&typeid(T), why};
}

const std::map<std::string, Exemption>& Exemptions() {
    static const std::map<std::string, Exemption> exemptions = {
        {"RefCounted", Exempt<RefCounted>("counted: lives while a script holds it")},
        {"XMLElement", Exempt<XMLDocument::XMLElement>("counted: lives while a script holds it")},
        {"XMLAttribute", Exempt<XMLDocument::XMLAttribute>("counted: lives while a script holds it")},
        {"XMLDocument", Exempt<XMLDocument>("made by its constructor only: the collector's")},
        {"vector_XMLElement", Exempt<std::vector<RefCountedPtr<XMLDocument::XMLElement>>>("a value")},
        {"vector_string", Exempt<std::vector<std::string>>("a value")},
        {"vector_object", Exempt<std::vector<TessikFramework::CLifeLink<CGameObject, TessikFramework::CEntity>>>("a value of weak links")},
        {"list_task", Exempt<LevelScreen::Tasks>("a value")},
        {"Task", Exempt<CTask>("a value")},
        {"Rect", Exempt<hgeRect>("a value")},
        {"Vector", Exempt<hgeVector>("a value")},
        {"GameManager", Exempt<GameManager>("one for the whole run")},
        {"Engine", Exempt<TessikFramework::CEngine>("one for the whole run")},
        {"GameApp", Exempt<GameApp>("one for the whole run")},
        {"Console", Exempt<CConsole>("one for the whole run")},
        {"Profiler", Exempt<Profiler>("one for the whole run")},
        {"ButtonListener", Exempt<TessikFramework::CButtonListener>("an interface: objects come as their classes")},
        {"QuestionListener", Exempt<CQuestionListener>("an interface: objects come as their classes")},
    };
    return exemptions;
}

// Every registered class: one the program may delete has a maker, and each use after the
// deletion is one script error; a class added later without either fails here.
TEST_F(TrackedHolderTest, EveryClassWhoseObjectsTheProgramDeletesReportsTheirUse) {
    lua_pushcfunction(L, [](lua_State* state) -> int {
        auto* sprite = new TessikFramework::CSpriteEntity;
        if (EntityManager* manager = CurrentEntityManager()) manager->AddEntity(sprite);
        luabind::object(state, static_cast<TessikFramework::CSpriteEntity*>(sprite)).push(state);
        return 1;
    });
    lua_setglobal(L, "MakeSpriteEntity");

    // The program's classes: every registration on a state of their own (the host's state may
    // hold the classes of other tests of this program too).
    std::map<std::string, luabind::type_id> classes;
    {
        lua_State* fresh = NewScriptState();
        ASSERT_NE(fresh, nullptr);
        size_t size = 0;
        const ScriptRegistration* rows = GetScriptRegistrations(size);
        for (size_t i = 0; i < size; ++i) rows[i].run(fresh);
        RegisterGameManagerBindings(fresh);
        RegisterGameApp(fresh);
        for (const auto& entry : luabind::detail::class_registry::get_registry(fresh)->get_classes())
            classes[entry.second->name()] = entry.first;
        lua_close(fresh);
    }
    ASSERT_GT(classes.size(), 30u);
    for (const auto& program : classes) {
        const std::string& name = program.first;
        SCOPED_TRACE(name);
        const auto exemption = Exemptions().find(name);
        if (exemption != Exemptions().end()) {
            EXPECT_TRUE(program.second == luabind::type_id(*exemption->second.type)) << name << " is not the class its exemption names";
            continue;
        }
        const auto maker = Makers().find(name);
        if (maker == Makers().end()) {
            ADD_FAILURE() << "the script class " << name
                          << " has no maker: say how to make one and what deletes it, or why the program never "
                             "deletes its objects";
            continue;
        }
        ExpectDestroyedError(maker->second.make, maker->second.use, "", maker->second.destroy);
        host->DoString("obj = nil holder = nil kept = nil");
    }
    lua_pushnil(L);
    lua_setglobal(L, "MakeSpriteEntity");
}

TEST_F(TrackedHolderTest, ConstructorsRunThroughTheirClassOnly) {
    NoError("obj = AnimEntity() holder = CreateAutoRegisterEntity() kept = XMLDocument('x.xml')");
    const std::string fromNumber = OneError("AnimEntity().__init(1)");
    EXPECT_NE(fromNumber.find("AnimEntity.__init: a constructor runs through its class only"), std::string::npos)
        << fromNumber;
    // An object that has one already is never rebuilt as another class.
    OneError("AnimEntity().__init(holder)");
    OneError("obj.__init(obj)");
    OneError("AnimEntity.__init(kept)");
    OneError("LevelScreen.__init(holder, 'Scene.lua')");
    // Value classes too, through the class value.
    OneError("vector_string.__init(nil)");
    OneError("Vector.__init(1, 2, 3)");
    NoError("holder:SetX(2) assert(holder:GetX() == 2) kept:GetErrorId()");
    // The class calls stay as they are.
    NoError("local a = AnimEntity() local t = CTextEntity('NoFont', nil) local e = XMLElement('e') "
            "local k = Task('k') local f = AnimationEffector() a:SetX(1) e:GetName() k:GetTextSingular()");
}

TEST_F(TrackedHolderTest, ANilSelfIsAScriptError) {
    NoError("obj = XMLElement('a')");
    const std::string error = OneError("obj.AddElement(nil, XMLElement('b'))");
    EXPECT_NE(error.find("XMLElement.AddElement: called without its object (nil self)"), std::string::npos) << error;
    OneError("obj.AddRef()");
    // Another class's object is no self either.
    OneError("obj.AddElement(CreateAutoRegisterEntity(), XMLElement('b'))");
    NoError("obj:AddElement(XMLElement('b')) assert(obj:GetElements():size() == 1)");
}

// What a factory makes for a script and no owner took over is the collector's: dropped, it is
// freed. Taken over by an owner of the program, it lives on without the script.
TEST_F(TrackedHolderTest, WhatFactoriesMakeIsTheCollectorsUntilAnOwnerTakesIt) {
    NoError("kept = {}");
    std::vector<CWeakTracked<ScriptTracking::CScriptTracked>> dropped;
    const int entities = TessikFramework::CCountBase::GetCount();
    const std::pair<const char*, bool> factories[] = {{"CreateAnimationByTextureName('img.png')", true},
                                                      {"CreateAnimation('img.png', 0, 0, 2, 2, 1, 0)", true},
                                                      {"CreateAnimationByPath('img.png')", true},
                                                      {"CreateCompositionElement('img.png')", false},
                                                      {"CreateCompositionSequence()", false}};
    for (const auto& factory : factories) {
        for (int i = 0; i < 50; ++i) {
            NoError(std::string("obj = ") + factory.first);
            const luabind::object value = luabind::globals(L)["obj"];
            if (factory.second)
                dropped.emplace_back(luabind::object_cast<hgeAnimation*>(value));
            else
                dropped.emplace_back(luabind::object_cast<CEntity*>(value));
        }
    }
    ASSERT_EQ(dropped.size(), 250u);
    NoError("obj = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
    for (const auto& link : dropped) EXPECT_TRUE(link.IsGone());
    EXPECT_EQ(TessikFramework::CCountBase::GetCount(), entities);

    // Taken over: scene objects' animations, a sequence's element, an attached sequence.
    NoError("holder = load_screen('Q.lua') "
            "local o = holder:CreateObject('o', CreateAnimationByTextureName('img.png'), 0, 0, 1, 0, 1, 1) "
            "holder:CreateObject('n', CreateAnimation('img.png', 0, 0, 2, 2, 1, 0), 0, 0, 1, 0, 1, 1) "
            "local s = CreateCompositionSequence() local e = CreateCompositionElement('img.png') e:SetName('e') "
            "s:SetName('s') s:AddElement(e) s:AttachTo(holder)");
    lua_gc(L, LUA_GCCOLLECT, 0);
    Frames();
    NoError("assert(holder:GetObject('o'):GetAnimation():GetFrames() == 1) "
            "assert(holder:GetObject('n'):GetAnimation():GetWidth() == 2)");
    CEntity* sequence = nullptr;
    for (CEntity* child : luabind::object_cast<CEntity*>(luabind::globals(L)["holder"])->GetChildren())
        if (child->GetName() == "s") sequence = child;
    auto* composition = dynamic_cast<CCompositionSequence*>(sequence);
    ASSERT_NE(composition, nullptr);
    EXPECT_NE(composition->GetElementByName("e"), nullptr);
}

// A script-built animation entity is the collector's even inside a managed tree: collected, it
// leaves the tree, its children become roots and the frames go on.
TEST_F(TrackedHolderTest, ACollectedAnimationEntityLeavesItsTreeSafely) {
    NoError("holder = CreateAutoRegisterEntity() obj = AnimEntity() obj:AttachTo(holder) "
            "kept = CreateAutoRegisterEntity() kept:AttachTo(obj)");
    Frames();
    CEntity* parent = luabind::object_cast<CEntity*>(luabind::globals(L)["holder"]);
    CEntity* child = luabind::object_cast<CEntity*>(luabind::globals(L)["kept"]);
    const CWeakTracked<CEntity> owned(luabind::object_cast<CEntity*>(luabind::globals(L)["obj"]));
    NoError("obj = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_TRUE(owned.IsGone());
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    Frames();
    NoError("kept:SetX(1) holder:SetX(1)");
}

}  // namespace
