#include "Extended/Timer/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Extended/Timer/Action.h"
#include "Extended/Timer/TimeDependentAction.h"

namespace {

const float kTick = 0.25f;

// How one action behaves over a run of ticks of 0.25 s: the ticks (from 1) on which its
// callback ran and the tick after which it had left the timer (0: it never left).
struct TickCase {
    const char* name;
    bool timeDependent;  // through Timer::Add, else Timer::AddAction
    float delay;
    float runTime;
    float duration;  // Timer::Add only
    bool repeat;
    float period;
    std::vector<int> runs;
    int leaves;
};

const int kTicks = 12;

std::vector<int> Every(int from, int to, int step = 1) {
    std::vector<int> out;
    for (int i = from; i <= to; i += step) out.push_back(i);
    return out;
}

}  // namespace

TEST(TimerTest, TickTable) {
    const TickCase cases[] = {
        // The delay reads 1.0, 0.75, 0.5, 0.25 and 0 at the start of ticks 1 to 5.
        {"one-shot after 1.0", false, 1.0f, -1.0f, 0, false, 0, {5}, 6},
        {"one-shot at once", false, 0.0f, -1.0f, 0, false, 0, {1}, 2},
        {"runs for 0.5, the boundary included", false, 0.0f, 0.5f, 0, false, 0, {1, 2, 3}, 4},
        {"run time -8 never ends", false, 0.5f, -8.0f, 0, false, 0, Every(3, kTicks), 0},
        {"another negative run time never runs", false, 0.0f, -2.0f, 0, false, 0, {}, 1},
        {"negative run time after a delay", false, 0.5f, -3.0f, 0, false, 0, {}, 3},
        {"Add with -1 runs for the duration", true, 0.0f, -1.0f, 0.5f, false, 0, {1, 2, 3}, 4},
        {"Add after a delay", true, 0.5f, -1.0f, 0.25f, false, 0, {3, 4}, 5},
        {"Add with -8 runs for the duration alone", true, 0.0f, -8.0f, 0.5f, false, 0, {1, 2, 3}, 4},
        {"Add with run time 0 runs once", true, 0.0f, 0.0f, 1.0f, false, 0, {1}, 2},
        // Run, count the period down (0.5, 0.25, 0), re-arm, run again.
        {"repeating every 0.5", false, 0.0f, -1.0f, 0, true, 0.5f, {1, 5, 9}, 0},
        {"repeating, first phase 0.25 long", false, 0.0f, 0.25f, 0, true, 0.25f, {1, 2, 5, 8, 11}, 0},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Timer timer;
        std::vector<int> runs;
        std::vector<float> deltas;
        int tick = 0;
        if (c.timeDependent) {
            timer.Add(
                [&](float dt) {
                    runs.push_back(tick);
                    deltas.push_back(dt);
                },
                c.duration, c.delay, "ignored", c.repeat, c.period, c.runTime);
        } else {
            timer.AddAction([&] { runs.push_back(tick); }, c.delay, ACTION_LABEL, c.repeat, c.period, c.runTime);
        }
        int leaves = 0;
        for (tick = 1; tick <= kTicks; ++tick) {
            timer.Update(kTick);
            if (!leaves && timer.IsEmpty()) leaves = tick;
        }
        EXPECT_EQ(c.runs, runs);
        EXPECT_EQ(c.leaves, leaves);
        for (float dt : deltas) EXPECT_EQ(kTick, dt);
    }
}

TEST(TimerTest, ActionsRunInTheOrderTheyWereAdded) {
    Timer timer;
    std::string order;
    timer.AddAction([&] { order += "a"; }, 0.25f, ACTION_LABEL);
    timer.AddAction([&] { order += "b"; }, 0.0f, ACTION_LABEL);
    timer.AddAction([&] { order += "c"; }, 0.25f, ACTION_LABEL);
    for (int i = 0; i < 3; ++i) timer.Update(kTick);
    EXPECT_EQ("bac", order);
    EXPECT_TRUE(timer.IsEmpty());
}

TEST(TimerTest, AnActionAddedByACallbackWaitsForTheNextTick) {
    Timer timer;
    Timer other;
    std::vector<std::string> events;
    timer.AddAction(
        [&] {
            events.push_back("outer");
            timer.AddAction([&] { events.push_back("inner"); }, 0.0f, ACTION_LABEL);
            other.AddAction([&] { events.push_back("other"); }, 0.0f, ACTION_LABEL);
        },
        0.0f, ACTION_LABEL);
    timer.Update(kTick);
    EXPECT_EQ(std::vector<std::string>({"outer"}), events);
    EXPECT_EQ(2u, timer.GetActionCount());  // the outer one leaves on the next tick
    timer.Update(kTick);
    other.Update(kTick);
    EXPECT_EQ(std::vector<std::string>({"outer", "inner", "other"}), events);
    timer.Update(kTick);
    other.Update(kTick);
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_TRUE(other.IsEmpty());
}

