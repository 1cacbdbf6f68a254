/*
 * Tests two kinds of reference counting: CRefCounter objects held by CPointer, and RefCounted
 * objects whose counts are given back through ReleaseRef. The helper objects add to an int of the
 * test when they are destroyed, so a test can still read the number after the object is gone. In
 * both kinds a new object starts at 0 and the first holder or AddRef makes it 1. The last test
 * uses the same pointers for callable objects.
 */
#include "Framework/RefCounter.h"

#include <gtest/gtest.h>

#include "Framework/Point.h"
#include "Framework/RefCounted.h"

namespace {

// Counts its own destructions so that tests see exactly when the count reached 0.
struct Tracked : CRefCounter {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};

// A counted object that is the last holder of another.
struct Node : CRefCounter {
    explicit Node(int* deaths) : deaths(deaths) {}
    ~Node() override { ++*deaths; }
    int* deaths;
    // Holds a count on the following node, so destroying this node gives that count back.
    CPointer<Node> next;
};

// CRefCounter as a virtual base, as in the application object and the elements.
struct Left : virtual CRefCounter {
    int left = 1;
};
struct Right : virtual CRefCounter {
    int right = 2;
};
// Both bases share one CRefCounter because they inherit it virtually, so there is one count
// whichever base a pointer has.
struct Diamond : Left, Right {
    explicit Diamond(int* deaths) : deaths(deaths) {}
    ~Diamond() override { ++*deaths; }
    int* deaths;
};

struct TrackedRefCounted : RefCounted {
    explicit TrackedRefCounted(int* deaths) : deaths(deaths) {}
    ~TrackedRefCounted() override { ++*deaths; }
    int* deaths;
};

}  // namespace

TEST(PointerTest, OneHolderOwnsANewObject) {
    int deaths = 0;
    {
        CPointer<Tracked> p;
        EXPECT_FALSE(p);
        p = new Tracked(&deaths);
        EXPECT_TRUE(p);
        EXPECT_EQ(p->GetRefCount(), 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(PointerTest, CopyKeepsTheObjectAliveAfterTheFirstHolderGoes) {
    int deaths = 0;
    // This holder is on the heap so that it can go before the second one.
    auto* first = new CPointer<Tracked>(new Tracked(&deaths));
    CPointer<Tracked> second(*first);
    EXPECT_EQ(second->GetRefCount(), 2);
    delete first;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(second->GetRefCount(), 1);
    second = nullptr;
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(second);
}

TEST(PointerTest, AssigningTheHeldObjectChangesNothing) {
    int deaths = 0;
    CPointer<Tracked> p(new Tracked(&deaths));
    Tracked* raw = p.get();
    // The count is 1, so an assignment that released the old object before counting the new one
    // would delete it here.
    p = raw;
    p = p;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->GetRefCount(), 1);
}

TEST(PointerTest, ReassigningReleasesTheOldObject) {
    int deaths = 0;
    CPointer<Tracked> p(new Tracked(&deaths));
    CPointer<Tracked> q(new Tracked(&deaths));
    p = q;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(q->GetRefCount(), 2);
}

TEST(PointerTest, MovingToAnObjectThatOnlyTheOldOneHolds) {
    // p = p->next: the old object is the last holder of the new one, which must survive.
    int deaths = 0;
    CPointer<Node> p(new Node(&deaths));
    p->next = new Node(&deaths);
    Node* second = p->next.get();
    // The second node must be counted before the first is released. Its count goes from 1 to 2,
    // then the first node dies and its next pointer takes it back to 1. In the other order it
    // would reach 0 and p would hold a deleted node.
    p = second;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(p.get(), second);
    EXPECT_EQ(p->GetRefCount(), 1);
}

TEST(PointerTest, DeletesThroughAVirtualBase) {
    int deaths = 0;
    {
        CPointer<Diamond> p(new Diamond(&deaths));
        CPointer<Left> left(p.get());
        EXPECT_EQ(p->GetRefCount(), 2);
        // Leaves the Left pointer as last holder, so the deletion has to reach ~Diamond from a
        // base class.
        p = nullptr;
        EXPECT_EQ(left->left, 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(PointerTest, UncountedObjectsAreNeverDeletedByTheCount) {
    int deaths = 0;
    Tracked onStack(&deaths);
    onStack.AddRef();
    // The count goes 1, 0, -1. RemoveRef alone does not delete at 0, which would be fatal for an
    // object on the stack.
    onStack.RemoveRef();
    onStack.RemoveRef();
    EXPECT_EQ(onStack.GetRefCount(), -1);
    EXPECT_EQ(deaths, 0);
}

TEST(RefCountedTest, ReleaseRefDeletesOnTheLastCountAndClearsTheVariable) {
    int deaths = 0;
    TrackedRefCounted* object = new TrackedRefCounted(&deaths);
    TrackedRefCounted* other = object;
    EXPECT_EQ(object->AddRef(), object);
    object->AddRef();
    EXPECT_EQ(object->GetRefCount(), 2);
    // Clears just the variable it is given: the count goes from 2 to 1, and object still points to
    // the living object.
    ReleaseRef(other);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(deaths, 0);
    ReleaseRef(object);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(object, nullptr);
    ReleaseRef(object);  // a null variable: nothing
}

TEST(RefCountedTest, ReleaseRefOfAnUncountedObjectDoesNotDelete) {
    int deaths = 0;
    TrackedRefCounted onStack(&deaths);
    TrackedRefCounted* p = &onStack;
    // The count goes from 0 to -1 and does not arrive at 0 from above, so nothing is deleted.
    ReleaseRef(p);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(onStack.GetRefCount(), -1);
}

TEST(CountedCallableTest, CountedCallableReceivesItsArgument) {
    struct Recorder : CInvocationArg<Point> {
        explicit Recorder(Point* seen) : seen(seen) {}
        void Invoke(Point p) override { *seen = p; }
        Point* seen;
    };
    Point seen;
    CPointer<CInvocationArg<Point>> handler(new Recorder(&seen));
    handler->Invoke(Point(3, 4));
    EXPECT_EQ(seen, Point(3, 4));
    EXPECT_EQ(handler->GetKind(), 0);

    CPointer<CInvocationArg<Point>> empty(new CInvocationArg<Point>());
    empty->Invoke(Point(1, 1));  // the base does nothing
    EXPECT_EQ(empty->GetKind(), 0);
}
