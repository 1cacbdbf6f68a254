// The composition sequence as the entity manager runs it: its clock (duration, speed, delay,
// cycles, pause), the end rules and the end action, name links, the drawing order and opacity of
// its elements as the Null backend records them, and the one owner of every element.
#include "Entities/CompositionSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Entities/Animation.h"
#include "Framework/CountBase.h"
#include "Framework/EntityManager.h"
#include "Framework/RenderContext.h"
#include "Script/Registrations.h"
#include "Script/ScriptCall.h"
#include "Support/EntityProbe.h"
#include "Support/NullEngine.h"
#include "Support/ScriptHost.h"

extern "C" {
#include <lua.h>
}

using TessikFramework::CEntity;
using TessikFramework::ET_X;
using TestSupport::DrawnQuad;

namespace {

// Tests here mostly follow one order: build with Sequence() and Element(), call Play, then
// Update(0), which lets the manager take the sequence in without moving its clock, then Frame(dt)
// for timed steps. The raw pointers the helpers return can be read until the update that follows a
// Destroy, which deletes the object.
class CompositionSequenceTest : public TestSupport::ScriptHostTest<CompositionSequenceTest> {
public:
    void RegisterBindings() { RunScriptRegistrations(); }

protected:
    void SetUp() override {
        // If the base set-up fails fatally, this macro returns from SetUp, so the lines below
        // never run on a half-built host.
        ASSERT_NO_FATAL_FAILURE(ScriptHostTest::SetUp());
        // The context is created when there is none and TearDown leaves it in place, so later
        // tests in the same process find it and reuse it. Draw() needs it to advance the frame.
        if (!GetRenderContext()) SetRenderContext(new CRenderContext());
        engine.UseInterface(hge.hge());
        stage = engine.Add(new CEntity);
        engine.Manager().Update(0);
        // The end action receives the sequence as its argument. CountEnd counts its calls and
        // keeps the clock it saw, so a test can tell both how often and at what time the end came.
        host->DoString("ended = 0 function CountEnd(s) ended = ended + 1 endTime = s:GetCurrentTime() end");
    }
    void TearDown() override {
        // This runs before the base TearDown, while the host can still execute script. Names that
        // a test did not set are nil already, so clearing them changes nothing.
        host->DoString("ended = nil endTime = nil CountEnd = nil seq = nil found = nil");
        ScriptHostTest::TearDown();
    }

    // A w x h picture without texture at (x, y), white.
    static CCompositionElement* Element(const std::string& name, float x = 0, float y = 0, float w = 10, float h = 10) {
        // The element comes back as a bare pointer with no owner yet. The caller has to hand it
        // on, to a sequence, to the manager or to a unique_ptr.
        auto* element = new CCompositionElement(new CAnimation(CAnimation::TextureHandle(), 1, 1, 0, 0, w, h));
        element->SetName(name);
        element->SetXY(x, y);
        return element;
    }
    // Attached to the stage, so the entity manager owns it from the next update on.
    CCompositionSequence* Sequence() {
        auto* sequence = new CCompositionSequence();
        sequence->AttachTo(stage);
        return sequence;
    }

    void Update(float dt) { engine.Manager().Update(dt); }
    // One render pass of the entity manager in a new render frame.
    std::vector<DrawnQuad> Draw() {
        GetRenderContext()->AdvanceFrame();
        // Clearing just before the pass means the quads returned belong to this pass alone, so
        // tests can compare exact counts without subtracting earlier frames.
        hge.ClearRecords();
        hge.DrawScene([&] { engine.Manager().Render(); });
        return hge.Quads();
    }
    // The step comes before the drawing, so the quads show the state after dt. A test that wants
    // to look again without moving time calls Draw() instead.
    std::vector<DrawnQuad> Frame(float dt) {
        Update(dt);
        return Draw();
    }

