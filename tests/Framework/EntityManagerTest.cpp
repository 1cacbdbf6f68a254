/*
 * Drives an EntityManager through whole frames and checks what happens to its entities and in
 * which order. Probe entities write each callback into a shared journal as "event:name", and the
 * tests compare that journal, or the manager's lists, with what is expected. The expectations rest
 * on one frame order: Update first deletes what was marked dead, then updates the adopted
 * entities, then adopts the pending ones, and Render draws the sorted render list. Tests therefore
 * run a frame after creating entities whenever they need them adopted, and clear the journal just
 * before the step they examine. Further tests cover the screen stack, the draw order, and entities
 * deleted by someone other than the manager.
 */
#include "Framework/EntityManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>

#include "Framework/CountBase.h"
#include "Support/EntityProbe.h"

using TessikFramework::CCountBase;
using TessikFramework::CEntity;
using TestSupport::EntityTestEngine;
using TestSupport::ProbeEntity;
using TestSupport::ProbeScreen;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

class EntityManagerTest : public ::testing::Test {
protected:
    // The entity is handed to the manager first and attached afterwards, so OnAdded runs while it
    // still has no parent. T must be constructible from a name and a journal pointer.
    template <class T = ProbeEntity>
    T* Make(const std::string& name, CEntity* parent = nullptr) {
        T* entity = engine.Add(new T(name, &journal));
        if (parent) entity->AttachTo(parent);
        return entity;
    }
    EntityManager& manager() { return engine.Manager(); }
    std::vector<std::string> Names(const std::vector<CEntity*>& list) const {
        std::vector<std::string> names;
        for (CEntity* e : list) names.push_back(e->GetName());
        return names;
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (CEntity* e : manager().GetScreenStack()) names.push_back(e->GetName());
        return names;
    }
    // Gives journal.size() when the entry is absent, which is the value Has tests against. The
    // whole entry must match, so "update:victim" is not found in "update:victim2".
    size_t IndexOf(const std::string& entry) const {
        return static_cast<size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
    }
    bool Has(const std::string& entry) const { return IndexOf(entry) < journal.size(); }

    std::vector<std::string> journal;  // outlives the engine, which deletes the entities
    EntityTestEngine engine;
};

}  // namespace

TEST_F(EntityManagerTest, AddEntityQueuesAndCallsOnAdded) {
    ProbeEntity* a = Make("a");
    EXPECT_EQ(journal, std::vector<std::string>{"added:a"});
    EXPECT_EQ(manager().GetPending(), std::vector<CEntity*>{a});
    EXPECT_TRUE(manager().GetEntities().empty());
    EXPECT_EQ(manager().FindEntity("a"), nullptr);  // pending entities are not found
    // Update is called without Render here: adoption is the last step of Update and needs no
    // drawing.
    manager().Update(0.01f);
    EXPECT_TRUE(manager().GetPending().empty());
    EXPECT_EQ(manager().GetEntities(), std::vector<CEntity*>{a});
    EXPECT_FALSE(Has("update:a"));  // first update in the next frame
    EXPECT_EQ(manager().FindEntity("a"), a);
}

TEST_F(EntityManagerTest, AddedDuringUpdateIsDrawnThatFrameAndUpdatedTheNext) {
    ProbeEntity* spawner = Make("spawner");
    engine.Frame();
    // The callback removes itself so that only one entity is spawned. The new one joins the
    // pending list while the update walk is running, is adopted when that walk has ended, and so
    // is ready for the Render of the same frame.
    spawner->onUpdate = [&](float) {
        Make("spawned");
        spawner->onUpdate = nullptr;
    };
    journal.clear();
    engine.Frame();
    EXPECT_TRUE(Has("render:spawned"));
    EXPECT_FALSE(Has("update:spawned"));
    journal.clear();
    engine.Frame();
    EXPECT_TRUE(Has("update:spawned"));
}

TEST_F(EntityManagerTest, AddedDuringRenderWaitsForTheEndOfTheNextUpdate) {
    ProbeEntity* spawner = Make("spawner");
    engine.Frame();
    spawner->onRender = [&] {
        Make("late");
        spawner->onRender = nullptr;
    };
    engine.Frame();  // frame N: added while drawing
    journal.clear();
    engine.Frame();  // frame N + 1: merged at the end of the update, so drawn but not updated
    EXPECT_FALSE(Has("update:late"));
    EXPECT_TRUE(Has("render:late"));
    journal.clear();
    engine.Frame();
    EXPECT_TRUE(Has("update:late"));
}

