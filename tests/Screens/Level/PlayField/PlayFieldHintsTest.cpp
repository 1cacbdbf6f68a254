// The play field's hints and click effects in a level built from the test's own files: which
// objects the scene script lets be hinted, the smoke's target chosen with the engine's seeded
// random numbers, the extra hinter's question, the wrong-object animation at the mouse and the
// particle line between two points.
#include "Screens/Level/PlayField/PlayField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Entities/AdditionalHinterEntity.h"
#include "Entities/AnimExEntity.h"
#include "Entities/AnimationEffector.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/ParticleSystemEntity.h"
#include "Entities/PathMoveEffector.h"
#include "Entities/SpriteExEntity.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/TaskPanelFixture.h"

using TessikFramework::CEntity;

namespace {

const char* const kCallbacks[] = {"GetFindableObjects", "GetAdditionalHintObjects", "StartExtraHint"};

// The script appends the names of the globals "findable" and "additional" and notes each call,
// the first one with the names it was given.
const char kScene[] =
    "local function note(s) calls[#calls + 1] = s end\n"
    "function OnScenePreLoad(field) end\n"
    "function OnMouseMove(from, to) end\n"
    "function OnUpdate(dt) end\n"
    "function OnObjectMouseEnter(o) end\n"
    "function OnObjectMouseLeave(o) end\n"
    "function DefaultOnObjectMouseEnter(o) end\n"
    "function GetFindableObjects(names, out)\n"
    "  local given = {}\n"
    "  for i = 0, names:size() - 1 do given[#given + 1] = names:get(i) end\n"
    "  note('findable ' .. table.concat(given, ','))\n"
    "  for _, name in ipairs(findable) do out:push_back(name) end\n"
    "end\n"
    "function GetAdditionalHintObjects(out)\n"
    "  note('additional')\n"
    "  for _, name in ipairs(additional) do out:push_back(name) end\n"
    "end\n"
    "function StartExtraHint() note('extra') end\n";

// A panel 128 wide and the wrong-object animation of 4 frames at 8 per second.
const char kResources[] =
    "Texture Dot { filename = dot.png }\n"
    "Sprite Panel { texture = Dot rect = 0,0,128,8 }\n"
    "Sprite ObjectPickParticle { texture = Dot rect = 0,0,8,8 }\n"
    "Animation WrongObject { texture = Dot rect = 0,0,2,2 frames = 4 fps = 8 mode = FORWARD,LOOP }\n";

class PlayFieldHintsTest : public TaskPanelTest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTest::SetUp());
        ResetGlobals("calls = {} findable = {} additional = {}", kCallbacks);
        Write("Scene.lua", kScene);
        engine.UseInterface(hge.hge());
        Write("hints.res", kResources);
        engine.UseResources(Path("hints.res"));
        SetGameAppQueries(GameAppQueries{nullptr, [this] { return mouse; }});
        level = Open();
        field = level->GetPlayField();
        ASSERT_NE(field, nullptr);
        // Apart from each other, so the smoke's path tells where it goes.
        for (const char* name : {"A", "B", "C", "D"}) {
            const float x = 200.0f + 100.0f * static_cast<float>(objects.size());
            objects.push_back(field->CreateObject(name, new hgeAnimation(0, 1, 0, 0, 0, 32, 32), x, 300, 2, 0, 1, 1));
        }
        Journal();
    }

    void TearDown() override {
        SetGameAppQueries(GameAppQueries());
        LevelTest::TearDown();
    }

    // Where the smoke is headed: the object whose x its path ends at, or "none".
    std::string HintTarget() {
        Hint* hint = field->GetHint();
        PathMoveEffector* path = hint ? hint->GetPath() : nullptr;
        if (!path || path->GetPoints().empty()) return "none";
        const hgeVector end = path->GetPoints().back();
        for (CGameObject* object : objects)
            if (end.x == object->GetScrX() && end.y == object->GetScrY() + 60) return object->GetName();
        return "elsewhere";
    }

    std::vector<CAnimExEntity*> WrongObjectEffects() {
        std::vector<CAnimExEntity*> effects;
        for (CEntity* child : field->GetChildren())
            if (auto* effect = dynamic_cast<CAnimExEntity*>(child))
                if (!effect->IsDead()) effects.push_back(effect);
        return effects;
    }

    hgeVector mouse{0, 0};
    LevelScreen* level = nullptr;
    PlayField* field = nullptr;
    std::vector<CGameObject*> objects;
};