TEST(TimerTest, ACallbackThatClearsItsOwnTimer) {
    Timer timer;
    std::vector<std::string> events;
    timer.AddAction([&] { events.push_back("before"); }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    timer.AddAction(
        [&] {
            events.push_back("clear");
            timer.Clear();
            EXPECT_TRUE(timer.IsEmpty());
        },
        0.0f, ACTION_LABEL);
    // Later in the snapshot: the due one still runs in this tick, the waiting one does not.
    timer.AddAction([&] { events.push_back("due"); }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    timer.AddAction([&] { events.push_back("waiting"); }, 1.0f, ACTION_LABEL);

    timer.Update(kTick);
    EXPECT_EQ(std::vector<std::string>({"before", "clear", "due"}), events);
    EXPECT_TRUE(timer.IsEmpty());
    for (int i = 0; i < 8; ++i) timer.Update(kTick);
    EXPECT_EQ(3u, events.size());
}

TEST(TimerTest, ClearFinishesWithoutRunningCallbacks) {
    Timer timer;
    timer.Clear();
    EXPECT_TRUE(timer.IsEmpty());

    int runs = 0;
    for (int i = 0; i < 3; ++i) timer.AddAction([&] { ++runs; }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    EXPECT_EQ(3u, timer.GetActionCount());
    timer.Clear();
    EXPECT_TRUE(timer.IsEmpty());
    timer.Update(kTick);
    EXPECT_EQ(0, runs);

    // The timer goes on working after a clear.
    timer.AddAction([&] { ++runs; }, 0.0f, ACTION_LABEL);
    timer.Update(kTick);
    EXPECT_EQ(1, runs);
}

TEST(TimerTest, FinishRunsTheOnFinishCallbackOnce) {
    Timer timer;
    int runs = 0;
    IAction* first = timer.AddAction([&] { ++runs; }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    RefCountedPtr<IAction> held(first);
    timer.AddAction([&] { ++runs; }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    first->Finish();
    EXPECT_EQ(1u, timer.GetActionCount());
    first->Finish();  // nothing left to call: the second action stays
    EXPECT_EQ(1u, timer.GetActionCount());
    // A finished action that is ticked by hand no longer touches its timer.
    first->Update(kTick);
    EXPECT_EQ(1u, timer.GetActionCount());
}

TEST(TimerTest, LabelsNameTheCreator) {
    Timer timer;
    const int line = __LINE__ + 1;
    IAction* action = timer.AddAction([] {}, 0.0f, ACTION_LABEL);
    EXPECT_EQ(std::string(__FILE__) + "(" + std::to_string(line) + ") " + __PRETTY_FUNCTION__ + ": ",
              action->GetLabel());

    // Timer::Add labels its actions with its own place instead.
    IAction* timed = timer.Add([](float) {}, 1.0f, 0.0f, "given label");
    EXPECT_NE(std::string::npos, timed->GetLabel().find("Timer.cpp("));
    EXPECT_NE(std::string::npos, timed->GetLabel().find("Timer::Add("));
    EXPECT_EQ(std::string(": "), timed->GetLabel().substr(timed->GetLabel().size() - 2));
}

// Each callback holds a token; the token dies with the action that holds the callback.
class TimerLifetimeTest : public ::testing::Test {
protected:
    std::function<void()> Counting(std::weak_ptr<int>* watch, std::function<void()> body = [] {}) {
        auto token = std::make_shared<int>(0);
        *watch = token;
        return [token, body] {
            ++*token;
            body();
        };
    }
};

TEST_F(TimerLifetimeTest, FinishedActionsAreFreed) {
    std::weak_ptr<int> oneShot, endless, cleared;
    {
        Timer timer;
        timer.AddAction(Counting(&oneShot), 0.0f, ACTION_LABEL);
        timer.AddAction(Counting(&endless), 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
        timer.Update(kTick);
        EXPECT_FALSE(oneShot.expired());  // ran, leaves on the next tick
        timer.Update(kTick);
        EXPECT_TRUE(oneShot.expired());
        EXPECT_FALSE(endless.expired());

        timer.Clear();
        EXPECT_TRUE(endless.expired());

        timer.AddAction(Counting(&cleared), 5.0f, ACTION_LABEL);
        EXPECT_FALSE(cleared.expired());
    }
    // The destructor finishes and frees what is left.
    EXPECT_TRUE(cleared.expired());
}

TEST_F(TimerLifetimeTest, AnActionErasedDuringATickLivesUntilTheTickIsOver) {
    Timer timer;
    std::weak_ptr<int> clearer, later;
    bool laterAliveInTick = false;
    timer.AddAction(Counting(&clearer, [&] { timer.Clear(); }), 0.0f, ACTION_LABEL);
    // Runs after the clear, from the snapshot: its own callback (and captured state) must be intact.
    timer.AddAction(Counting(&later, [&] { laterAliveInTick = !later.expired() && *later.lock() == 1; }), 0.0f,
                    ACTION_LABEL);
    timer.Update(kTick);
    EXPECT_TRUE(laterAliveInTick);
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_TRUE(clearer.expired());
    EXPECT_TRUE(later.expired());
}

TEST_F(TimerLifetimeTest, AnotherHolderKeepsAFinishedActionAlive) {
    Timer timer;
    std::weak_ptr<int> watch;
    RefCountedPtr<IAction> held(timer.AddAction(Counting(&watch), 0.0f, ACTION_LABEL));
    timer.Update(kTick);
    timer.Update(kTick);
    EXPECT_TRUE(timer.IsEmpty());
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(1, held->GetRefCount());
    held.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TimerLifetimeTest, ATimerDestroyedByACallbackFinishesItsTickSafely) {
    auto timer = std::make_unique<Timer>();
    std::weak_ptr<int> first, second;
    int secondRuns = 0;
    timer->AddAction(Counting(&first, [&] { timer.reset(); }), 0.0f, ACTION_LABEL);
    timer->AddAction(Counting(&second, [&] { ++secondRuns; }), 0.0f, ACTION_LABEL);
    // The tick walks its own snapshot, so the timer may go away under it.
    Timer* raw = timer.get();
    raw->Update(kTick);
    EXPECT_EQ(nullptr, timer);
    EXPECT_EQ(1, secondRuns);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}
