/*
 * Exercises the element tree and the small types it rests on: transforms, render order, hit
 * testing, ownership by reference count, the responder chain, rectangles and the render context.
 * Test elements and responders write their calls into a shared journal of strings, and the tests
 * compare it with the expected order of events. Elements are held either by a CPointer in the test
 * or by the parent they were added to, so a deletion entry tells exactly when the last holder let
 * go. Transform tests pass frame numbers by hand, since a matrix is recomputed at most once for a
 * given number.
 */
#include "Framework/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Framework/AffineMatrix.h"
#include "Framework/InputEvent.h"
#include "Framework/Point.h"
#include "Framework/Rect.h"
#include "Framework/RenderContext.h"
#include "Framework/Responder.h"

namespace {

const float kPi = 3.14159265358979f;

// An element with a box hit test that records its renders and deaths.
class BoxElement : public CElement {
public:
    // A null journal keeps the element silent. The default box has no size, so such an element is
    // never hit itself. The journal is not owned and must outlive the element, because the
    // destructor still writes to it.
    BoxElement(const std::string& name, std::vector<std::string>* journal, Rect box = Rect())
        : m_journal(journal), m_box(box) {
        SetName(name);
    }
    ~BoxElement() override {
        if (m_journal) m_journal->push_back("delete:" + GetName());
    }
    void Render(int frame) override {
        // Written before the base class goes on to the children, so a parent's entry precedes
        // those of its subtree.
        if (m_journal) m_journal->push_back("render:" + GetName());
        CElement::Render(frame);
    }
    void Update(float dt) override {
        if (m_journal) m_journal->push_back("update:" + GetName());
        CElement::Update(dt);
    }
    bool HitTest(float x, float y) override {
        // Left and top edges belong to the box, right and bottom do not: a box from 0 with width
        // 50 contains 49.9 but not 50.
        return x >= m_box.x && y >= m_box.y && x < m_box.x + m_box.w && y < m_box.y + m_box.h;
    }

private:
    std::vector<std::string>* m_journal;
    Rect m_box;
};

// TransformPoint overwrites its arguments, so x and y are taken by value and the caller's numbers
// stay as they were.
Point Map(const AffineMatrix& m, float x, float y) {
    m.TransformPoint(x, y);
    return Point(x, y);
}

}  // namespace

TEST(ElementTransformTest, HotSpotScaleAndPosition) {
    CPointer<CElement> root(new CElement());
    CElement* element = new CElement();
    root->AddChild(element);
    element->SetHotSpot(10, 10);
    element->SetScale(2, 2);
    element->SetPosition(100, 50);
    element->UpdateTransform(1);
    // The hot spot is the point that lands on the position, whatever the scale. One unit to its
    // right is stretched to two, giving 102.
    EXPECT_EQ(Map(element->GetMatrix(), 10, 10), Point(100, 50));
    EXPECT_EQ(Map(element->GetMatrix(), 11, 10), Point(102, 50));
}

TEST(ElementTransformTest, ChildOfAMirroredParentTurnsTheOtherWay) {
    for (float mirror : {1.0f, -1.0f}) {
        CPointer<CElement> parent(new CElement());
        parent->SetScale(mirror, 1);
        CElement* child = new CElement();
        parent->AddChild(child);
        // The same angle is set in both rounds; only the sign of the parent's scale differs, so
        // the change of direction comes from the parent.
        child->SetAngle(kPi / 2);
        child->UpdateTransform(1);
        const Point p = Map(child->GetMatrix(), 1, 0);
        EXPECT_NEAR(p.x, 0, 1e-6f);
        // Unmirrored (1, 0) turns to (0, 1); mirrored the turn is reversed to (0, -1).
        EXPECT_NEAR(p.y, mirror, 1e-6f) << mirror;
    }
}

