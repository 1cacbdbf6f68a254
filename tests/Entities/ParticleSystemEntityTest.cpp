// The particle system entity on the Null backend: fired on its first update without a step, a
// system loaded later left unfired, the emitter at the screen position times the screen scale,
// frozen and undrawn while hidden, and the script class "CParticleSystemEntity".
#include "Entities/ParticleSystemEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Base/GameManager/GameManager.h"
#include "Entities/AutoRegisterEntity.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Script/ScriptAllocator.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptState.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;
using TestSupport::DrawnQuad;

namespace {

// A ".psi" record: 100 particles a second for ever, each living 10 s where it was born, so the
// count of live particles tells the time the system was advanced.
std::vector<unsigned char> StillSystemFile() {
    std::vector<unsigned char> bytes(hgeParticleSystem::kFileSize, 0);
    auto put = [&](size_t at, float value) { std::memcpy(&bytes[at], &value, sizeof value); };
    const int32_t emission = 100;
    std::memcpy(&bytes[4], &emission, sizeof emission);
    put(8, -1.0f);  // system lifetime: until stopped
    put(12, 10.0f);  // particle life, min and max
    put(16, 10.0f);
    put(64, 1.0f);  // size at start and end
    put(68, 1.0f);
    for (size_t at : {88, 92, 96, 100, 104, 116}) put(at, 1.0f);  // white, then opaque red
    return bytes;
}

class ParticleSystemEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = hge.WriteFile("Still.psi", StillSystemFile());
        sprite.reset(new hgeSprite(0, 0, 0, 4, 4));
    }

    // A loaded entity the manager has adopted.
    CParticleSystemEntity* Adopted(CEntity* parent = nullptr) {
        auto* entity = new CParticleSystemEntity;
        entity->Load(file, sprite.get());
        if (parent) entity->AttachTo(parent);
        engine.Add(entity);
        engine.Manager().Update(0);
        return entity;
    }

    // One frame of the manager; the quads it drew.
    size_t Frame(float dt) {
        engine.Manager().Update(dt);
        hge.ClearRecords();
        hge.DrawScene([&] { engine.Manager().Render(); });
        return hge.Quads().size();
    }

    static hgeVector Emitter(const CParticleSystemEntity& entity) {
        hgeVector at;
        entity.GetParticleSystem()->GetPosition(&at.x, &at.y);
        return at;
    }

    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    std::unique_ptr<hgeSprite> sprite;  // outlives the entities: the engine goes first
    std::string file;
};

TEST_F(ParticleSystemEntityTest, TheFirstUpdateFiresWithoutAStepAndTheNextOnesAdvance) {
    CParticleSystemEntity* entity = Adopted();
    hgeParticleSystem* system = entity->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->info.nEmission, 100);
    EXPECT_EQ(system->info.sprite, sprite.get());
    EXPECT_FALSE(entity->IsFired());
    EXPECT_EQ(system->GetAge(), -2.0f);  // stopped until fired

    EXPECT_EQ(Frame(0.1f), 0u);
    EXPECT_TRUE(entity->IsFired());
    EXPECT_EQ(system->GetAge(), -1.0f);  // emitting for ever
    EXPECT_EQ(system->GetParticlesAlive(), 0);

    EXPECT_EQ(Frame(0.1f), 10u);
    EXPECT_EQ(system->GetParticlesAlive(), 10);
    Frame(0.1f);
    EXPECT_EQ(system->GetParticlesAlive(), 20);
}

TEST_F(ParticleSystemEntityTest, OnlyTheFirstUpdateWithASystemFires) {
    // Updates without a system do nothing and leave the entity unfired.
    auto* late = engine.Add(new CParticleSystemEntity);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_FALSE(late->IsFired());
    late->Load(file, sprite.get());
    Frame(0.1f);
    EXPECT_TRUE(late->IsFired());
    Frame(0.1f);
    EXPECT_EQ(late->GetParticleSystem()->GetParticlesAlive(), 10);

    // A system loaded after the firing replaces the old one and is not fired by the entity.
    late->Load(file, sprite.get());
    hgeParticleSystem* second = late->GetParticleSystem();
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(second->GetAge(), -2.0f);
    EXPECT_EQ(second->GetParticlesAlive(), 0);
    // Fired from outside, it is advanced as usual.
    second->Fire();
    Frame(0.1f);
    EXPECT_EQ(second->GetParticlesAlive(), 10);
}

