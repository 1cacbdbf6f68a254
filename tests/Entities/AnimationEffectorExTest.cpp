// The extended effector's start delay and life-time window, the composition-update flag, and the
// self-registering effector attached by full name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Entities/AnimationEffectorEx.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Support/EntityProbe.h"
#include "Support/ScriptLog.h"

using TessikFramework::CEntity;
using namespace TessikFramework;

namespace {

// Each test sets keys on one effector attached to one target, then advances the entity manager in
// fixed frames and reads back what the target shows. The fixture owns neither object directly:
// both are handed to the engine, which updates them. Tests that need the composition flag call
// Update by hand instead, because the flag is meant to surround one effector's update and not a
// whole frame.
class AnimationEffectorExTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        ScriptLogTest::SetUp();
        target = engine.Add(new CEntity);
        effector = new CAnimationEffectorEx;
        effector->AttachTo(target);
        engine.Add(effector);
        // A zero-length update adopts the two pending entities without moving any timeline, so the
        // first Frame of a test already counts in full.
        engine.Manager().Update(0);
    }
    bool Listed(const CEntity* entity) const {
        for (const CEntity* e : engine.Manager().GetRenderList())
            if (e == entity) return true;
        return false;
    }
    // Keeps the log rows that start with the nine characters "Warning: " and returns them without
    // that prefix, oldest first, so tests can compare bare messages.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> warnings;
        for (const std::string& row : Rows())
            if (row.compare(0, 9, "Warning: ") == 0) warnings.push_back(row.substr(9));
        return warnings;
    }

    TestSupport::EntityTestEngine engine;
    CEntity* target = nullptr;
    CAnimationEffectorEx* effector = nullptr;
};

TEST_F(AnimationEffectorExTest, ADelayedStartShowsTheStartValuesThenRunsWithTheWholeFrame) {
    effector->SetKey(ET_X, 0, 10);
    effector->SetKey(ET_X, 1, 110);
    // A value no key holds, so the 10 read after PlayAt can only have been written by PlayAt
    // itself.
    target->SetX(-1);
    effector->PlayAt(0.5f);
    EXPECT_FLOAT_EQ(10, target->GetX());
    // Waiting counts as running: the effector is not paused while its delay is still pending.
    EXPECT_FALSE(effector->IsPaused());
    EXPECT_TRUE(effector->IsDelayPending());

    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        engine.Frame(0.2f);
        xs.push_back(target->GetX());
    }
    // Delay left 0.3, 0.1, then -0.1: that frame starts the timeline with all of its 0.2 s.
    EXPECT_FLOAT_EQ(10, xs[0]);
    EXPECT_FLOAT_EQ(10, xs[1]);
    // The starting frame gives 10 + 0.2 * 100 = 30. Counting only the 0.1 s past the delay would
    // give 20 here and 40 in the next frame.
    EXPECT_NEAR(30, xs[2], 1e-3);
    EXPECT_NEAR(50, xs[3], 1e-3);
    EXPECT_FALSE(effector->IsDelayPending());
}

TEST_F(AnimationEffectorExTest, ANonPositiveDelayStartsAtTheFirstFrame) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        effector->SetKey(ET_X, 0, 0);
        effector->SetKey(ET_X, 1, 100);
        // The second pass reuses the effector, which already stands at 0.25. PlayAt has to rewind
        // it, or this pass would read 50 instead of 25.
        effector->PlayAt(delay);
        engine.Frame(0.25f);
        EXPECT_FLOAT_EQ(25, target->GetX());
    }
}

TEST_F(AnimationEffectorExTest, TheDelayHoldsTheWindowBack) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 3, 300);
    effector->SetLifeTime(1, 2);
    effector->PlayAt(1);
    engine.Frame(0.5f);
    EXPECT_TRUE(target->IsVisible());  // still waiting: the window is not applied
    // The delay goes from 1 to 0.5 to exactly 0, and reaching 0 is enough to start. The whole 0.5
    // s then counts, which puts the timeline before the window's start at 1.
    engine.Frame(0.5f);
    EXPECT_FALSE(target->IsVisible());  // started at time 0.5, outside the window
}

TEST_F(AnimationEffectorExTest, TheTargetShowsOnlyInsideItsWindow) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 3, 300);
    effector->SetLifeTime(1, 2);
    // The last key at 3 sets the length; the window's end at 2 does not cut it.
    EXPECT_FLOAT_EQ(3, effector->GetAnimationTime());
    effector->Play();
    EXPECT_TRUE(target->IsVisible());  // Play does not apply the window

    std::vector<bool> visible, listed;
    for (int i = 0; i < 8; ++i) {
        engine.Frame(0.5f);
        visible.push_back(target->IsVisible());
        // The render list is recorded next to the flag, because a target outside its window must
        // also leave the list and come back when the window opens.
        listed.push_back(Listed(target));
    }
    // Times 0.5 .. 3.0, then the end (held at 3) and a paused frame; both ends inclusive.
    const std::vector<bool> expected = {false, true, true, true, false, false, false, false};
    EXPECT_EQ(expected, visible);
    EXPECT_EQ(expected, listed);
    EXPECT_TRUE(effector->IsPaused());
}

