/*
 * Checks what an entity works out from its chain of parents and what it does to the tree below it.
 * Screen position, scale, angle, opacity, z and layer are compared with values worked out by hand,
 * while visibility, pausing and destruction are followed through small trees. Probe entities
 * record their callbacks in a journal, and refused attachments are counted in the HTML log, which
 * a test opens with StartLog, reads with AttachWarnings and closes with StopLog, in that order. An
 * entity is adopted by the first frame after its creation, so tests that look at the manager's
 * lists run a frame first. The last tests build entities before a manager, or even an engine,
 * exists.
 */
#include "Framework/Entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "Framework/CountBase.h"
#include "Framework/EntityManager.h"
#include "Support/EntityProbe.h"
#include "Support/LogRows.h"

using TessikFramework::CCountBase;
using TessikFramework::CEntity;
using TestSupport::EntityTestEngine;
using TestSupport::ProbeEntity;
namespace fs = std::filesystem;

namespace {

const float kPi = 3.14159265358979f;

// Searches the manager's own list, so it is independent of IsInRenderList, which asks the entity.
// The tests use both to see that the two agree.
bool InRenderList(const EntityManager& manager, const CEntity* entity) {
    const auto& list = manager.GetRenderList();
    return std::find(list.begin(), list.end(), entity) != list.end();
}

size_t Count(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
}

class EntityTest : public ::testing::Test {
protected:
    ProbeEntity* Make(const std::string& name, CEntity* parent = nullptr) {
        auto* entity = engine.Add(new ProbeEntity(name, &journal));
        if (parent) entity->AttachTo(parent);
        return entity;
    }

    // The HTML log in a folder of the test's own, until StopLog.
    void StartLog(const std::string& name) {
        // The process id keeps test processes that run side by side out of each other's folder.
        logFolder = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        fs::create_directories(logFolder);
        GetGameLog()->SetPath((logFolder / "Log.html").string());
        GetGameLog()->WriteHeader();
    }
    // The Warning rows of AttachTo that contain the text.
    size_t AttachWarnings(const std::string& text) const {
        size_t warnings = 0;
        // "Warning: " is nine characters long, hence the 9. An empty text is found in every row,
        // so AttachWarnings("") counts all warnings of AttachTo.
        for (const std::string& row : TestSupport::LogPageRows(TestSupport::ReadWholeFile(logFolder / "Log.html")))
            warnings += row.compare(0, 9, "Warning: ") == 0 && row.find("AttachTo") != std::string::npos &&
                        row.find(text) != std::string::npos;
        return warnings;
    }
    // Deletes the page that AttachWarnings reads, so count the warnings before calling this. The
    // log is pointed elsewhere before the folder goes.
    void StopLog() {
        GetGameLog()->SetPath("");
        fs::remove_all(logFolder);
    }

    std::vector<std::string> journal;  // outlives the engine, which deletes the entities
    EntityTestEngine engine;
    fs::path logFolder;
};

}  // namespace