TEST(ElementTransformTest, RecomputedAtMostOncePerFrameAndWhenTheParentMoved) {
    CPointer<CElement> parent(new CElement());
    CElement* child = new CElement();
    parent->AddChild(child);
    child->SetPosition(5, 0);
    child->UpdateTransform(1);
    EXPECT_EQ(child->GetLastFrame(), 1);
    EXPECT_EQ(Map(child->GetMatrix(), 0, 0), Point(5, 0));

    // A change made after the frame's update goes unseen until a new frame number arrives, so the
    // old matrix is expected next.
    child->SetPosition(7, 0);
    child->UpdateTransform(1);  // already done this frame
    EXPECT_EQ(Map(child->GetMatrix(), 0, 0), Point(5, 0));
    child->UpdateTransform(2);
    EXPECT_EQ(Map(child->GetMatrix(), 0, 0), Point(7, 0));

    // Nothing changed: the matrix stays and the frame stamp too.
    child->UpdateTransform(3);
    // The stamp names the last frame in which the matrix was recomputed, not the last one asked
    // for.
    EXPECT_EQ(child->GetLastFrame(), 2);

    // The parent moved: the child follows in the same frame.
    parent->SetPosition(100, 0);
    // Only the child is asked, yet the parent's new position counts: 100 + 7 = 107. The update
    // therefore has to bring the parent up to date first.
    child->UpdateTransform(4);
    EXPECT_EQ(Map(child->GetMatrix(), 0, 0), Point(107, 0));
}

TEST(ElementTransformTest, MatrixOperationsComposeOnTheRight) {
    AffineMatrix translateThenScale;
    // Operations apply to a point in the order they are called: 0 moves to 1 and is doubled to 2,
    // whereas below 0 stays 0 under the scale and then moves to 1.
    translateThenScale.Translate(1, 0);
    translateThenScale.Scale(2, 2);
    EXPECT_EQ(Map(translateThenScale, 0, 0), Point(2, 0));
    AffineMatrix scaleThenTranslate;
    scaleThenTranslate.Scale(2, 2);
    scaleThenTranslate.Translate(1, 0);
    EXPECT_EQ(Map(scaleThenTranslate, 0, 0), Point(1, 0));

    hgeQuad quad;
    quad.v[0].x = 1;
    quad.v[2].y = 3;
    // All four vertices are mapped: x 1 becomes 2 + 1 = 3, y 3 becomes 6, and the untouched vertex
    // 1 moves from 0 to 1.
    scaleThenTranslate.TransformQuad(quad);
    EXPECT_EQ(quad.v[0].x, 3);
    EXPECT_EQ(quad.v[2].y, 6);
    EXPECT_EQ(quad.v[1].x, 1);
}

TEST(ElementTreeTest, RenderSortsByZAndSkipsHiddenChildren) {
    std::vector<std::string> journal;
    {
        // The inner block ends the tree while the journal still exists, so the deletions can be
        // counted afterwards.
        CPointer<CElement> root(new BoxElement("root", &journal));
        BoxElement* back = new BoxElement("back", &journal);
        BoxElement* front = new BoxElement("front", &journal);
        BoxElement* hidden = new BoxElement("hidden", &journal);
        // The front child is added first, so the expected order can only come from z and not from
        // insertion.
        root->AddChild(front);
        root->AddChild(back);
        root->AddChild(hidden);
        front->SetZ(5);
        back->SetZ(-1);
        hidden->SetVisible(false);
        root->Render(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"render:root", "render:back", "render:front"}));
        journal.clear();
        root->Update(0.1f);  // updates reach every child, hidden or not
        EXPECT_EQ(journal.size(), 4u);
        journal.clear();
    }
    EXPECT_EQ(journal.size(), 4u);  // the root's children died with it
}

TEST(ElementTreeTest, FindElementAtPrefersHighZAndSubtrees) {
    std::vector<std::string> journal;
    // The root's own box is empty, so a hit on the tree has to come from one of its descendants.
    CPointer<CElement> root(new BoxElement("root", nullptr));
    EXPECT_EQ(FindElementAt(root.get(), 5, 5), nullptr);  // no elements: nothing

    BoxElement* low = new BoxElement("low", nullptr, Rect(0, 0, 100, 100));
    BoxElement* high = new BoxElement("high", nullptr, Rect(0, 0, 50, 50));
    BoxElement* inner = new BoxElement("inner", nullptr, Rect(40, 40, 5, 5));
    root->AddChild(high);
    root->AddChild(low);
    high->SetZ(2);
    low->AddChild(inner);
    // Both boxes contain (10, 10) and the higher z wins, although that child was added first. (70,
    // 70) lies outside the 50 x 50 box and falls through to the lower one.
    EXPECT_EQ(FindElementAt(root.get(), 10, 10), high);
    EXPECT_EQ(FindElementAt(root.get(), 70, 70), low);
    EXPECT_EQ(FindElementAt(root.get(), 500, 500), nullptr);
    // The subtree of a lower sibling loses to the higher sibling ...
    EXPECT_EQ(FindElementAt(root.get(), 42, 42), high);
    // ... until the higher one opts out of the hit test.
    high->SetHitTestSkipped(true);
    // With the higher sibling out of the way, the child is preferred to its parent, whose box also
    // contains the point.
    EXPECT_EQ(FindElementAt(root.get(), 42, 42), inner);
    EXPECT_EQ(FindElementAt(root.get(), 10, 10), low);
    EXPECT_EQ(FindElementAt(nullptr, 10, 10), nullptr);
}