TEST_F(EntityManagerTest, DestroyedDuringAFrameIsNotDrawnAndIsDeletedBeforeAnyUpdate) {
    ProbeEntity* first = Make("first");
    ProbeEntity* victim = Make("victim");
    engine.Frame();
    first->onUpdate = [&](float) {
        victim->Destroy();
        first->onUpdate = nullptr;
    };
    journal.clear();
    engine.Frame();
    EXPECT_FALSE(Has("render:victim"));
    EXPECT_FALSE(Has("delete:victim"));
    // Destroy only marks the victim. It keeps its place in the list until the next Update begins,
    // so pointers to it stay usable for the rest of this frame.
    EXPECT_EQ(manager().GetEntities().size(), 2u);
    journal.clear();
    engine.Frame();
    ASSERT_FALSE(journal.empty());
    // The deletion has to be the very first entry: the purge comes before any update callback, so
    // no entity is updated while a dead one is still listed.
    EXPECT_EQ(journal.front(), "delete:victim");
    EXPECT_EQ(manager().GetEntities(), std::vector<CEntity*>{first});
}

TEST_F(EntityManagerTest, AddedAndDestroyedInTheSameFrameIsNeverDrawn) {
    ProbeEntity* brief = Make("brief");
    brief->Destroy();
    engine.Frame();
    EXPECT_FALSE(Has("render:brief"));
    EXPECT_FALSE(brief->IsInRenderList());
    // The first frame's purge ran while the entity was still pending, so it is still allocated and
    // may be read above. The second frame finds it adopted and dead, and the live count drops by
    // exactly one.
    const int32_t before = CCountBase::GetCount();
    engine.Frame();
    EXPECT_EQ(CCountBase::GetCount(), before - 1);
}

TEST_F(EntityManagerTest, InactiveOrPausedEntitiesAreNotUpdated) {
    ProbeEntity* idle = Make("idle");
    ProbeEntity* stopped = Make("stopped");
    Make("busy");
    idle->SetActive(false);
    stopped->Stop();
    engine.Frame();
    journal.clear();
    engine.Frame();
    // Being inactive or paused stops the updates only; all three are still drawn. None of them
    // sets a layer or z, and they are expected in the order they were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"update:busy", "render:idle", "render:stopped", "render:busy"}));
}

TEST_F(EntityManagerTest, PushScreenMovesTheFocus) {
    ProbeScreen* t = Make<ProbeScreen>("t");
    ProbeScreen* s = Make<ProbeScreen>("s");
    journal.clear();
    manager().PushScreen(t);
    manager().PushScreen(s);
    // The old top loses the focus before the new one gains it, so two screens never hold it at
    // once. The first push finds an empty stack and causes no "lose".
    EXPECT_EQ(journal, (std::vector<std::string>{"gain:t", "lose:t", "gain:s"}));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"t", "s"}));
}

TEST_F(EntityManagerTest, DestroyingTheFocusedScreenGivesTheFocusBackFirst) {
    ProbeScreen* t = Make<ProbeScreen>("t");
    ProbeScreen* s = Make<ProbeScreen>("s");
    manager().PushScreen(t);
    manager().PushScreen(s);
    // The screens must be adopted before s is destroyed, because the purge works on adopted
    // entities and not on pending ones.
    engine.Frame();
    s->Destroy();
    journal.clear();
    manager().Update(0.01f);
    // The purge hands the focus to t, then deletes s, whose destructor's RemoveScreen still
    // finds a stack and so tells s it lost the focus; there is nothing more to remove.
    EXPECT_EQ(journal, (std::vector<std::string>{"gain:t", "lose:s", "delete:s", "update:t"}));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"t"});
}