TEST_F(PlayFieldHintsTest, TheScriptNamesTheFindableObjectsEveryTimeItIsAsked) {
    host->DoString("findable = {'C', 'Nobody', 'A', 'C'}");
    std::vector<std::string> names;
    for (CGameObject* object : field->GetFindableObjects()) names.push_back(object->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "C"}));
    EXPECT_EQ(Journal(), "findable A,B,C,D");

    EXPECT_FALSE(field->HasNoFindableObjects());
    host->DoString("findable = {}");
    EXPECT_TRUE(field->HasNoFindableObjects());
    EXPECT_TRUE(field->HasNoFindableObjects());
    EXPECT_EQ(Journal(), "findable A,B,C,D; findable A,B,C,D; findable A,B,C,D");

    // The extra hinter asks the same question.
    field->GetExtraHinter()->CheckHint();
    EXPECT_EQ(Journal(), "findable A,B,C,D; extra");
    host->DoString("findable = {'B'}");
    field->GetExtraHinter()->CheckHint();
    EXPECT_EQ(Journal(), "findable A,B,C,D");
}

TEST_F(PlayFieldHintsTest, WithFindableObjectsTheAdditionalNamesAreAskedButNotUsed) {
    host->DoString("findable = {'B'} additional = {'A', 'D'}");
    Hint* hint = field->GetHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->IsVisible());

    EXPECT_TRUE(field->ShowHint());
    EXPECT_EQ(Journal(), "findable A,B,C,D; additional");
    EXPECT_EQ(HintTarget(), "B");
    EXPECT_TRUE(hint->IsVisible());
    EXPECT_FLOAT_EQ(hint->GetZ(), field->GetMaxObjectsZ() + 5);
}

TEST_F(PlayFieldHintsTest, WithoutFindableObjectsTheAdditionalNamesAreUsedSortedAndOnce) {
    // Drawn from the sorted set A, B, C: duplicates, the unsorted order and the unknown name
    // make no difference.
    host->DoString("additional = {'C', 'A', 'Nobody', 'C', 'B', 'A'}");
    const std::string sorted[] = {"A", "B", "C"};
    std::set<std::string> chosen;
    for (int seed = 1; seed <= 8; ++seed) {
        hge.hge()->Random_Seed(seed);
        const std::string expected = sorted[hge.hge()->Random_Int(0, 2)];
        hge.hge()->Random_Seed(seed);
        ASSERT_TRUE(field->ShowHint()) << "seed " << seed;
        EXPECT_EQ(HintTarget(), expected) << "seed " << seed;
        chosen.insert(expected);
    }
    // The seeds reach more than one of them, so the order is what was checked.
    EXPECT_GT(chosen.size(), 1u);
}

TEST_F(PlayFieldHintsTest, ThePanelsHintButtonLightsTheCigarOnlyForAHintGiven) {
    CPanel* panel = level->GetPanel();
    ASSERT_NE(panel, nullptr);
    panel->ButtonPress("Hint");
    EXPECT_EQ(Journal(), "findable A,B,C,D; additional");
    EXPECT_FALSE(panel->GetCigar()->IsVisible());

    host->DoString("findable = {'D'}");
    panel->ButtonPress("Hint");
    EXPECT_EQ(Journal(), "findable A,B,C,D; additional; cigar; press Hint");
    EXPECT_TRUE(panel->GetCigar()->IsVisible());
    EXPECT_EQ(HintTarget(), "D");
}

TEST_F(PlayFieldHintsTest, NothingToHintLaunchesNothing) {
    for (const char* additional : {"{}", "{'Nobody'}"}) {
        host->DoString(std::string("additional = ") + additional);
        EXPECT_FALSE(field->ShowHint()) << additional;
        EXPECT_EQ(Journal(), "findable A,B,C,D; additional") << additional;
        EXPECT_FALSE(field->GetHint()->IsVisible()) << additional;
        EXPECT_EQ(HintTarget(), "none") << additional;
    }
}