TEST(ElementTreeTest, ChildrenLiveByTheirCounts) {
    std::vector<std::string> journal;
    CPointer<CElement> root(new BoxElement("root", &journal));
    CPointer<CElement> kept(new BoxElement("kept", &journal));
    // Held by its parent alone, unlike the element above, which the test's own pointer also
    // counts. This raw pointer is good only while some parent has the element.
    BoxElement* owned = new BoxElement("owned", &journal);
    root->AddChild(kept.get());
    root->AddChild(owned);
    EXPECT_EQ(kept->GetRefCount(), 2);
    EXPECT_EQ(kept->GetParentNode(), root.get());
    EXPECT_EQ(kept->GetParentElement(), root.get());

    // Moving a child to another root keeps it alive on the way.
    CPointer<CElement> other(new BoxElement("other", &journal));
    // The new parent's count must be in place before the old parent gives up its own. Otherwise
    // the count would touch zero halfway and the element would be deleted during the move.
    other->AddChild(owned);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(owned->GetParentNode(), other.get());
    EXPECT_EQ(root->GetChildren().size(), 1u);

    other->RemoveChild(owned);  // the last count goes
    EXPECT_EQ(journal, std::vector<std::string>{"delete:owned"});
    journal.clear();

    // A dying root orphans its children; one held elsewhere lives on as a free element.
    root = nullptr;
    EXPECT_EQ(journal, std::vector<std::string>{"delete:root"});
    // The back pointer is cleared when the parent dies, so a surviving child does not refer to a
    // deleted root. Only the test's own count is left.
    EXPECT_EQ(kept->GetParentNode(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1);
}

TEST(ElementTreeTest, AChildDeletedOutrightLeavesItsParentsList) {
    std::vector<std::string> journal;
    CPointer<CElement> root(new BoxElement("root", &journal));
    BoxElement* child = new BoxElement("child", &journal);
    root->AddChild(child);
    delete child;  // not the way to end an element, but the parent must not keep it
    EXPECT_TRUE(root->GetChildren().empty());
    // Rendering after the deletion shows that the root no longer reaches for the dead child; the
    // journal gains just the root's entry.
    root->Render(1);
    root = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"delete:child", "render:root", "delete:root"}));
}

namespace {

// Answers left button presses with a fixed value and notes that it was asked. Its other events
// keep the base class behaviour.
class Answering : public CResponder {
public:
    Answering(const char* name, bool answer, std::vector<std::string>* journal)
        : m_name(name), m_answer(answer), m_journal(journal) {}
    bool OnLeftButtonDown(const CInputEvent&) override {
        m_journal->push_back(m_name);
        return m_answer;
    }

private:
    const char* m_name;
    bool m_answer;
    std::vector<std::string>* m_journal;
};

}  // namespace

TEST(ResponderTest, DispatchWalksTheChainUntilOneAnswers) {
    std::vector<std::string> journal;
    CResponder application;  // the defaults answer false
    Answering first("first", false, &journal);
    Answering second("second", true, &journal);
    Answering third("third", true, &journal);
    first.SetNextResponder(&second);
    second.SetNextResponder(&third);
    CInputEvent event;
    // The handler is passed as a member pointer, so one dispatcher serves every kind of event. The
    // walk stops at the second responder, and the third, which would also answer true, is not
    // asked.
    EXPECT_TRUE(DispatchToResponders(&application, &first, &CResponder::OnLeftButtonDown, event));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));

    // Without a start the application's own responder is asked, and nobody takes it.
    EXPECT_FALSE(DispatchToResponders(&application, nullptr, &CResponder::OnLeftButtonDown, event));
    EXPECT_FALSE(DispatchToResponders(&application, nullptr, &CResponder::OnMouseWheel, event));
    // Unlike the event handlers, these two queries answer true by default.
    EXPECT_TRUE(application.QueryFirst());
    EXPECT_TRUE(application.QuerySecond());
}

