// Links cleared by their target's anchor: several links to one target in any order of going,
// copies of links and of targets, moving a link, and entity links that also answer null for a
// destroyed entity.
#include "Framework/LifeLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Framework/Entity.h"
#include "Support/EntityProbe.h"

using TessikFramework::CEntity;
using TessikFramework::CEntityLink;
using TessikFramework::CLifeAnchor;
using TessikFramework::CLifeLink;

namespace {

struct Target {
    CLifeAnchor& GetLifeAnchor() { return anchor; }
    CLifeAnchor anchor;
};

typedef CLifeLink<Target> Link;

TEST(LifeLinkTest, EveryLinkIsClearedWhenItsTargetGoes) {
    auto target = std::make_unique<Target>();
    Target other;
    std::vector<std::unique_ptr<Link>> links;
    for (int i = 0; i < 4; ++i) links.push_back(std::make_unique<Link>(target.get()));
    // Links that go first, from the middle and the ends of the anchor's list.
    links[2].reset();
    links[0].reset();
    Link moved(target.get());
    moved = &other;
    EXPECT_EQ(moved.Get(), &other);
    const Link copy(*links[1]);
    EXPECT_EQ(copy.Get(), target.get());

    target.reset();
    EXPECT_EQ(links[1]->Get(), nullptr);
    EXPECT_EQ(links[3]->Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(moved.Get(), &other);
    // A cleared link takes a new target.
    *links[1] = &other;
    EXPECT_EQ(links[1]->Get(), &other);
    links[1]->Reset();
    EXPECT_EQ(links[1]->Get(), nullptr);
}

TEST(LifeLinkTest, ACopyOfTheTargetHasNoneOfItsLinks) {
    auto original = std::make_unique<Target>();
    Link link(original.get());
    auto copy = std::make_unique<Target>(*original);
    Link toCopy(copy.get());
    *copy = *original;
    copy.reset();
    EXPECT_EQ(link.Get(), original.get());
    EXPECT_EQ(toCopy.Get(), nullptr);
    original.reset();
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(LifeLinkTest, AnEntityLinkIsNullFromTheDestructionOn) {
    TestSupport::EntityTestEngine engine;
    CEntity* entity = engine.Add(new CEntity());
    const CEntityLink<CEntity> link(entity);
    engine.Frame();
    EXPECT_EQ(link.Get(), entity);
    entity->Destroy();
    EXPECT_EQ(link.Get(), nullptr);
    engine.Frame();
    EXPECT_EQ(link.Get(), nullptr);
    EXPECT_TRUE(engine.Manager().GetEntities().empty());
}

}  // namespace