TEST_F(EntityTest, ScreenPositionThroughRotatedScaledParent) {
    CEntity* parent = Make("parent");
    parent->SetXY(100, 100);
    parent->SetAngle(kPi / 2);
    parent->SetScale(2);
    CEntity* child = Make("child", parent);
    child->SetXY(10, 0);
    // The local offset (10, 0) is scaled to 20 and turned by a quarter circle, so it points along
    // y: x = 100 + 20 * cos = 100 and y = 100 + 20 * sin = 120. The tolerance is needed because
    // the cosine of a rounded pi/2 is not exactly zero.
    EXPECT_NEAR(child->GetScrX(), 100.0f, 1e-4f);
    EXPECT_NEAR(child->GetScrY(), 120.0f, 1e-4f);
    // The unrotated variants ignore the chain's angle.
    EXPECT_FLOAT_EQ(child->GetScrXUnrotated(), 120.0f);
    EXPECT_FLOAT_EQ(child->GetScrYUnrotated(), 100.0f);

    // One level deeper the chain values compose: scale 2 * 0.5, angle pi/2 + pi/2.
    child->SetScale(0.5f);
    child->SetAngle(kPi / 2);
    CEntity* grandchild = Make("grandchild", child);
    grandchild->SetXY(4, 0);
    EXPECT_FLOAT_EQ(grandchild->GetScrScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(grandchild->GetScrAngle(), kPi);
    // The child is shown at (100, 120). Its chain scale is 2 * 0.5 = 1 and its chain angle is pi,
    // so the offset (4, 0) becomes (-4, 0), giving (96, 120).
    EXPECT_NEAR(grandchild->GetScrX(), 96.0f, 1e-4f);
    EXPECT_NEAR(grandchild->GetScrY(), 120.0f, 1e-4f);
}

TEST_F(EntityTest, ScreenValuesMultiplyAndAddUpTheChain) {
    CEntity* root = Make("root");
    root->SetOpacity(0.5f);
    root->SetZ(1);
    root->SetScaleX(2);
    root->SetScaleY(3);
    CEntity* child = Make("child", root);
    child->SetOpacity(0.5f);
    child->SetZ(2.5f);
    child->SetScaleX(4);
    // Opacity and scale multiply along the chain, 0.5 * 0.5 = 0.25 and 2 * 4 = 8, while z adds up,
    // 1 + 2.5 = 3.5. The child sets no y scale of its own, so the root's 3 comes through
    // unchanged.
    EXPECT_FLOAT_EQ(child->GetScrOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(child->GetScrPosZ(), 3.5f);
    EXPECT_FLOAT_EQ(child->GetScrScaleX(), 8);
    EXPECT_FLOAT_EQ(child->GetScrScaleY(), 3);
    // With different scales per axis the single-value getters answer with the x scale: 8 for the
    // chain and 4 for the entity itself.
    EXPECT_FLOAT_EQ(child->GetScrScale(), 8);
    EXPECT_FLOAT_EQ(child->GetScale(), 4);
}

TEST_F(EntityTest, ScreenSettersInvertOnlyUnderAPlainChain) {
    // Unit scale, no rotation: exact inverses, through two levels.
    CEntity* root = Make("root");
    root->SetXY(10, 10);
    CEntity* parent = Make("parent", root);
    parent->SetXY(20, 20);
    CEntity* child = Make("child", parent);
    // The parent is shown at 10 + 20 = 30 on both axes, so the local position becomes 50 - 30 = 20
    // and 70 - 30 = 40.
    child->SetScrXY(50, 70);
    EXPECT_FLOAT_EQ(child->GetX(), 20);
    EXPECT_FLOAT_EQ(child->GetY(), 40);
    EXPECT_FLOAT_EQ(child->GetScrX(), 50);
    EXPECT_FLOAT_EQ(child->GetScrY(), 70);
    // Set one axis after the other: the second call must not disturb the first result.
    child->SetScrX(35);
    child->SetScrY(36);
    EXPECT_FLOAT_EQ(child->GetScrX(), 35);
    EXPECT_FLOAT_EQ(child->GetScrY(), 36);

    CEntity* root2 = Make("root2");
    // A root has no chain to undo, so its screen position is its local one.
    root2->SetScrXY(7, 8);
    EXPECT_FLOAT_EQ(root2->GetX(), 7);
    EXPECT_FLOAT_EQ(root2->GetY(), 8);
}

TEST_F(EntityTest, ScreenSettersUnderScaledOrRotatedParentFollowTheirFormulas) {
    // The game's data was laid out against these results, so they stay as they are.
    CEntity* parent = Make("parent");
    parent->SetXY(100, 100);
    parent->SetAngle(kPi / 2);
    parent->SetScale(2);
    CEntity* child = Make("child", parent);
    child->SetScrXY(100, 120);  // where local (10, 0) is shown
    EXPECT_NEAR(child->GetX(), -140.0f, 1e-3f);
    EXPECT_NEAR(child->GetY(), -250.0f, 1e-3f);

    // SetScrX divides by the parent's own scale, not its chain scale, and ignores the angle.
    CEntity* scaledRoot = Make("scaledRoot");
    scaledRoot->SetScale(2);
    CEntity* middle = Make("middle", scaledRoot);
    CEntity* leaf = Make("leaf", middle);
    // The direct parent has scale 1, so x becomes 20 / 1 = 20. Reading back uses the whole chain
    // with its scale of 2 and gives 40, so under a scaled grandparent the getter does not return
    // what was set.
    leaf->SetScrX(20);
    EXPECT_FLOAT_EQ(leaf->GetX(), 20);
    EXPECT_FLOAT_EQ(leaf->GetScrX(), 40);
    // (140 - 100) / 2 = 20: the parent's y and its own scale count, its quarter turn does not.
    child->SetScrY(140);
    EXPECT_FLOAT_EQ(child->GetY(), 20);
}

TEST_F(EntityTest, EffectiveLayerComesFromNearestNonZeroAncestor) {
    CEntity* root = Make("root");
    EXPECT_EQ(root->GetLayer(), 0);
    root->SetLayer(5);
    // Layer 0 means "not set", so this entity and deep below it look further up until they find
    // the root's 5. underOwn stops at its parent's 3 and never reaches the root.
    CEntity* inherits = Make("inherits", root);
    CEntity* own = Make("own", root);
    own->SetLayer(3);
    CEntity* deep = Make("deep", inherits);
    CEntity* underOwn = Make("underOwn", own);
    EXPECT_EQ(inherits->GetLayer(), 5);
    EXPECT_EQ(own->GetLayer(), 3);
    EXPECT_EQ(deep->GetLayer(), 5);
    EXPECT_EQ(underOwn->GetLayer(), 3);
}

TEST_F(EntityTest, HideAndShowThroughATree) {
    CEntity* parent = Make("parent");
    CEntity* a = Make("a", parent);
    CEntity* b = Make("b", parent);
    CEntity* c = Make("c", a);
    CEntity* d = Make("d", a);
    // Two separate switches: SetVisible(false) does not make an entity hidden, while Hide does.
    // The last three checks of the test tell them apart.
    b->SetVisible(false);
    d->Hide();
    engine.Frame();
    EntityManager& manager = engine.Manager();
    EXPECT_TRUE(InRenderList(manager, parent));
    EXPECT_TRUE(InRenderList(manager, a));
    EXPECT_TRUE(InRenderList(manager, c));
    EXPECT_FALSE(InRenderList(manager, b));
    EXPECT_FALSE(InRenderList(manager, d));

    parent->Hide();
    // One Hide at the top is enough: IsHidden also answers for the ancestors, and the whole
    // subtree leaves the render list, including b and d, which were not in it before.
    for (CEntity* e : {parent, a, b, c, d}) {
        EXPECT_TRUE(e->IsHidden()) << e->GetName();
        EXPECT_FALSE(e->IsVisible()) << e->GetName();
        EXPECT_FALSE(e->IsInRenderList()) << e->GetName();
    }
    EXPECT_TRUE(manager.GetRenderList().empty());

    // Showing again restores exactly those whose own flags allow it.
    parent->Show();
    EXPECT_TRUE(InRenderList(manager, parent));
    EXPECT_TRUE(InRenderList(manager, a));
    EXPECT_TRUE(InRenderList(manager, c));
    EXPECT_FALSE(InRenderList(manager, b));
    EXPECT_FALSE(InRenderList(manager, d));
    // Parent, a and c. The size also shows that Show entered none of them twice.
    EXPECT_EQ(manager.GetRenderList().size(), 3u);
    EXPECT_FALSE(b->IsHidden());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(d->IsHidden());
}

TEST_F(EntityTest, StopPausesTheSubtreeButInactiveParentDoesNot) {
    ProbeEntity* parent = Make("parent");
    Make("child", parent);
    engine.Frame();
    journal.clear();

    parent->Stop();
    engine.Frame();
    EXPECT_EQ(Count(journal, "update:parent"), 0u);
    EXPECT_EQ(Count(journal, "update:child"), 0u);

    // The pause has to be lifted first, or the child would stay still because of it and the effect
    // of SetActive could not be seen. Being inactive concerns the entity alone, so the child gets
    // its update.
    parent->Go();
    parent->SetActive(false);
    journal.clear();
    engine.Frame();
    EXPECT_EQ(Count(journal, "update:parent"), 0u);
    EXPECT_EQ(Count(journal, "update:child"), 1u);
    EXPECT_FALSE(parent->IsActive());
}

TEST_F(EntityTest, OpacityIsClamped) {
    struct Case {
        float given, stored;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                 // NaN keeps the opacity it finds; it would reach a drawn alpha byte.
                 {0.4f, 0.4f}, {std::nanf(""), 0.4f}, {-std::nanf(""), 0.4f}};
    // All rows run on the same entity, and their order matters: the row with 0.4 sets the value
    // that both NaN rows must leave in place.
    CEntity* e = Make("e");
    for (const Case& c : cases) {
        e->SetOpacity(c.given);
        EXPECT_FLOAT_EQ(e->GetOpacity(), c.stored) << c.given;
    }
}

TEST_F(EntityTest, TreeOperations) {
    CEntity* s = Make("s");
    CEntity* a = Make("a", s);
    CEntity* b = Make("b", a);
    EXPECT_EQ(b->GetFullName(), "s.a.b");

    // Attaching to null changes nothing; only Detach turns an entity into a root.
    b->AttachTo(nullptr);
    EXPECT_EQ(b->GetParent(), a);
    journal.clear();
    // Moving straight from one parent to another needs no Detach. The entity leaves the old
    // parent's children, goes to the end of the new one's, and reports a single "attached".
    b->AttachTo(s);
    EXPECT_EQ(journal, std::vector<std::string>{"attached:b"});
    EXPECT_TRUE(a->GetChildren().empty());
    ASSERT_EQ(s->GetChildren().size(), 2u);
    EXPECT_EQ(s->GetChildren()[1], b);

    b->Detach();
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(s->GetChildren().size(), 1u);
    EXPECT_EQ(b->GetFullName(), "b");
}

// A parent that is the entity itself or lies under it would close the tree into a loop that
// every walk up the chain follows forever.
TEST_F(EntityTest, AttachToItsOwnSubtreeIsRefusedAndLogged) {
    StartLog("entity-cycle");

    ProbeEntity* s = Make("s");
    ProbeEntity* a = Make("a", s);
    ProbeEntity* b = Make("b", a);
    ProbeEntity* c = Make("c", b);
    s->SetLayer(2);
    journal.clear();
    // The chain is s, a, b, c. The rows try an entity under itself, under its child, under its
    // grandchild, and the root under the deepest one. In each the old parent must stay, so a
    // refusal may not detach first.
    struct Case {
        CEntity* child;
        CEntity* parent;
    } cases[] = {{a, a}, {a, b}, {a, c}, {s, c}, {b, b}};
    for (const Case& k : cases) {
        CEntity* before = k.child->GetParent();
        k.child->AttachTo(k.parent);
        EXPECT_EQ(k.child->GetParent(), before) << k.child->GetName() << " under " << k.parent->GetName();
    }
    EXPECT_TRUE(journal.empty());  // no OnAttached
    EXPECT_EQ(s->GetChildren(), std::vector<CEntity*>{a});
    EXPECT_EQ(a->GetChildren(), std::vector<CEntity*>{b});
    EXPECT_EQ(b->GetChildren(), std::vector<CEntity*>{c});
    // The walks up the chain still end.
    EXPECT_EQ(c->GetFullName(), "s.a.b.c");
    EXPECT_EQ(c->GetLayer(), 2);
    EXPECT_FALSE(c->IsHidden());
    EXPECT_FLOAT_EQ(c->GetScrX(), 0);

    // One row for each refused attempt, so none was turned down silently and none was logged
    // twice.
    EXPECT_EQ(AttachWarnings("which is itself or lies under it"), 5u);
    StopLog();

    // A legal move inside the same tree still works.
    c->AttachTo(s);
    // c leaves b and hangs directly under s: the target is an ancestor, not a descendant, so no
    // loop can arise.
    EXPECT_EQ(c->GetFullName(), "s.c");
    s->Destroy();
    engine.Frame();
}

// The walks up and down the tree take a call per level: no chain grows past 1000 entities, and
// a subtree brought under a chain counts with its own depth.
TEST_F(EntityTest, AttachToPastTheDepthBoundIsRefusedAndLogged) {
    StartLog("entity-depth");
    std::vector<CEntity*> chain{engine.Add(new CEntity())};
    // Up to the thousandth entity every attachment must succeed. The assertion stops the test at
    // the first refusal, since the steps below count from a chain of exactly 1000.
    while (chain.size() < 1000) {
        CEntity* next = engine.Add(new CEntity());
        next->AttachTo(chain.back());
        ASSERT_EQ(next->GetParent(), chain.back()) << chain.size();
        chain.push_back(next);
    }
    EXPECT_EQ(AttachWarnings(""), 0u);

    // One more at the end, or a two-entity subtree one level too low.
    CEntity* past = engine.Add(new CEntity());
    // This would be entity number 1001 in the chain.
    past->AttachTo(chain.back());
    EXPECT_EQ(past->GetParent(), nullptr);
    CEntity* top = engine.Add(new CEntity());
    engine.Add(new CEntity())->AttachTo(top);
    // The entry at size - 3 sits on level 998, so top lands on level 999 and its child on 1000,
    // which just fits. Under the next entry the child would be on level 1001, so that move is
    // refused and top keeps the parent it has.
    top->AttachTo(chain[chain.size() - 3]);
    EXPECT_EQ(top->GetParent(), chain[chain.size() - 3]);
    top->AttachTo(chain[chain.size() - 2]);
    EXPECT_EQ(top->GetParent(), chain[chain.size() - 3]);
    // The whole chain under another root.
    CEntity* other = engine.Add(new CEntity());
    // Here the depth is added from above: one new root over 1000 levels makes 1001. With the two
    // refusals before it, that makes the three warnings counted below.
    chain.front()->AttachTo(other);
    EXPECT_EQ(chain.front()->GetParent(), nullptr);
    EXPECT_EQ(AttachWarnings("the tree would nest deeper than 1000 levels"), 3u);
    // A loop is refused as before.
    chain.front()->AttachTo(chain.back());
    EXPECT_EQ(chain.front()->GetParent(), nullptr);
    EXPECT_EQ(AttachWarnings("which is itself or lies under it"), 1u);
    StopLog();

    // The deepest entity's screen values and the destruction of the chain.
    chain.front()->SetX(1);
    // The other entities have no offset, scale or angle of their own, so the root's 1 must arrive
    // unchanged after a walk through all 1000 levels.
    EXPECT_FLOAT_EQ(chain.back()->GetScrX(), 1);
    chain.front()->Destroy();
    other->Destroy();
    past->Destroy();
    // Two frames are needed, because no frame has run so far and everything is still pending. The
    // purge of the first finds nothing adopted; the entities are adopted at its end, already dead,
    // and the second deletes them.
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(engine.Manager().GetEntities().empty());
}

TEST_F(EntityTest, PositionAndScaleNotifyTheSubtreeButAngleDoesNot) {
    ProbeEntity* root = Make("root");
    Make("a", root);
    Make("b", root);
    journal.clear();
    root->SetAngle(1);
    // No callback tells that the angle changed, although the screen positions of the children move
    // with it. Code that keeps such positions must ask for them again.
    EXPECT_TRUE(journal.empty());

    root->SetX(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"moved:root", "moved:a", "moved:b"}));
    journal.clear();
    root->SetXY(1, 2);
    // Both coordinates change in one step, so each of the three entities is notified once and not
    // once per axis. SetScrXY below keeps to the same rule.
    EXPECT_EQ(journal.size(), 3u);
    journal.clear();
    root->SetScale(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"scaled:root", "scaled:a", "scaled:b"}));
    journal.clear();
    root->SetScrXY(3, 4);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(EntityTest, DestroyMarksTheSubtreeAndLeavesItInPlaceUntilThePurge) {
    CEntity* root = Make("root");
    CEntity* child = Make("child", root);
    CEntity* grandchild = Make("grandchild", child);
    engine.Frame();
    journal.clear();

    root->Destroy();
    for (CEntity* e : {root, child, grandchild}) {
        EXPECT_TRUE(e->IsDead());
        EXPECT_FALSE(e->IsAlive());
        EXPECT_FALSE(e->IsVisible());
        EXPECT_FALSE(e->IsActive());
        EXPECT_TRUE(e->IsInRenderList());  // Destroy does not touch the lists
    }
    EXPECT_EQ(child->GetParent(), root);
    // Render runs before any Update here, so the dead entities are still in the list and must be
    // skipped during the drawing itself.
    engine.Manager().Render();
    EXPECT_TRUE(journal.empty());  // nothing dead is drawn

    const int32_t before = CCountBase::GetCount();
    engine.Manager().Update(0.01f);
    // The purge deletes the three marked entities, and both lists must be free of them afterwards.
    EXPECT_EQ(CCountBase::GetCount(), before - 3);
    EXPECT_TRUE(engine.Manager().GetEntities().empty());
    EXPECT_TRUE(engine.Manager().GetRenderList().empty());
}