TEST(ElementRectTest, SetOperations) {
    const Rect empty;
    const Rect a(0, 0, 10, 10);
    const Rect b(5, 5, 10, 10);
    const Rect far(20, 20, 5, 5);
    EXPECT_TRUE(RectIsEmpty(empty));
    // Having no area is not enough to be empty: a position of 1 with zero size still counts as a
    // rectangle.
    EXPECT_FALSE(RectIsEmpty(Rect(1, 0, 0, 0)));

    // Each row gives two operands and both results. For a and b the overlap runs from 5 to 10,
    // hence size 5, and the union from 0 to 15. Rectangles that lie apart have the empty rectangle
    // as intersection.
    struct Case {
        Rect x, y, unionOf, intersection;
    } cases[] = {
        {a, b, Rect(0, 0, 15, 15), Rect(5, 5, 5, 5)},
        {a, far, Rect(0, 0, 25, 25), empty},
        {empty, a, a, a},  // an empty operand yields the other one, for both operations
        {b, empty, b, b},
        {a, Rect(10, 0, 5, 5), Rect(0, 0, 15, 10), Rect(10, 0, 0, 5)},  // touching: zero width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectUnion(c.x, c.y), c.unionOf);
        EXPECT_EQ(RectIntersect(c.x, c.y), c.intersection);
    }
    EXPECT_TRUE(RectIntersects(a, b));
    EXPECT_FALSE(RectIntersects(a, far));
    // Follows from the empty operand rule: "no rectangle" meets everything that is a rectangle.
    EXPECT_TRUE(RectIntersects(empty, a));
    // The one case where the empty operand rule gives no hit: the other operand it yields is empty
    // too.
    EXPECT_FALSE(RectIntersects(empty, empty));
}

TEST(ElementPointTest, RotateAroundACentre) {
    // The point lies one unit right of the centre, and a quarter turn takes it to one unit further
    // along y, (1, 2).
    const Point p = RotatePointAround(Point(2, 1), Point(1, 1), kPi / 2);
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, 2, 1e-6f);
    EXPECT_TRUE(PointIsZero(Point()));
    EXPECT_FALSE(PointIsZero(Point(0, 1)));
    EXPECT_NE(Point(1, 2), Point(2, 1));
}

TEST(ElementRenderContextTest, FrameCounterWrapsToOneAfterAThousand) {
    CRenderContext context;
    EXPECT_EQ(context.GetFrame(), 0);
    // An ASSERT, so a wrong count ends the test at once and does not fail again on each remaining
    // step.
    for (int i = 1; i <= 1000; ++i) ASSERT_EQ(context.AdvanceFrame(), i);
    // The wrap goes to 1 and skips 0, so 0 is seen only on a context that has not advanced yet.
    EXPECT_EQ(context.AdvanceFrame(), 1);
    EXPECT_EQ(context.AdvanceFrame(), 2);
}

TEST(ElementRenderContextTest, ClipStatesStack) {
    CRenderContext context;
    EXPECT_EQ(context.GetCurrent(), nullptr);
    context.SetClip(Rect(1, 1, 1, 1));  // no state: nothing to store in
    context.PopState();
    context.PushState();
    EXPECT_TRUE(RectIsEmpty(context.GetCurrent()->clip));
    context.SetClip(Rect(1, 2, 3, 4));
    context.PushState();
    // A pushed state starts with an empty clip and does not inherit the one below. Popping brings
    // the earlier clip back unchanged.
    EXPECT_TRUE(RectIsEmpty(context.GetCurrent()->clip));
    context.PopState();
    EXPECT_EQ(context.GetCurrent()->clip, Rect(1, 2, 3, 4));

    SetRenderContext(new CRenderContext());
    ASSERT_NE(GetRenderContext(), nullptr);
    // The current context is shared by the whole program, so it is reset to null here and does not
    // reach later tests.
    SetRenderContext(nullptr);
    EXPECT_EQ(GetRenderContext(), nullptr);
}
