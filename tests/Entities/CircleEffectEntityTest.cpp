// The circle effect entity: its entities evenly on a circle around it from angle 0 (to the
// right) clockwise on the screen, the written positions scaled by the circle's screen scale,
// and a new radius taking effect at the next update.
#include "Entities/CircleEffectEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Support/EntityProbe.h"

using TessikFramework::CEntity;
using TestSupport::ProbeEntity;

namespace {

class CircleEffectEntityTest : public ::testing::Test {
protected:
    // A circle of that radius with count entities attached to it and handed to it, adopted by
    // the manager so that the next frame updates it.
    CircleEffectEntity* Circle(float radius, int count, CEntity* parent = nullptr) {
        auto* circle = engine.Add(new CircleEffectEntity(radius));
        if (parent) circle->AttachTo(parent);
        for (int i = 0; i < count; ++i) {
            auto* entity = engine.Add(new ProbeEntity("e" + std::to_string(i), &journal));
            entity->AttachTo(circle);
            circle->AddEntity(entity);
        }
        engine.Manager().Update(0);
        return circle;
    }

    static void ExpectAt(const CEntity* entity, float x, float y) {
        EXPECT_NEAR(entity->GetX(), x, 0.01f) << entity->GetName();
        EXPECT_NEAR(entity->GetY(), y, 0.01f) << entity->GetName();
    }

    std::vector<std::string> journal;  // of the probe entities; outlives them
    TestSupport::EntityTestEngine engine;
};

TEST_F(CircleEffectEntityTest, EntitiesSitEvenlyOnTheCircleScaledByTheScreenScale) {
    const struct {
        const char* name;
        float parentScale, scaleX, scaleY, factor;
    } cases[] = {
        {"scale 1", 1, 1, 1, 1},
        {"circle scaled by 2", 1, 2, 2, 2},
        {"parent scaled by 2", 2, 1, 1, 2},
        {"the larger of the two chain scales", 2, 0.25f, 1.5f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = engine.Add(new CEntity);
        parent->SetScale(c.parentScale);
        CircleEffectEntity* circle = Circle(50, 3, parent);
        circle->SetScaleX(c.scaleX);
        circle->SetScaleY(c.scaleY);
        engine.Frame();
        const std::vector<CEntity*>& entities = circle->GetEntities();
        ASSERT_EQ(entities.size(), 3u);
        ExpectAt(entities[0], 50 * c.factor, 0);
        ExpectAt(entities[1], -25 * c.factor, 43.30127f * c.factor);
        ExpectAt(entities[2], -25 * c.factor, -43.30127f * c.factor);
        parent->Destroy();
        engine.Frame();
    }
}

TEST_F(CircleEffectEntityTest, TheTreeScalesTheWrittenPositionsOnceMore) {
    CircleEffectEntity* circle = Circle(50, 4);
    circle->SetXY(200, 100);
    circle->SetScale(2);
    engine.Frame();
    const CEntity* first = circle->GetEntities()[0];
    const CEntity* second = circle->GetEntities()[1];
    ExpectAt(first, 100, 0);
    EXPECT_NEAR(first->GetScrX(), 400, 0.01f);
    EXPECT_NEAR(first->GetScrY(), 100, 0.01f);
    // Clockwise on the screen: the second of four sits below the centre.
    EXPECT_NEAR(second->GetScrX(), 200, 0.01f);
    EXPECT_NEAR(second->GetScrY(), 300, 0.01f);
}

TEST_F(CircleEffectEntityTest, EachAddedEntityReArrangesTheRingAndTellsItMoved) {
    CircleEffectEntity* circle = Circle(10, 1);
    ExpectAt(circle->GetEntities()[0], 10, 0);
    auto* second = engine.Add(new ProbeEntity("late", &journal));
    second->AttachTo(circle);
    journal.clear();
    circle->AddEntity(second);
    ExpectAt(circle->GetEntities()[0], 10, 0);
    ExpectAt(second, -10, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"moved:e0", "moved:late"}));
}

TEST_F(CircleEffectEntityTest, ANewRadiusTakesEffectAtTheNextUpdate) {
    CircleEffectEntity* circle = Circle(50, 2);
    engine.Frame();
    circle->SetRadius(20);
    EXPECT_EQ(circle->GetRadius(), 20.0f);
    ExpectAt(circle->GetEntities()[0], 50, 0);
    engine.Frame();
    ExpectAt(circle->GetEntities()[0], 20, 0);
    ExpectAt(circle->GetEntities()[1], -20, 0);
}

TEST_F(CircleEffectEntityTest, AnEmptyCircleDoesNothingAndDeletesNoEntity) {
    CircleEffectEntity* empty = Circle(50, 0);
    engine.Frame();
    EXPECT_TRUE(empty->GetEntities().empty());
    EXPECT_EQ(empty->GetX(), 0.0f);

    // The listed entities belong to the manager: a circle that goes leaves them alone.
    auto* circle = engine.Add(new CircleEffectEntity(5));
    auto* kept = engine.Add(new ProbeEntity("kept", &journal));
    circle->AddEntity(kept);
    engine.Frame();
    circle->Destroy();
    engine.Frame();
    ExpectAt(kept, 5, 0);
    EXPECT_FALSE(kept->IsDead());
}

}  // namespace