    // Goes through the Lua global "result" and pops what it pushed, leaving the stack as it was.
    // lua_tonumber gives 0 for a boolean or nil, so conditions have to be passed as "x and 1 or
    // 0".
    double Number(const std::string& expression) {
        host->DoString("result = " + expression);
        lua_getglobal(L, "result");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> warnings;
        for (const std::string& row : Rows())
            if (row.compare(0, 9, "Warning: ") == 0) warnings.push_back(row.substr(9));
        return warnings;
    }
    // Looks through the pending and render lists as well as the adopted entities, because an
    // entity left in just one of them would still be updated or drawn by the manager. It compares
    // addresses and does not read the entity.
    bool Managed(const CEntity* entity) const {
        const EntityManager& m = engine.Manager();
        for (const auto* list : {&m.GetEntities(), &m.GetPending(), &m.GetRenderList()})
            if (std::find(list->begin(), list->end(), entity) != list->end()) return true;
        return false;
    }
    // Takes the smallest x of the four corners, so the result does not depend on the order in
    // which the quad lists them.
    static float Left(const DrawnQuad& q) { return std::min({q.v[0].x, q.v[1].x, q.v[2].x, q.v[3].x}); }
    // The colour holds alpha in its top byte: 0x7FFFFFFF gives 0x7F.
    static unsigned Alpha(const DrawnQuad& q) { return q.v[0].col >> 24; }