TEST_F(EntityManagerTest, RemoveScreenBelowTheTopLeavesTheTopAlone) {
    ProbeScreen* t = Make<ProbeScreen>("t");
    ProbeScreen* s = Make<ProbeScreen>("s");
    manager().PushScreen(t);
    manager().PushScreen(s);
    journal.clear();
    manager().RemoveScreen(t);
    // The removed screen is told that it lost the focus even though it was not on top. The top, s,
    // hears nothing, since its own state does not change.
    EXPECT_EQ(journal, std::vector<std::string>{"lose:t"});
    EXPECT_EQ(StackNames(), std::vector<std::string>{"s"});

    journal.clear();
    manager().RemoveScreen(s);
    // Nobody is left to take the focus, so there is no "gain" entry after this one.
    EXPECT_EQ(journal, std::vector<std::string>{"lose:s"});
    EXPECT_TRUE(manager().GetScreenStack().empty());

    // With an empty stack nothing is called at all.
    journal.clear();
    manager().RemoveScreen(s);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EntityManagerTest, RemoveScreenOfTheTopFocusesTheOneBelow) {
    ProbeScreen* t = Make<ProbeScreen>("t");
    ProbeScreen* s = Make<ProbeScreen>("s");
    manager().PushScreen(t);
    manager().PushScreen(s);
    journal.clear();
    manager().RemoveScreen(s);
    // An explicit removal reports the loss first and the gain second. The purge does it the other
    // way round, as DestroyingTheFocusedScreenGivesTheFocusBackFirst shows.
    EXPECT_EQ(journal, (std::vector<std::string>{"lose:s", "gain:t"}));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"t"});
}