TEST_F(ParticleSystemEntityTest, TheEmitterIsAtTheScreenPositionTimesTheScreenScale) {
    const struct {
        const char* name;
        float parentX, parentY, parentScale, x, y;
        hgeVector emitter;
    } cases[] = {
        {"unscaled root", 0, 0, 1, 10, 20, hgeVector(10, 20)},
        {"moved parent", 100, 50, 1, 10, 20, hgeVector(110, 70)},
        // Screen position (120, 90), doubled once more.
        {"parent scaled by 2", 100, 50, 2, 10, 20, hgeVector(240, 180)},
        {"parent scaled by 0.5", 0, 0, 0.5f, 40, 80, hgeVector(10, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = engine.Add(new CEntity);
        parent->SetXY(c.parentX, c.parentY);
        parent->SetScale(c.parentScale);
        CParticleSystemEntity* entity = Adopted(parent);
        entity->SetXY(c.x, c.y);
        Frame(0.1f);
        Frame(0.1f);
        EXPECT_FLOAT_EQ(Emitter(*entity).x, c.emitter.x);
        EXPECT_FLOAT_EQ(Emitter(*entity).y, c.emitter.y);
        parent->Destroy();
    }
}

// The system starts at the engine's origin; its first particles must still be born at the
// entity, not strewn along a line from the top-left corner. Still particles show where.
TEST_F(ParticleSystemEntityTest, TheFirstParticlesAreBornAtTheEntity) {
    const struct {
        const char* name;
        bool firedByTheCreator;  // as a scene object does with its particle system
        bool drawnBeforeTheFirstUpdate;
    } cases[] = {
        {"fired by the entity", false, false},
        {"fired by its creator", true, false},
        {"fired by its creator and drawn first", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* entity = new CParticleSystemEntity;
        entity->Load(file, sprite.get());
        if (c.firedByTheCreator) entity->GetParticleSystem()->Fire();
        entity->SetXY(500, 400);
        engine.Add(entity);
        engine.Manager().Update(0);
        if (c.drawnBeforeTheFirstUpdate) {
            hge.DrawScene([&] { engine.Manager().Render(); });
        }
        Frame(0.1f);
        ASSERT_EQ(Frame(0.5f), 50u);
        int strays = 0;
        for (const DrawnQuad& quad : hge.Quads())
            if (std::fabs(quad.v[0].x - 500) > 0.01f || std::fabs(quad.v[0].y - 400) > 0.01f) ++strays;
        EXPECT_EQ(strays, 0);
        entity->Destroy();
        Frame(0);
    }
}

TEST_F(ParticleSystemEntityTest, AHiddenEntityKeepsItsParticlesFrozenAndUndrawn) {
    const struct {
        const char* name;
        bool ancestor;
    } cases[] = {{"hidden itself", false}, {"grandparent hidden", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* grandparent = engine.Add(new CEntity);
        auto* parent = engine.Add(new CEntity);
        parent->AttachTo(grandparent);
        CParticleSystemEntity* entity = Adopted(parent);
        hgeParticleSystem* system = entity->GetParticleSystem();
        Frame(0.1f);
        EXPECT_EQ(Frame(0.1f), 10u);

        CEntity* hidden = c.ancestor ? static_cast<CEntity*>(grandparent) : entity;
        hidden->Hide();
        EXPECT_FALSE(entity->IsInRenderList());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(0.1f), 0u);
        EXPECT_EQ(system->GetParticlesAlive(), 10);

        hidden->Show();
        EXPECT_EQ(Frame(0.1f), 20u);
        grandparent->Destroy();
        Frame(0);
    }

    // An entity whose own visible flag is off is not advanced either.
    CParticleSystemEntity* entity = Adopted();
    Frame(0.1f);
    entity->SetVisible(false);
    EXPECT_EQ(Frame(0.1f), 0u);
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemEntityTest, WithoutASystemNothingIsUpdatedOrDrawn) {
    auto* entity = engine.Add(new CParticleSystemEntity);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(0.1f), 0u);
    EXPECT_EQ(entity->GetParticleSystem(), nullptr);
    EXPECT_FALSE(entity->IsFired());
    EXPECT_TRUE(hge.Batches().empty());
}

TEST_F(ParticleSystemEntityTest, AMissingFileGivesASystemThatNeverEmits) {
    auto* entity = engine.Add(new CParticleSystemEntity);
    entity->Load(hge.Path("None.psi"), sprite.get());
    ASSERT_NE(entity->GetParticleSystem(), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(0.1f), 0u);
    EXPECT_TRUE(entity->IsFired());
    EXPECT_TRUE(hge.LogContains("None.psi: can't open the file"));
}

TEST_F(ParticleSystemEntityTest, TheScriptClassHandsOutTheSystem) {
    lua_State* L = NewScriptState();
    ASSERT_NE(L, nullptr);
    RegisterEntityBindings(L);
    RegisterGameManagerBindings(L);
    RegisterCParticleSystemEntity(L);

    auto* entity = engine.Add(new CParticleSystemEntity);
    luabind::globals(L)["p"] = entity;
    EXPECT_NE(TestSupport::RunChunk(L, "x = CParticleSystemEntity()"), "");  // no constructor
    EXPECT_EQ(TestSupport::EvalChunk(L, "p:GetParticleSystem()"), "nil");

    entity->Load(file, sprite.get());
    ASSERT_EQ(TestSupport::RunChunk(L, "ps = p:GetParticleSystem()"), "");
    EXPECT_EQ(TestSupport::EvalChunk(L, "ps:GetAge()"), "-2");
    ASSERT_EQ(TestSupport::RunChunk(L, "ps:Fire()"), "");
    EXPECT_EQ(TestSupport::EvalChunk(L, "ps:GetAge()"), "-1");
    entity->GetParticleSystem()->Update(0.1f);
    EXPECT_EQ(TestSupport::EvalChunk(L, "ps:GetParticlesAlive()"), "10");
    // The members of "CEntity" reach it too.
    ASSERT_EQ(TestSupport::RunChunk(L, "p:SetX(5)"), "");
    EXPECT_EQ(entity->GetX(), 5.0f);

    // The collector drops its references only: the entity and its system stay.
    EXPECT_EQ(TestSupport::RunChunk(L, "p = nil ps = nil collectgarbage() collectgarbage()"), "");
    lua_close(L);
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), 10);
}

}  // namespace