    // Members are destroyed in reverse order, so the entity engine, which uses this object's
    // interface, goes before it. Keep hge declared first.
    TestSupport::NullEngine hge;
    TestSupport::EntityTestEngine engine;
    // Parent of the sequences that Sequence() makes. It is handed to the engine in SetUp and not
    // deleted by the fixture.
    CEntity* stage = nullptr;
};

TEST_F(CompositionSequenceTest, TheClockRunsAtItsSpeedAndEndsOnlyPastTheDuration) {
    CCompositionSequence* sequence = Sequence();
    sequence->SetDuration(2);
    sequence->SetSpeed(0.5f);
    // Destroying on end is the default. Left on, the manager would delete the sequence soon after
    // the end and the later reads through this pointer would be invalid.
    sequence->SetDestroysOnEnd(false);
    sequence->SetEndAction("CountEnd");
    sequence->Play();
    Update(0);  // adopted
    // 0.125 s frames at half speed: 0.0625 s each, exactly, so frame 32 lands on 2.0.
    for (int frame = 1; frame <= 32; ++frame) {
        Frame(0.125f);
        ASSERT_FLOAT_EQ(0.0625f * frame, sequence->GetCurrentTime()) << frame;
        ASSERT_FALSE(sequence->IsPaused()) << frame;
    }
    // At frame 32 the time equals the duration and nothing has ended: the rule is time greater
    // than duration. Frame 33 brings 2.0625 and ends it. A change to greater-or-equal would fail
    // here.
    EXPECT_EQ(0, Number("ended"));
    Frame(0.125f);
    // Stopped, not destroyed: still drawn in its final state, the time past the end.
    EXPECT_TRUE(sequence->IsPaused());
    EXPECT_FALSE(sequence->IsDead());
    EXPECT_FLOAT_EQ(2.0625f, sequence->GetCurrentTime());
    EXPECT_EQ(1, Number("ended"));
    // The action runs after the clock has moved, so the script sees 2.0625 and not a value cut
    // back to 2.
    EXPECT_DOUBLE_EQ(2.0625, Number("endTime"));
    // Stopped, the manager no longer updates it: the action ran once.
    for (int i = 0; i < 5; ++i) Frame(0.125f);
    EXPECT_EQ(1, Number("ended"));
}

TEST_F(CompositionSequenceTest, SpeedOneOnAFreshSequenceKeepsTheSpeedFlagClear) {
    CCompositionSequence sequence;
    sequence.SetSpeed(1);
    EXPECT_EQ(0u, sequence.GetFlags() & CF_SPEED);
    // Compares the whole flag word, so a new flag that is on by default fails here as well as one
    // that goes missing.
    EXPECT_EQ(unsigned(CF_DESTROY_ON_END | CF_PARENT_OPACITY), sequence.GetFlags());
    EXPECT_TRUE(sequence.IsPaused());
    sequence.SetSpeed(2);
    EXPECT_NE(0u, sequence.GetFlags() & CF_SPEED);
}

TEST_F(CompositionSequenceTest, ACyclicSequenceRewindsItsElementsWhileItsOwnEffectorGoesOn) {
    CCompositionSequence* sequence = Sequence();
    CCompositionElement* element = Element("dot");
    ASSERT_TRUE(sequence->AddElement(element));
    element->GetEffector()->SetKey(ET_X, 0, 0);
    element->GetEffector()->SetKey(ET_X, 1, 100);
    // This effector moves the sequence itself at 100 units a second for 10 seconds, well beyond
    // one cycle, so its position shows whether a rewind has touched it.
    sequence->GetEffector()->SetKey(ET_X, 0, 0);
    sequence->GetEffector()->SetKey(ET_X, 10, 1000);
    sequence->SetDuration(0.5f);
    sequence->SetCyclic(true);
    sequence->SetEndAction("CountEnd");
    sequence->Play();
    Update(0);
    for (int i = 0; i < 4; ++i) Frame(0.125f);
    // Four frames of 0.125 reach exactly 0.5, which equals the duration and does not rewind yet.
    EXPECT_FLOAT_EQ(0.5f, sequence->GetCurrentTime());
    EXPECT_NEAR(50, element->GetX(), 1e-3);
    Frame(0.125f);  // 0.625 > 0.5: the elements start again
    // The rewind sets the clock to 0 and drops the excess of 0.125; it does not carry it into the
    // next cycle.
    EXPECT_FLOAT_EQ(0, sequence->GetCurrentTime());
    EXPECT_NEAR(0, element->GetX(), 1e-3);
    // The sequence's own effector has run 5 * 0.125 = 0.625 s without a break: 0.625 * 100 = 62.5.
    EXPECT_NEAR(62.5, sequence->GetX(), 1e-2);
    // One cycle takes five frames, four up to 0.5 and one that rewinds, so this covers four more.
    // The end action stays silent throughout, and the default destroy-on-end flag has no effect on
    // a cyclic sequence.
    for (int i = 0; i < 20; ++i) Frame(0.125f);
    EXPECT_EQ(0, Number("ended"));
    EXPECT_FALSE(sequence->IsDead());
    EXPECT_FALSE(sequence->IsPaused());
}

TEST_F(CompositionSequenceTest, PlayAtHoldsTheTimelineUntilTheDelayIsUsedUp) {
    struct Case {
        float frame;
        int runsFrom;  // the first update that moves the clock
    };
    // 0.25 in 0.1 s frames: 0.15, 0.05, -0.05. In 0.125 s frames it reaches exactly 0: used up.
    for (const Case& c : {Case{0.1f, 3}, Case{0.125f, 2}}) {
        SCOPED_TRACE(c.frame);
        CCompositionSequence* sequence = Sequence();
        CCompositionElement* element = Element("dot");
        sequence->AddElement(element);
        element->GetEffector()->SetKey(ET_X, 0, 10);
        element->GetEffector()->SetKey(ET_X, 1, 110);
        sequence->SetDuration(5);
        sequence->PlayAt(0.25f);
        Update(0);
        EXPECT_FLOAT_EQ(10, element->GetX());  // the rewound state shows during the wait
        for (int update = 1; update < c.runsFrom; ++update) {
            Frame(c.frame);
            EXPECT_FLOAT_EQ(0, sequence->GetCurrentTime()) << update;
            EXPECT_FLOAT_EQ(10, element->GetX()) << update;
        }
        Frame(c.frame);
        // The delay keeps its overshoot: 0.25 - 3 * 0.1 = -0.05 in the first case and 0 in the
        // second. The frame that uses it up still gives the clock its full dt, so in the first
        // case the time becomes 0.1, not the 0.05 left over.
        EXPECT_NEAR(0.25f - c.frame * c.runsFrom, sequence->GetDelay(), 1e-6);
        EXPECT_FLOAT_EQ(c.frame, sequence->GetCurrentTime());  // that frame's whole dt
        // The element's key runs 100 units a second from 10, so it stands at 20 after a 0.1 s
        // frame and at 22.5 after one of 0.125 s.
        EXPECT_NEAR(10 + 100 * c.frame, element->GetX(), 1e-3);
        sequence->Destroy();
    }
}

TEST_F(CompositionSequenceTest, NamesFindTheLatestElementAndLinksAreMadeByPlay) {
    CCompositionSequence* sequence = Sequence();
    CCompositionElement* first = Element("arm");
    CCompositionElement* second = Element("arm");
    sequence->AddElement(first);
    sequence->AddElement(second);
    // With duplicate names the element added last wins; "first" cannot be reached by name from
    // here on. The next check shows that case matters.
    EXPECT_EQ(second, sequence->GetElementByName("arm"));
    EXPECT_EQ(nullptr, sequence->GetElementByName("Arm"));
    // Both names resolve to the same element, which would then be its own parent, and the pair
    // below names no element at all. Play makes no link from either.
    sequence->RegisterParentInfo("arm", "arm");
    sequence->RegisterParentInfo("", "arm");
    sequence->Play();
    EXPECT_EQ(nullptr, second->GetParentElement());

    // Registered, then the parent added, then Play, all at once: the link is made.
    CCompositionElement* hand = Element("hand", 10, 0);
    sequence->AddElement(hand);
    // No "elbow" exists yet. Registering stores just the two names, and Play looks them up, so the
    // parent may be added later as long as no update comes in between.
    sequence->RegisterParentInfo("hand", "elbow");
    CCompositionElement* elbow = Element("elbow", 100, 0);
    sequence->AddElement(elbow);
    sequence->Play();
    EXPECT_EQ(elbow, hand->GetParentElement());
    Update(0);
    const std::vector<DrawnQuad> quads = Draw();
    // Drawn last to first: elbow, hand, then the two arms.
    ASSERT_EQ(4u, quads.size());
    EXPECT_FLOAT_EQ(100, Left(quads[0]));
    // The hand's own x of 10 is added to the elbow's 100, giving 110.
    EXPECT_FLOAT_EQ(110, Left(quads[1]));  // carried by its parent

    // A pair that meets an update before its parent is there is dropped.
    CCompositionElement* finger = Element("finger");
    sequence->AddElement(finger);
    sequence->RegisterParentInfo("finger", "thumb");
    // This update discards the finger and thumb pair because "thumb" cannot be found. Adding it
    // afterwards and calling Play again does not bring the link back; it would have to be
    // registered anew.
    Frame(0.01f);
    sequence->AddElement(Element("thumb"));
    sequence->Play();
    EXPECT_EQ(nullptr, finger->GetParentElement());
}

TEST_F(CompositionSequenceTest, ElementsAreDrawnLastToFirstAtTheSequencesOpacity) {
    struct Case {
        bool considerParent;
        float stageOpacity;
        size_t quads;
        unsigned alpha;
    };
    // Half opacity gives 0.5 * 255 = 127.5, cut to 0x7F. At 0.005 the alpha would still be 1, yet
    // no quad is issued: a nearly transparent sequence is skipped as a whole. Without parent
    // opacity the stage's value is ignored, even at 0.
    const Case cases[] = {
        {true, 1.0f, 3, 0xFF},
        {true, 0.5f, 3, 0x7F},
        {true, 0.005f, 0, 0},
        {false, 0.5f, 3, 0xFF},
        {false, 0.0f, 3, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.considerParent) + " " + std::to_string(c.stageOpacity));
        CCompositionSequence* sequence = Sequence();
        sequence->AddElement(Element("a", 10));
        sequence->AddElement(Element("b", 20));
        sequence->AddElement(Element("c", 30));
        sequence->SetConsiderParentOpacity(c.considerParent);
        stage->SetOpacity(c.stageOpacity);
        sequence->Play();
        Update(0);
        const std::vector<DrawnQuad> quads = Draw();
        ASSERT_EQ(c.quads, quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_FLOAT_EQ(30.0f - 10.0f * i, Left(quads[i]));
            EXPECT_EQ(c.alpha, Alpha(quads[i]));
        }
        sequence->Destroy();
        // The dead sequence must be gone before the next case draws, or its three quads could be
        // counted there.
        Update(0);
    }
}