TEST_F(PlayFieldHintsTest, TheWrongObjectAnimationShowsRightOfThePanelUntilItHasPlayed) {
    struct Case {
        float fps;
        float x;
        bool shown;
        int framesToGo;  // 10 ms frames until it is destroyed
    };
    const Case cases[] = {
        {8, 128, false, 0},  // on the panel's edge
        {8, 129, true, 50},  // 4 frames at 8 per second: half a second
        {0, 400, true, 0},   // no rate: gone at once rather than never
    };
    hgeAnimation* resource = engine.GetResourceManager()->GetAnimation("WrongObject");
    ASSERT_NE(resource, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("fps " + std::to_string(c.fps) + " x " + std::to_string(c.x));
        resource->SetSpeed(c.fps);
        mouse = hgeVector(c.x, 250);
        field->ShowWrongObjectEffect();
        std::vector<CAnimExEntity*> effects = WrongObjectEffects();
        if (!c.shown) {
            EXPECT_TRUE(effects.empty());
            continue;
        }
        ASSERT_EQ(effects.size(), 1u);
        CAnimExEntity* effect = effects[0];
        EXPECT_FLOAT_EQ(effect->GetScrX(), c.x);
        EXPECT_FLOAT_EQ(effect->GetScrY(), 250);
        EXPECT_FLOAT_EQ(effect->GetZ(), 250);
        ASSERT_NE(effect->GetAnimation(), nullptr);
        EXPECT_TRUE(effect->OwnsAnimation());
        EXPECT_NE(effect->GetAnimation(), resource);
        EXPECT_EQ(effect->GetAnimation()->GetMode(), HGEANIM_FWD | HGEANIM_NOLOOP);
        EXPECT_TRUE(effect->GetAnimation()->IsPlaying());

        EXPECT_TRUE(WrongObjectEffects()[0]->IsVisible());
        int frames = 0;
        while (frames < 100 && !effect->IsDead()) {
            Frames(1);
            ++frames;
            if (frames == 1) {
                EXPECT_TRUE(engine.Manager().Holds(effect) || effect->IsDead());
            }
        }
        // The level's timer runs an action in the frame after its delay has run out, and the sum
        // of 10 ms steps may reach the length a frame late.
        EXPECT_GE(frames, c.framesToGo);
        EXPECT_LE(frames, c.framesToGo + 2);
        Frames(1);
        EXPECT_TRUE(WrongObjectEffects().empty());
    }
}

TEST_F(PlayFieldHintsTest, WithoutTheWrongObjectAnimationNothingShows) {
    Write("bare.res", "Texture Dot { filename = dot.png }\nSprite Panel { texture = Dot rect = 0,0,128,8 }\n");
    engine.UseResources(Path("bare.res"));
    mouse = hgeVector(500, 250);
    field->ShowWrongObjectEffect();
    EXPECT_TRUE(WrongObjectEffects().empty());
    bool warned = false;
    for (const std::string& row : Rows()) warned |= row.find("WrongObject") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(PlayFieldHintsTest, AParticleLineFliesBetweenItsPointsInThreeTenthsOfASecond) {
    // The sample game's sparks, copied to where the play field reads them.
    std::ifstream in(std::string(SKELLAN_SOURCE_DIR) + "/data/ParticleSystem/Tail.psi", std::ios::binary);
    Write("data/ParticleSystem/Tail.psi", std::string(std::istreambuf_iterator<char>(in), {}));

    host->SetGlobal("theField", field);
    host->DoString("line = theField:ShowParticleLine(300, 200, 600, 500, 42)");
    CParticleSystemEntity* line = nullptr;
    for (CEntity* child : field->GetChildren())
        if (auto* entity = dynamic_cast<CParticleSystemEntity*>(child))
            if (!dynamic_cast<Hint*>(entity)) line = entity;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Eval("line:GetZ()"), "42");
    EXPECT_FLOAT_EQ(line->GetZ(), 42);
    ASSERT_NE(line->GetParticleSystem(), nullptr);
    EXPECT_EQ(line->GetParticleSystem()->info.nEmission, 120);
    EXPECT_EQ(line->GetParticleSystem()->info.sprite, engine.GetResourceManager()->GetSprite("ObjectPickParticle"));
    EXPECT_FLOAT_EQ(line->GetX(), 300);
    EXPECT_FLOAT_EQ(line->GetY(), 200);

    CAutoRegisterAnimationEffector* effector = nullptr;
    for (CEntity* child : line->GetChildren())
        if (auto* found = dynamic_cast<CAutoRegisterAnimationEffector*>(child)) effector = found;
    ASSERT_NE(effector, nullptr);
    ASSERT_NE(effector->GetKey(TessikFramework::ET_X, 0.3f), nullptr);
    EXPECT_FLOAT_EQ(effector->GetKey(TessikFramework::ET_X, 0.3f)->value, 600);
    ASSERT_NE(effector->GetKey(TessikFramework::ET_Y, 0.3f), nullptr);
    EXPECT_FLOAT_EQ(effector->GetKey(TessikFramework::ET_Y, 0.3f)->value, 500);

    Frames(35);
    EXPECT_FLOAT_EQ(line->GetX(), 600);
    EXPECT_FLOAT_EQ(line->GetY(), 500);
    EXPECT_GT(line->GetParticleSystem()->GetParticlesAlive(), 0);
    // Not the play field's to end.
    Frames(300);
    EXPECT_FALSE(line->IsDead());
    host->DoString("line = nil theField = nil");
}

}  // namespace