TEST(EntityManagerFocusTest, ScreenPushedTwiceLeavesNoFreedPointerWhenDestroyed) {
    // Every entry of s has to leave the stack, not just one. With pushes t, s, u, s the stack
    // shrinks to t, u and the focus passes from s to u, hence "gain:u". With s, t, s, u the top is
    // u before and after, so nobody gains anything. With t, s, s the focus must go straight to t
    // and not to the second entry of s.
    struct Case {
        std::vector<std::string> pushes;
        std::vector<std::string> gainsAfterPurge;
    } cases[] = {
        {{"t", "s", "s"}, {"gain:t"}},
        {{"s", "t", "s"}, {"gain:t"}},
        {{"t", "s", "u", "s"}, {"gain:u"}},
        {{"s", "t", "s", "u"}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own journal and engine, so no screen or stack entry carries over. The
        // journal is declared first because the engine's end still writes "delete" entries into
        // it.
        std::vector<std::string> journal;
        EntityTestEngine engine;
        std::map<std::string, ProbeScreen*> screens;
        for (const char* name : {"t", "s", "u"})
            screens[name] = engine.Add(new ProbeScreen(name, &journal));
        for (const std::string& name : c.pushes) engine.Manager().PushScreen(screens[name]);
        engine.Frame();
        screens["s"]->Destroy();
        journal.clear();
        engine.Manager().Update(0.01f);
        std::vector<std::string> gains;
        for (const std::string& entry : journal)
            if (entry.rfind("gain:", 0) == 0) gains.push_back(entry);
        EXPECT_EQ(gains, c.gainsAfterPurge);
        // Reading the name touches each remaining entry, so a pointer left behind would be
        // followed here and not merely compared.
        for (CEntity* e : engine.Manager().GetScreenStack()) EXPECT_NE(e->GetName(), "s");
        // The stack is used afterwards: a freed entry would be touched here.
        ProbeScreen* next = engine.Add(new ProbeScreen("next", &journal));
        engine.Manager().PushScreen(next);
        engine.Manager().RemoveScreen(next);
        engine.Frame();
    }
}

TEST_F(EntityManagerTest, DrawOrderIsLayerThenSummedZ) {
    ProbeEntity* high = Make("high");
    high->SetLayer(2);
    high->SetZ(-100);
    ProbeEntity* low = Make("low");
    low->SetLayer(1);
    low->SetZ(100);
    ProbeEntity* parent = Make("parent");
    parent->SetLayer(1);
    parent->SetZ(50);
    ProbeEntity* child = Make("child", parent);  // z 60 in layer 1
    child->SetZ(10);
    ProbeEntity* top = Make("top");
    top->SetLayer(7);
    ProbeEntity* underTop = Make("underTop", top);  // sorts with layer 7
    underTop->SetZ(-1);
    engine.Frame();
    // Layer 1 holds parent (z 50), child (50 + 10 = 60) and low (100); layer 2 holds high, whose z
    // of -100 counts only within its own layer. In layer 7 underTop has -1 below the z of top, so
    // a child may be drawn before its parent. child and underTop set no layer and take the one of
    // their parent.
    EXPECT_EQ(Names(manager().GetRenderList()),
              (std::vector<std::string>{"parent", "child", "low", "high", "underTop", "top"}));
    EXPECT_TRUE(CompareEntityOrder(low, high));
    EXPECT_FALSE(CompareEntityOrder(high, low));
    EXPECT_TRUE(CompareEntityOrder(child, low));
}

TEST_F(EntityManagerTest, RenderListIsSortedOnlyWhenMarked) {
    ProbeEntity* a = Make("a");
    ProbeEntity* b = Make("b");
    b->SetZ(5);
    ProbeEntity* p = Make("p");
    p->SetZ(10);
    engine.Frame();
    EXPECT_EQ(Names(manager().GetRenderList()), (std::vector<std::string>{"a", "b", "p"}));
    // Sorting during Render lowers the flag again. The checks below depend on it being down here.
    EXPECT_FALSE(manager().GetResortFlag());

    // Re-parenting an entity that is already listed changes its summed z (1 + 10) but raises
    // nothing, so the order stays until the next raise.
    a->AttachTo(p);
    a->SetZ(1);  // this one raises
    a->Detach();
    // Uses up the raise from SetZ while a is a root with z 1, so the order is still a (1), b (5),
    // p (10). Without this Render the pending raise would hide whether AttachTo raises the flag
    // itself.
    manager().Render();
    EXPECT_EQ(Names(manager().GetRenderList()), (std::vector<std::string>{"a", "b", "p"}));
    a->AttachTo(p);
    EXPECT_FALSE(manager().GetResortFlag());
    manager().Render();
    EXPECT_EQ(Names(manager().GetRenderList()), (std::vector<std::string>{"a", "b", "p"}));

    manager().SetResortFlag();
    manager().Render();
    // Now the new sum counts: b has 5, p has 10, and a has 1 + 10 = 11 and moves to the end.
    EXPECT_EQ(Names(manager().GetRenderList()), (std::vector<std::string>{"b", "p", "a"}));
    EXPECT_FALSE(manager().GetResortFlag());

    // A newly shown entity raises the flag.
    a->Hide();
    // Taking an entry out leaves the others in their relative order, so hiding needs no sort.
    // Showing puts one back in and does.
    EXPECT_FALSE(manager().GetResortFlag());
    a->Show();
    EXPECT_TRUE(manager().GetResortFlag());
}

TEST(EntityOrderTest, CompareIsAStrictWeakOrderWithNaN) {
    std::vector<std::string> journal;
    EntityTestEngine engine;
    // Seven values for the layer and the same seven for z give 49 entities, and the loops below
    // try every pair and triple of them. NaN is the hard one: with a plain "<" it would be
    // equivalent to both -1 and 2 although -1 < 2, which breaks the rules that std::sort relies
    // on.
    const float values[] = {kNaN, -std::numeric_limits<float>::infinity(), -1, 0, -0.0f, 2,
                            std::numeric_limits<float>::infinity()};
    std::vector<std::unique_ptr<ProbeEntity>> owned;
    std::vector<CEntity*> entities;
    for (float layer : values)
        for (float z : values) {
            // These probes never go to the manager: the unique pointers own them, and they are
            // gone before the engine is, being declared after it. The null journal means that
            // nothing is recorded.
            owned.emplace_back(new ProbeEntity("e", nullptr));
            owned.back()->SetLayer(layer);
            owned.back()->SetZ(z);
            entities.push_back(owned.back().get());
        }
    auto less = [](CEntity* a, CEntity* b) { return CompareEntityOrder(a, b); };
    auto equivalent = [&](CEntity* a, CEntity* b) { return !less(a, b) && !less(b, a); };
    // Counts broken rules instead of raising an expectation for every triple, which would mean
    // over a hundred thousand checks. The rules in turn: nothing is less than itself, no pair is
    // less both ways, "less" is transitive, and so is "equivalent".
    int faults = 0;
    for (CEntity* a : entities) {
        faults += less(a, a);
        for (CEntity* b : entities) {
            faults += less(a, b) && less(b, a);
            for (CEntity* c : entities) {
                faults += less(a, b) && less(b, c) && !less(a, c);
                faults += equivalent(a, b) && equivalent(b, c) && !equivalent(a, c);
            }
        }
    }
    EXPECT_EQ(faults, 0);
    // NaN goes after every number, in the layer and in z.
    ProbeEntity nanLayer("nanLayer", nullptr), nanZ("nanZ", nullptr), plain("plain", nullptr);
    nanLayer.SetLayer(kNaN);
    nanZ.SetZ(kNaN);
    plain.SetLayer(1e30f);
    plain.SetZ(1e30f);
    EXPECT_TRUE(CompareEntityOrder(&plain, &nanLayer));
    // The layer decides before z: nanZ sets no layer and so comes before a NaN layer, whatever its
    // own z is.
    EXPECT_TRUE(CompareEntityOrder(&nanZ, &nanLayer));
    ProbeEntity bigZ("bigZ", nullptr);
    bigZ.SetZ(1e30f);
    EXPECT_TRUE(CompareEntityOrder(&bigZ, &nanZ));
}

TEST_F(EntityManagerTest, SortingManyEntitiesWithNaNKeysIsSafeAndOrdered) {
    // A fixed seed makes a failure repeatable. Enough entries are needed to get past the simple
    // insertion sort that libraries use for short ranges, since an inconsistent comparison can
    // drive std::sort out of its range.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int i = 0; i < 500; ++i) {
        ProbeEntity* e = Make("e" + std::to_string(i));
        const int roll = pick(random);
        // Roll 0 gives a NaN layer, about one entity in ten. Roll 1 gives layer 1 with a NaN z,
        // and the other rolls give ordinary layers 0 to 2.
        e->SetLayer(roll == 0 ? kNaN : float(roll % 3));
        e->SetZ(roll == 1 ? kNaN : float(pick(random)));
    }
    engine.Frame();
    const auto& list = manager().GetRenderList();
    ASSERT_EQ(list.size(), 500u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), CompareEntityOrder));
    // is_sorted uses the same comparison as the sort, so it would accept any order which that
    // comparison calls right. This line checks separately that a NaN layer really ends up last.
    EXPECT_TRUE(std::isnan(list.back()->GetLayer()));
}