TEST_F(AnimationEffectorExTest, AWindowBeyondTheLastKeyLengthensTheTimeline) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 3, 300);
    effector->SetLifeTime(0, 5);
    // The window's end at 5 lies past the last key at 3, so it becomes the length of the timeline.
    // Between 3 and 5 the target keeps the last key's value, 300.
    EXPECT_FLOAT_EQ(5, effector->GetAnimationTime());
    effector->Play();
    for (int i = 0; i < 8; ++i) engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(300, target->GetX());
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FALSE(effector->IsPaused());  // time 4.0 of 5
    // These frames reach 4.5 and 5.0, and the third runs past the end. Landing exactly on the end
    // does not pause yet; the frame after it does.
    for (int i = 0; i < 3; ++i) engine.Frame(0.5f);
    EXPECT_TRUE(effector->IsPaused());
    // A shorter window never shortens the timeline.
    effector->SetLifeTime(0, 1);
    EXPECT_FLOAT_EQ(5, effector->GetAnimationTime());
}

TEST_F(AnimationEffectorExTest, RewindingAppliesTheWindow) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 3, 300);
    effector->SetLifeTime(0, 1);
    // Jumps to time 3, outside the window 0 to 1, so the target is hidden at once, without waiting
    // for a frame.
    effector->SetToFinish();
    EXPECT_FALSE(target->IsVisible());
    EXPECT_TRUE(effector->IsPaused());
    effector->SetToStart();
    EXPECT_TRUE(target->IsVisible());
    // The base forms leave the window alone.
    effector->CAnimationEffector::SetToFinish();
    // The qualified call bypasses the derived override. Time is back at 3, outside the window, yet
    // the target stays visible because the base class knows no window.
    EXPECT_TRUE(target->IsVisible());
}

TEST_F(AnimationEffectorExTest, AHiddenTargetStaysHiddenInsideTheWindow) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 3, 300);
    effector->SetLifeTime(0, 3);
    target->SetVisible(false);
    // Hiding is a state apart from the visible flag. Both frames below lie inside the window,
    // which turns the flag on again, but the target stays unseen and unlisted until Show.
    target->Hide();
    effector->Play();
    engine.Frame(0.5f);
    engine.Frame(0.5f);
    EXPECT_FALSE(target->IsVisible());
    EXPECT_FALSE(Listed(target));
    target->Show();  // its visible flag was set again
    EXPECT_TRUE(target->IsVisible());
}

// Stands in for a composition element: its own visibility, apart from the entity flag.
class ElementStandIn : public CEntity, public ICompositionVisibility {
public:
    // Does not forward to CEntity, so the entity flag keeps its value and a test can tell which of
    // the two visibilities the effector switched.
    void SetVisible(bool visible) override {
        elementVisible = visible;
        ++calls;
    }
    bool elementVisible = true;
    int calls = 0;
};

// What a composition element does around its own effector's update.
void ElementUpdate(CAnimationEffectorEx& effector, float dt) {
    // The flag is static and so shared by all effectors. Saving and restoring the old value,
    // rather than clearing it, keeps nested updates correct.
    const bool was = CAnimationEffectorEx::IsCompositionUpdate();
    CAnimationEffectorEx::SetCompositionUpdate(true);
    effector.Update(dt);
    CAnimationEffectorEx::SetCompositionUpdate(was);
}

TEST_F(AnimationEffectorExTest, UnderTheCompositionFlagTheWindowSwitchesTheElement) {
    ElementStandIn element;
    CAnimationEffectorEx own;
    // Both objects live on the stack and are never given to the manager, so nothing moves this
    // timeline except the explicit Update calls.
    own.AttachTo(&element);
    own.SetKey(ET_X, 0, 0);
    own.SetKey(ET_X, 3, 300);
    own.SetLifeTime(1, 2);
    own.Play();
    EXPECT_FALSE(CAnimationEffectorEx::IsCompositionUpdate());

    std::vector<bool> seen;
    for (int i = 0; i < 5; ++i) {
        ElementUpdate(own, 0.5f);
        seen.push_back(element.elementVisible);
        EXPECT_TRUE(element.IsVisible());  // the entity flag is not touched
    }
    // The updates reach 0.5, 1.0, 1.5, 2.0 and 2.5 against a window of 1 to 2, with one SetVisible
    // call per update even when the value does not change.
    EXPECT_EQ((std::vector<bool>{false, true, true, true, false}), seen);
    EXPECT_EQ(5, element.calls);
    EXPECT_FALSE(CAnimationEffectorEx::IsCompositionUpdate());

    // Without the flag the same window works on the entity flag.
    own.Update(0.5f);
    EXPECT_FALSE(element.IsVisible());
    EXPECT_EQ(5, element.calls);
    element.CEntity::SetVisible(true);
    // Cuts the link while both objects are alive; own was declared last and is destroyed first.
    own.Detach();
}