TEST_F(CompositionSequenceTest, TheClipRectangleLimitsEveryElementAndIsClearedAfterThem) {
    CCompositionSequence* sequence = Sequence();
    sequence->AddElement(Element("a", 10));
    sequence->AddElement(Element("b", 20));
    sequence->Play();
    Update(0);
    const auto scissorCalls = [&] {
        int calls = 0;
        for (const auto& call : hge.backend().Calls()) calls += call.kind == Video::NullBackend::Call::Scissor;
        return calls;
    };
    Draw();
    // The baseline count without a clip rectangle, so the later comparison does not depend on
    // whether an ordinary pass sets a scissor of its own.
    const int without = scissorCalls();
    for (const auto& batch : hge.Batches()) EXPECT_FALSE(batch.scissor);

    // Each value is cut to a whole number by itself: 10.7 becomes 10 and 100.9 becomes 100. Taking
    // the width from the cut edges would give 111 - 10 = 101 instead.
    sequence->SetClippingRect(10.7f, 20.2f, 100.9f, 50.5f);
    Draw();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(hge.Batches().empty());
    for (const auto& batch : hge.Batches()) {
        EXPECT_TRUE(batch.scissor);
        EXPECT_EQ(10, batch.scissorX);
        EXPECT_EQ(100, batch.scissorW);
        EXPECT_EQ(50, batch.scissorH);
    }
    EXPECT_GT(scissorCalls(), without);
    // After the last element the whole target is given back.
    const auto& calls = hge.backend().Calls();
    // Searching from the back finds the last scissor call and the last draw call of the pass,
    // whose order is compared below.
    auto last = std::find_if(calls.rbegin(), calls.rend(),
                             [](const Video::NullBackend::Call& c) { return c.kind == Video::NullBackend::Call::Scissor; });
    auto lastDraw = std::find_if(calls.rbegin(), calls.rend(),
                                 [](const Video::NullBackend::Call& c) { return c.kind == Video::NullBackend::Call::Draw; });
    ASSERT_TRUE(last != calls.rend());
    EXPECT_EQ(0, last->a);
    EXPECT_TRUE(last < lastDraw);  // reverse iterators: nearer the end
}