TEST_F(EntityManagerTest, RenderToleratesEntitiesLeavingTheListMidWalk) {
    ProbeEntity* hider = Make("hider");
    ProbeEntity* a = Make("a");
    ProbeEntity* b = Make("b");
    a->SetZ(1);
    b->SetZ(2);
    engine.Frame();
    // Two entries leave the list while it is being walked, one of them the current one. In a plain
    // index walk b would slide from slot 2 to slot 0 while the index moves on to 1, and b would be
    // missed.
    hider->onRender = [&] {
        hider->Hide();
        a->Hide();
    };
    journal.clear();
    manager().Render();
    EXPECT_TRUE(Has("render:hider"));
    EXPECT_FALSE(Has("render:a"));
    EXPECT_TRUE(Has("render:b"));
}

TEST_F(EntityManagerTest, FindAndDestroyByFullName) {
    ProbeEntity* screen = Make("screen");
    ProbeEntity* button = Make("button", screen);
    // Both buttons have the full name "screen.button". A lookup by name reaches only the one
    // adopted first, so the twin has to be destroyed through its pointer.
    ProbeEntity* twin = Make("button", screen);
    engine.Frame();
    EXPECT_EQ(manager().FindEntity(""), nullptr);
    EXPECT_EQ(manager().FindEntity("screen.button"), button);  // first in adoption order
    EXPECT_EQ(manager().FindEntity("button"), nullptr);
    // Names are compared with their case and from the root down: neither a different capital nor
    // the last part alone finds the button.
    EXPECT_EQ(manager().FindEntity("Screen.button"), nullptr);

    manager().DestroyEntityByName("");
    manager().DestroyEntityByName("screen.button");
    EXPECT_TRUE(button->IsDead());
    EXPECT_FALSE(twin->IsDead());

    ProbeEntity* pending = Make("pending");
    manager().DestroyEntity(pending);  // not adopted yet: untouched
    EXPECT_FALSE(pending->IsDead());
    manager().DestroyEntity(twin);
    EXPECT_TRUE(twin->IsDead());
}