TEST_F(AnimationEffectorExTest, UnderTheCompositionFlagAnOrdinaryTargetIsLeftAlone) {
    effector->SetKey(ET_X, 0, 0);
    effector->SetKey(ET_X, 3, 300);
    effector->SetLifeTime(1, 2);
    effector->Play();
    // Time 0.5 is outside the window, but a target that is no composition element is not switched
    // under the flag. Its tracks are still written, hence X = 50.
    ElementUpdate(*effector, 0.5f);
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FLOAT_EQ(50, target->GetX());
}

// Adds a two-level tree, so that "screen.object" is a full name and "object" alone is not.
class AutoRegisterAnimationEffectorTest : public AnimationEffectorExTest {
protected:
    void SetUp() override {
        AnimationEffectorExTest::SetUp();
        screen = engine.Add(new CEntity);
        screen->SetName("screen");
        object = engine.Add(new CEntity);
        object->SetName("object");
        object->AttachTo(screen);
        // Adoption matters twice: names are looked up among adopted entities, and the pending list
        // must be empty for the counts in the tests.
        engine.Manager().Update(0);
    }
    CEntity* screen = nullptr;
    CEntity* object = nullptr;
};

TEST_F(AutoRegisterAnimationEffectorTest, ItRegistersItselfWithTheEntityManager) {
    // The constructor alone queues the object with the manager; no Add call follows, and a second
    // one would not be needed.
    auto* made = new CAutoRegisterAnimationEffector;
    const auto& pending = engine.Manager().GetPending();
    ASSERT_EQ(1u, pending.size());
    EXPECT_EQ(made, pending[0]);
    CAutoRegisterAnimationEffector* created = CreateAnimationEffector();
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(2u, engine.Manager().GetPending().size());
    EXPECT_TRUE(created->IsPaused());
    EXPECT_FALSE(created->IsVisible());
}

TEST_F(AutoRegisterAnimationEffectorTest, ItAttachesByFullNameOnly) {
    auto* made = CreateAnimationEffector();
    made->AttachTo(std::string("screen.object"));
    EXPECT_EQ(object, made->GetParent());
    EXPECT_TRUE(Warnings().empty());

    // The bare name of a nested entity, an unknown name and the empty name: one warning each,
    // and the effector keeps its target.
    for (const char* name : {"object", "nobody", ""}) {
        SCOPED_TRACE(name);
        const size_t before = Warnings().size();
        made->AttachTo(std::string(name));
        EXPECT_EQ(object, made->GetParent());
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(before + 1, warnings.size());
        EXPECT_EQ("Attaching to a NULL object", warnings.back());
    }

    made->AttachTo(std::string("screen"));
    EXPECT_EQ(screen, made->GetParent());
    // The cast selects the overload that takes an entity, not the one that takes a name. A null
    // entity leaves the current target in place.
    made->AttachTo(static_cast<CEntity*>(nullptr));
    EXPECT_EQ(screen, made->GetParent());
}

TEST_F(AutoRegisterAnimationEffectorTest, AnEntityStillPendingIsNotFoundByName) {
    auto* fresh = engine.Add(new CEntity);
    // No Update follows, so the entity is still pending when the name is looked up.
    fresh->SetName("fresh");
    auto* made = CreateAnimationEffector();
    made->AttachTo(std::string("fresh"));
    EXPECT_EQ(nullptr, made->GetParent());
    EXPECT_EQ(std::vector<std::string>{"Attaching to a NULL object"}, Warnings());
}

TEST_F(AutoRegisterAnimationEffectorTest, ItRunsAndEndsWithItsTarget) {
    auto* made = CreateAnimationEffector();
    made->AttachTo(std::string("screen.object"));
    made->SetKey(ET_Y, 0, 0);
    made->SetKey(ET_Y, 1, 40);
    made->Play();
    engine.Frame(0.5f);  // adopted at the end of this frame
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(20, object->GetY());
    const size_t before = engine.Manager().GetEntities().size();
    screen->Destroy();
    engine.Frame(0.5f);
    // Destroying screen takes its child object with it, and the effector attached to object goes
    // too: three entities removed within one frame.
    EXPECT_EQ(before - 3, engine.Manager().GetEntities().size());
}

TEST(AutoRegisterAnimationEffectorWithoutManagerTest, TheFactoryGivesNothingBeforeTheManagerExists) {
    // Passing false builds the engine without an entity manager, so the factory has nobody to give
    // an effector to and returns null.
    TestSupport::EntityTestEngine engine(false);
    EXPECT_EQ(nullptr, CreateAnimationEffector());
}

}  // namespace