TEST_F(EntityTest, DeletedParentLeavesItsLiveChildrenAsRoots) {
    CEntity* parent = Make("parent");
    parent->SetXY(100, 100);
    engine.Frame();
    parent->Destroy();
    CEntity* child = Make("child", parent);  // attached after the mark, so alive
    child->SetXY(1, 2);
    const int32_t before = CCountBase::GetCount();
    engine.Frame();
    EXPECT_EQ(CCountBase::GetCount(), before - 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetFullName(), "child");
    // Without its parent the child's own coordinates count: x is 1, where it was 100 + 1 before
    // the purge.
    EXPECT_FLOAT_EQ(child->GetScrX(), 1);
    EXPECT_EQ(engine.Manager().GetEntities(), std::vector<CEntity*>{child});
}

TEST(EntityCountTest, CountsLiveInstances) {
    const int32_t before = CCountBase::GetCount();
    {
        CCountBase a;
        // The copy must be counted as well. Its destructor lowers the count like any other, so an
        // uncounted copy would leave the total one too low for good.
        CCountBase b(a);
        EXPECT_EQ(CCountBase::GetCount(), before + 2);
    }
    EXPECT_EQ(CCountBase::GetCount(), before);
}

// Start-up scripts build entities before CEngine::Init has made the entity manager.
TEST(EntityWithoutManagerTest, BuiltAndChangedBeforeTheManagerExists) {
    std::vector<std::string> journal;
    // The engine exists but its manager does not, so the setters, Hide and Show below have no
    // render list to enter and no flag to raise, and must cope with that.
    EntityTestEngine engine(/*withManager=*/false);
    auto* parent = new ProbeEntity("parent", &journal);
    auto* child = new ProbeEntity("child", &journal);
    EXPECT_EQ(parent->GetEntityManager(), nullptr);
    parent->SetZ(2);
    parent->SetLayer(3);
    child->AttachTo(parent);
    parent->Hide();
    parent->Show();
    child->SetVisible(true);
    EXPECT_FALSE(parent->IsInRenderList());
    EXPECT_FALSE(child->IsInRenderList());

    // Once the manager exists, adopting them puts them into its render list.
    EntityManager* manager = engine.CreateManager();
    manager->AddEntity(parent);
    manager->AddEntity(child);
    // AddEntity only queues. The entities enter the render list when Update adopts them, which
    // also raises the flag for the next sort.
    EXPECT_TRUE(manager->GetRenderList().empty());
    manager->Update(0.01f);
    EXPECT_TRUE(parent->IsInRenderList());
    EXPECT_TRUE(child->IsInRenderList());
    EXPECT_TRUE(manager->GetResortFlag());
    manager->Render();
    // Exactly one drawing: the earlier Show and SetVisible calls must not lead to a second entry
    // once the manager has taken the entity in.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "render:child"), 1);
}

TEST(EntityWithoutManagerTest, BuiltWithoutAnyEngine) {
    // Holds only if no engine of an earlier test in this process is still alive; the rest of the
    // test would mean nothing otherwise.
    ASSERT_EQ(TessikFramework::GetEngine(), nullptr);
    // Lives on the stack and belongs to nobody, so its destructor too has to run without a manager
    // to take it out of any list.
    ProbeEntity entity("loose", nullptr);
    EXPECT_EQ(entity.GetEngine(), nullptr);
    EXPECT_EQ(entity.GetEntityManager(), nullptr);
    entity.SetLayer(1);
    entity.SetZ(1);
    entity.Hide();
    entity.Show();
    EXPECT_FALSE(entity.IsInRenderList());
}