TEST_F(EntityManagerTest, PurgeDeletesAMarkedSubtreeAndClearsParentLinks) {
    ProbeEntity* root = Make("root");
    ProbeEntity* child = Make("child", root);
    Make("grandchild", child);
    ProbeEntity* survivor = Make("survivor");
    engine.Frame();
    root->Destroy();
    // Destroy marks only the subtree that exists when it is called. An entity attached to child
    // afterwards stays alive and must outlast its parent.
    ProbeEntity* adopted = Make("adopted", child);  // alive under a dead parent
    const int32_t before = CCountBase::GetCount();
    journal.clear();
    engine.Frame();
    // Three go: root, child and grandchild. The live one was created before the count was taken,
    // so it does not blur the difference.
    EXPECT_EQ(CCountBase::GetCount(), before - 3);
    EXPECT_EQ(journal[0], "delete:root");
    EXPECT_EQ(journal[1], "delete:child");
    EXPECT_EQ(journal[2], "delete:grandchild");
    // child is deleted in the purge, and its destructor or the purge must have cleared this link;
    // otherwise the survivor would go on pointing at freed memory.
    EXPECT_EQ(adopted->GetParent(), nullptr);
    EXPECT_EQ(manager().GetEntities(), (std::vector<CEntity*>{survivor, adopted}));
}

// The destructor of the manager: every entity leaves the lists before it is deleted.
TEST(EntityManagerTeardownTest, NoDestructorSeesAFreedEntityThroughTheManager) {
    std::vector<std::string> journal;
    EntityTestEngine engine;
    std::vector<ProbeEntity*> entities;
    ProbeEntity* first = nullptr;
    for (int i = 0; i < 20; ++i) {
        auto* e = engine.Add(new ProbeScreen("e" + std::to_string(i), &journal));
        // e3, e6, e9, e12, e15 and e18 hang under e0, and every fourth screen is on the stack, so
        // the teardown meets parents, children and stack entries mixed. e0 is deleted first, while
        // its children still exist.
        if (first && i % 3 == 0) e->AttachTo(first);
        if (!first) first = e;
        if (i % 4 == 0) engine.Manager().PushScreen(e);
        entities.push_back(e);
    }
    engine.Frame();
    EntityManager* manager = &engine.Manager();
    int lookups = 0;
    for (ProbeEntity* e : entities) {
        // The manager's pointer is captured by value, so the callback reaches the lists during the
        // teardown without going through the engine.
        e->onDelete = [&, manager](ProbeEntity* self) {
            // What a screen's destructor may do: look around, hide its children, spawn.
            for (CEntity* other : manager->GetEntities())
                if (other) lookups += other->GetName().empty() ? 0 : 1;
            // Unlike the entity list above, these two lists are read without a null test, so each
            // entry must still be a live entity.
            for (CEntity* other : manager->GetRenderList()) lookups += other->IsAlive() ? 1 : 0;
            for (CEntity* other : manager->GetScreenStack()) lookups += other->IsAlive() ? 1 : 0;
            manager->FindEntity("e19");
            for (CEntity* child : self->GetChildren()) child->Hide();
            // Adding in the middle of the teardown is allowed: the manager has to delete this one
            // too, which is why it appears as the last entry of the journal.
            if (self->GetName() == "e5") manager->AddEntity(new ProbeEntity("late", &journal));
        };
    }
    // No frame follows, so this one is still pending when the manager goes.
    engine.Add(new ProbeEntity("queued", &journal));
    const int32_t before = CCountBase::GetCount();
    journal.clear();
    engine.DeleteManager();
    // The 20 screens and "queued" make 21. "late" is created after the count was taken and deleted
    // before it is read again, so it adds nothing to the difference.
    EXPECT_EQ(CCountBase::GetCount(), before - 21);  // "late" came and went
    EXPECT_GT(lookups, 0);
    // Deleted in adoption order, then the pending ones; screens found the stack empty.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal.front(), "delete:e0");
    EXPECT_EQ(journal.back(), "delete:late");
    EXPECT_FALSE(std::count(journal.begin(), journal.end(), "lose:e0"));
}