TEST_F(CompositionSequenceTest, ItsOwnLifeTimeWindowShowsAndHidesTheWholeSequence) {
    CCompositionSequence* sequence = Sequence();
    sequence->AddElement(Element("a"));
    // The long duration keeps the end rules out of this test, so it is the effector's window that
    // hides the sequence. The frames look at 0, before the window, at 0.25, inside it, and at
    // 0.75, after it.
    sequence->SetDuration(10);
    sequence->GetEffector()->SetLifeTime(0.2f, 0.5f);
    sequence->GetEffector()->SetAnimationTime(10);
    sequence->Play();
    Update(0);
    EXPECT_FALSE(sequence->IsInRenderList());
    EXPECT_TRUE(Draw().empty());
    Frame(0.25f);
    EXPECT_EQ(1u, Draw().size());
    Frame(0.5f);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(CompositionSequenceTest, PauseHoldsTheTimelineAndResumeOnARunningSequenceIsPlay) {
    CCompositionSequence* sequence = Sequence();
    sequence->SetDuration(10);
    sequence->Play();
    Update(0);
    Frame(0.25f);
    Frame(0.25f);
    sequence->Pause();
    // Pause() and IsPaused() speak of different things: Pause() holds the timeline, while
    // IsPaused() reports the stopped entity, as after an end without destruction. Do not use
    // IsPaused() to find out whether Pause() was called.
    EXPECT_FALSE(sequence->IsPaused());  // the entity itself is not stopped
    Frame(0.25f);
    EXPECT_FLOAT_EQ(0.5f, sequence->GetCurrentTime());
    sequence->Resume();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(0.75f, sequence->GetCurrentTime());
    // The clock returns to 0 within the call itself, before another update. Code that calls
    // Resume() twice therefore restarts the sequence.
    sequence->Resume();  // not paused: from the beginning
    EXPECT_FLOAT_EQ(0, sequence->GetCurrentTime());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(0.25f, sequence->GetCurrentTime());
}

TEST_F(CompositionSequenceTest, DestroyOnEndCallsTheActionThenTheManagerDeletesSequenceAndElements) {
    // Taken before the sequence is built, so the count can return to this value only when the
    // sequence and both elements are gone.
    const int before = TessikFramework::CCountBase::GetCount();
    CCompositionSequence* sequence = Sequence();
    sequence->AddElement(Element("a"));
    sequence->AddElement(Element("b"));
    sequence->SetDuration(0.1f);
    sequence->SetEndAction("CountEnd");
    sequence->Play();
    Update(0);
    Frame(0.075f);
    // The clock goes from 0.075 to 0.15, past 0.1. This update runs the action and marks the
    // sequence dead but does not delete it yet, which is why IsDead() can still be read below.
    Frame(0.075f);
    EXPECT_EQ(1, Number("ended"));
    EXPECT_TRUE(sequence->IsDead());
    // The update in this frame deletes the sequence; the pointer must not be used after it.
    EXPECT_TRUE(Frame(0.075f).empty());
    EXPECT_EQ(before, TessikFramework::CCountBase::GetCount());
    EXPECT_EQ(TestSupport::CountListed<CCompositionSequence>(engine.Manager()), 0);
}

TEST_F(CompositionSequenceTest, AMissingEndActionIsReportedOnceAndTheSequenceGoesOn) {
    // The first report of a run also builds the developer console; let that happen first.
    host->DoString("error('warm-up')");
    // Counted after the warm-up error, so that row is part of the baseline.
    const size_t before = ErrorRows().size();
    CCompositionSequence* sequence = Sequence();
    sequence->SetDuration(0.1f);
    sequence->SetDestroysOnEnd(false);
    sequence->SetEndAction("NoSuchEndAction");
    sequence->Play();
    Update(0);
    // The end comes in the third frame, at 0.15. The sequence then stops as it would after a
    // successful action, so the remaining frames do not call the missing function again.
    for (int i = 0; i < 10; ++i) Frame(0.05f);
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(before + 1, errors.size());
    EXPECT_EQ("Lua error: attempt to call a nil value", errors.back());
    EXPECT_TRUE(sequence->IsPaused());
    EXPECT_FALSE(sequence->IsDead());
}

TEST_F(CompositionSequenceTest, ANestedSequenceThatEndsCallsItsActionOnceAndIsNoLongerDrawn) {
    CCompositionSequence* outer = Sequence();
    outer->SetDuration(10);
    auto* inner = new CCompositionSequence();
    inner->AddElement(Element("a"));
    inner->SetDuration(0.1f);
    inner->SetEndAction("CountEnd");
    ASSERT_TRUE(outer->AddElement(inner));
    inner->Play();
    outer->Play();
    Update(0);
    EXPECT_EQ(1u, Draw().size());
    // The inner sequence ends at 0.15, in the third frame, while the outer one goes on to 0.3 of
    // its 10 seconds. The later frames would show a second call. The inner pointer is not read
    // again, since destroying on end is left on for it.
    for (int i = 0; i < 6; ++i) Frame(0.05f);
    EXPECT_EQ(1, Number("ended"));
    EXPECT_TRUE(Draw().empty());
}

TEST_F(CompositionSequenceTest, AnAdoptedElementLeavesTheManagerAndIsUpdatedDrawnAndDeletedOnce) {
    const int before = TessikFramework::CCountBase::GetCount();
    CCompositionElement* adopted = engine.Add(Element("adopted", 10));
    CCompositionElement* pending = Element("pending", 20);
    // Placed between the two engine.Add calls so that the elements reach the sequence in different
    // states: "adopted" is already in the manager's lists, "pending" still waits for an update.
    Update(0);
    engine.Add(pending);
    ASSERT_TRUE(Managed(adopted));
    ASSERT_TRUE(adopted->IsInRenderList());

    CCompositionSequence* sequence = Sequence();
    sequence->SetDuration(10);
    ASSERT_TRUE(sequence->AddElement(adopted));
    ASSERT_TRUE(sequence->AddElement(pending));
    // AddElement takes both out of the manager's lists at once, with no update in between. Left
    // there, an element would be updated twice a frame and have two owners to delete it.
    EXPECT_FALSE(Managed(adopted));
    EXPECT_FALSE(Managed(pending));
    for (CCompositionElement* element : {adopted, pending}) {
        element->GetEffector()->SetKey(ET_X, 0, 0);
        element->GetEffector()->SetKey(ET_X, 1, 100);
    }
    sequence->Play();
    Update(0);
    const std::vector<DrawnQuad> quads = Frame(0.25f);
    EXPECT_EQ(2u, quads.size());
    EXPECT_NEAR(25, adopted->GetX(), 1e-3);  // one step of 0.25 s, not two
    EXPECT_NEAR(0.25f, adopted->GetEffector()->GetCurrentTime(), 1e-6);

    // Shown or attached again, an element is still drawn once a frame, by the sequence.
    adopted->Show();
    pending->AttachTo(stage);
    // Drawn twice because the first pass may still have to remove an element from the render list;
    // the second shows that the state holds.
    EXPECT_EQ(2u, Draw().size());
    EXPECT_EQ(2u, Draw().size());

    sequence->Destroy();
    Update(0);
    EXPECT_EQ(before, TessikFramework::CCountBase::GetCount());
}

TEST_F(CompositionSequenceTest, AHeldElementBackInTheRenderListBeforeItsSequenceIsStillDrawnOnce) {
    struct Case {
        const char* name;
        bool nested;     // a sequence of one element inside the held one, else a plain element
        bool attach;     // attached to the stage, else shown again
    };
    for (const Case& c : {Case{"element shown", false, false}, Case{"element attached", false, true},
                          Case{"nested sequence shown", true, false}}) {
        SCOPED_TRACE(c.name);
        CCompositionSequence* sequence = Sequence();
        CCompositionElement* held = Element("held", 10);
        if (c.nested) {
            auto* inner = new CCompositionSequence();
            inner->AddElement(held);
            inner->Play();
            // From here "held" is the nested sequence, and the plain element belongs to it. The
            // outer sequence adds whichever one "held" points to.
            held = inner;
        }
        // Below the sequence: the render list reaches it first.
        held->SetZ(-1);
        ASSERT_TRUE(sequence->AddElement(held));
        sequence->Play();
        Update(0);
        ASSERT_EQ(1u, Draw().size());
        if (c.attach)
            held->AttachTo(stage);
        else
            held->Show();
        // The manager meets the held element before its sequence in this pass, yet one quad comes
        // out. The pass also takes the element off the render list, as the next check shows, so
        // the following draw starts clean.
        EXPECT_EQ(1u, Draw().size());
        EXPECT_FALSE(held->IsInRenderList());
        EXPECT_EQ(1u, Draw().size());
        sequence->Destroy();
        Update(0);
    }
}

TEST_F(CompositionSequenceTest, AMatrixLinkIntoASequenceThatDiesGoesWithIt) {
    CCompositionSequence* keeps = Sequence();
    CCompositionSequence* dies = Sequence();
    CCompositionElement* hand = Element("hand", 10);
    CCompositionElement* arm = Element("arm", 100);
    keeps->AddElement(hand);
    dies->AddElement(arm);
    // The link crosses sequences: the hand belongs to "keeps" and its parent to "dies", so the two
    // ends of the link are deleted at different times.
    ASSERT_TRUE(hand->SetParentElement(arm));
    // An element of no sequence may hang on one too.
    std::unique_ptr<CCompositionElement> loose(Element("loose", 5));
    ASSERT_TRUE(loose->SetParentElement(dies));
    keeps->SetDuration(10);
    keeps->Play();
    dies->Play();
    Update(0);
    // The arm and the hand. "loose" was given to neither a sequence nor the manager, so it adds no
    // quad, and the unique_ptr deletes it.
    ASSERT_EQ(2u, Draw().size());

    dies->Destroy();
    Update(0);
    // Deleting a parent clears the pointer in its children, including one outside the sequences;
    // otherwise they would go on reading a deleted matrix. The hand then falls back to its own x
    // of 10.
    EXPECT_EQ(nullptr, hand->GetParentElement());
    EXPECT_EQ(nullptr, loose->GetParentElement());
    const std::vector<DrawnQuad> quads = Draw();
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(10, Left(quads[0]));
}

TEST_F(CompositionSequenceTest, AnElementHasOneSequenceAndNoSequenceHoldsItsOwnHolder) {
    CCompositionSequence* first = Sequence();
    CCompositionSequence* second = Sequence();
    auto* inner = new CCompositionSequence();
    CCompositionElement* element = Element("dot");
    ASSERT_TRUE(first->AddElement(element));
    // Five additions are refused: the same element again, one held by another sequence, null, the
    // sequence itself, and the holder of the inner sequence, which would close a ring of owners.
    // Each one leaves a warning and changes no element list.
    EXPECT_FALSE(first->AddElement(element));
    EXPECT_FALSE(second->AddElement(element));
    EXPECT_FALSE(first->AddElement(nullptr));
    EXPECT_FALSE(first->AddElement(first));
    ASSERT_TRUE(first->AddElement(inner));
    EXPECT_FALSE(inner->AddElement(first));
    EXPECT_EQ(std::vector<CCompositionElement*>({element, inner}), first->GetElements());
    EXPECT_TRUE(second->GetElements().empty());
    EXPECT_TRUE(inner->GetElements().empty());
    EXPECT_EQ(5u, Warnings().size());
    // Held by the first, the inner sequence is not handed to the manager when attached.
    inner->AttachTo(stage);
    Update(0);
    EXPECT_FALSE(Managed(inner));
    EXPECT_EQ(first, CCompositionSequence::GetOwner(inner));
}

TEST_F(CompositionSequenceTest, ARemovedElementGoesBackToTheManagerWithoutMatrixLinksIntoTheSequence) {
    CCompositionSequence* sequence = Sequence();
    CCompositionElement* arm = Element("arm", 100);
    CCompositionElement* hand = Element("hand", 10);
    sequence->AddElement(arm);
    sequence->AddElement(hand);
    sequence->RegisterParentInfo("hand", "arm");
    sequence->Play();
    ASSERT_EQ(arm, hand->GetParentElement());
    Update(0);

    // The link from the hand is cut during the call, not at the next update. Ownership of the arm
    // passes to the manager, so the test does not delete it.
    sequence->RemoveElement(arm);
    sequence->RemoveElement(arm);  // no longer there: nothing
    EXPECT_EQ(nullptr, hand->GetParentElement());
    EXPECT_EQ(std::vector<CCompositionElement*>({hand}), sequence->GetElements());
    EXPECT_EQ(nullptr, CCompositionSequence::GetOwner(arm));
    // The manager draws it now, and deletes it when it is destroyed.
    std::vector<DrawnQuad> quads = Frame(0.01f);
    ASSERT_EQ(2u, quads.size());
    arm->Destroy();
    quads = Frame(0.01f);
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(10, Left(quads[0]));

    // Handed to the manager, a removed sequence is not added a second time by an attach.
    auto* inner = new CCompositionSequence();
    sequence->AddElement(inner);
    sequence->RemoveElement(inner);
    inner->AttachTo(stage);
    Update(0);
    const std::vector<CEntity*>& all = engine.Manager().GetEntities();
    // The removal has already given the sequence to the manager, so the attach must not list it
    // again; a second entry would have it updated twice a frame.
    EXPECT_EQ(1, std::count(all.begin(), all.end(), inner));
}

TEST_F(CompositionSequenceTest, ASequenceNeverAttachedIsNeitherUpdatedNorDrawn) {
    // Lives on the stack, so it must never reach the manager, which deletes what it owns. AttachTo
    // is what hands a sequence over; Play and AddElement do not.
    CCompositionSequence sequence;
    sequence.AddElement(Element("dot"));
    sequence.SetDuration(1);
    sequence.Play();
    EXPECT_FALSE(Managed(&sequence));
    EXPECT_TRUE(Frame(0.5f).empty());
    EXPECT_FLOAT_EQ(0, sequence.GetCurrentTime());
}

TEST_F(CompositionSequenceTest, ScriptsBuildAndRunASequence) {
    CCompositionElement* element = Element("star", 40);
    host->SetGlobal("stage", stage);
    host->SetGlobal("star", element);
    host->DoString(
        "seq = CreateCompositionSequence()\n"
        "seq:AddElement(star)\n"
        "seq:SetDuration(2) seq:SetSpeed(4) seq:SetCyclic(false) seq:SetDestroysOnEnd(false)\n"
        "seq:SetEndAction('CountEnd')\n"
        "seq:SetClippingRect(0, 0, 100, 100)\n"
        "seq:AttachTo(stage)\n"
        "seq:Play()\n"
        "found = seq:GetElementByName('star') == star and seq:GetElementByName('none') == nil");
    EXPECT_TRUE(ErrorRows().empty());
    EXPECT_EQ(1, Number("found and 1 or 0"));
    EXPECT_EQ(2, Number("seq:GetDuration()"));
    EXPECT_EQ(4, Number("seq:GetSpeed()"));
    EXPECT_EQ(0, Number("seq:IsCyclic() and 1 or 0"));
    Update(0);
    EXPECT_EQ(1u, Draw().size());
    // Each frame adds 0.1 * 4 = 0.4 to the clock: the fifth reaches 2.0 and the sixth 2.4, which
    // is past the duration and runs the action.
    for (int i = 0; i < 6; ++i) Frame(0.1f);
    EXPECT_EQ(1, Number("ended"));
    EXPECT_NEAR(2.4, Number("seq:GetCurrentTime()"), 1e-5);
    host->DoString("seq:Rewind(true)");
    // Rewind(true) puts the clock at the duration, not at 0.
    EXPECT_EQ(2, Number("seq:GetCurrentTime()"));
    host->DoString("stage = nil star = nil");
    EXPECT_TRUE(ErrorRows().empty());
}

}  // namespace