// An entity that Lua's collector frees (not the manager) leaves every list of the manager in its
// destructor, wherever it was: the next frame neither sorts, draws, updates nor adopts it.
TEST_F(EntityManagerTest, EntityDeletedElsewhereLeavesEveryList) {
    // Each row builds the entity "loose" in a different relation to the manager, as a function,
    // because it must run inside the loop once the other entities of the case exist.
    struct Case {
        const char* name;
        std::function<ProbeEntity*()> place;
    } cases[] = {
        {"shown, never added",
         [this] {
             auto* e = new ProbeEntity("loose", &journal);
             e->Show();
             return e;
         }},
        {"attached under an adopted parent",
         [this] {
             auto* e = new ProbeEntity("loose", &journal);
             e->AttachTo(Make("parent"));
             return e;
         }},
        {"pending", [this] { return Make("loose"); }},
        {"adopted",
         [this] {
             ProbeEntity* e = Make("loose");
             engine.Frame();
             return e;
         }},
        {"focused screen, adopted",
         [this] {
             ProbeEntity* e = Make("loose");
             engine.Frame();
             manager().PushScreen(e);
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the stack filled in every case, so back() below always has an entry, and gives the
        // focus somewhere to return to when loose was on top.
        ProbeEntity* below = Make<ProbeScreen>("below");
        manager().PushScreen(below);
        Make("other")->SetZ(3);  // a re-sort with more than one entry
        ProbeEntity* loose = c.place();
        EXPECT_TRUE(loose->IsInRenderList() || !manager().GetPending().empty());
        const bool wasFocused = manager().GetScreenStack().back() == loose;
        journal.clear();
        // A direct delete, with no Destroy and no purge: the destructor alone has to take the
        // entity out of the lists.
        delete loose;

        // Asked by name: the freed address itself may come back for a later entity.
        auto holds = [](const auto& list) {
            return std::any_of(list.begin(), list.end(), [](const CEntity* e) { return e && e->GetName() == "loose"; });
        };
        EXPECT_FALSE(holds(manager().GetEntities()));
        EXPECT_FALSE(holds(manager().GetPending()));
        EXPECT_FALSE(holds(manager().GetRenderList()));
        EXPECT_FALSE(holds(manager().GetScreenStack()));
        EXPECT_EQ(Has("gain:below"), wasFocused);  // the focus goes back, as in the purge
        // Forces a sort, which would compare a leftover entry and so read it.
        manager().SetResortFlag();
        engine.Frame();
        // The first frame adopts what was pending, and only the second would update it, so both
        // are needed to catch a leftover in either list.
        engine.Frame();
        EXPECT_FALSE(Has("render:loose"));
        EXPECT_FALSE(Has("update:loose"));

        // Empties the manager for the next case, since all cases share the fixture's engine.
        // Destroy only marks, so the list does not change under this loop; the frame after it
        // deletes them all.
        for (CEntity* e : manager().GetEntities()) e->Destroy();
        engine.Frame();
        EXPECT_TRUE(manager().GetEntities().empty());
        EXPECT_TRUE(manager().GetScreenStack().empty());
    }
}

// The collector may run inside any entity's Update or Render, freeing one that the walk has not
// reached yet: it is skipped, and every other entity still gets its turn.
TEST_F(EntityManagerTest, EntityDeletedElsewhereDuringTheWalksIsSkipped) {
    ProbeEntity* first = Make("first");
    ProbeEntity* victim = Make("victim");
    Make("last");
    engine.Frame();
    journal.clear();
    // The replacement may be given the very address that was just freed. It must still be treated
    // as new: it waits in the pending list, gets no update in this walk and is adopted behind
    // "last".
    first->onUpdate = [&](float) {
        delete victim;
        victim = Make("victim2");
    };
    engine.Frame();
    EXPECT_TRUE(Has("update:first"));
    EXPECT_TRUE(Has("update:last"));
    EXPECT_FALSE(Has("update:victim"));
    EXPECT_EQ(Names(manager().GetEntities()), (std::vector<std::string>{"first", "last", "victim2"}));

    first->onUpdate = nullptr;
    first->onRender = [&] {
        delete victim;
        victim = nullptr;
    };
    journal.clear();
    manager().Render();
    EXPECT_TRUE(Has("render:first"));
    EXPECT_TRUE(Has("render:last"));
    EXPECT_FALSE(Has("render:victim2"));
    first->onRender = nullptr;
    engine.Frame();
    // Names reads every entry without a null test, so after a frame the list must have no gaps
    // left where entities were deleted.
    EXPECT_EQ(Names(manager().GetEntities()), (std::vector<std::string>{"first", "last"}));
}
