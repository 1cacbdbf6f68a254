/*
 * Runs one loop inside a frame of another and checks the exact order of what their delegates are
 * told. Both delegates write to one journal, so the calls of the two loops can be compared as a
 * single sequence. The frame hooks drive the test: they start the inner loop, send a key and stop
 * the loops.
 */
#include "Framework/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Framework/InputEvent.h"
#include "Support/NullEngine.h"

namespace {

class JournalDelegate : public CRunLoopDelegate {
public:
    JournalDelegate(const std::string& name, std::vector<std::string>* journal) : m_name(name), m_journal(journal) {}

    void OnRunLoopStart(CRunLoop*) override { Write("start"); }
    void OnRunLoopStop(CRunLoop*) override { Write("stop"); }
    void OnRunLoopFrame(CRunLoop* loop, float) override {
        ++frames;
        // The depth is the number of loops running at this moment: 1 in the outer loop, 2 while
        // the inner one runs inside it.
        Write("frame " + std::to_string(frames) + " depth " + std::to_string(GetRunningLoops().size()));
        if (onFrame) onFrame(loop, frames);
    }
    void OnInputEvent(CRunLoop*, const CInputEvent& event) override { Write("event " + std::to_string(event.code)); }

    // Called after the frame has been written down, so whatever the hook sets off appears below
    // that frame in the journal.
    std::function<void(CRunLoop*, int)> onFrame;
    int frames = 0;

private:
    void Write(const std::string& what) { m_journal->push_back(m_name + " " + what); }
    std::string m_name;
    std::vector<std::string>* m_journal;
};

TEST(RunLoopTest, NestedLoopRunsItsOwnFramesThenHandsBackToTheOuterLoop) {
    TestSupport::NullEngine engine;
    std::vector<std::string> journal;
    JournalDelegate outerDelegate("outer", &journal), innerDelegate("inner", &journal);
    CPointer<CRunLoop> outer(new CRunLoop(&outerDelegate));
    CPointer<CRunLoop> inner(new CRunLoop(&innerDelegate));

    outerDelegate.onFrame = [&](CRunLoop* loop, int n) {
        // Run returns when the inner loop has stopped, so the outer loop's second frame lasts for
        // the whole inner run and its third comes after "inner stop".
        if (n == 2) inner->Run();
        if (n == 3) {
            Video::BackendEvent key;
            key.type = Video::BackendEvent::KeyDown;
            key.key = HGEK_A;
            engine.backend().InjectEvent(key);  // polled by the engine before the next frame
        }
        // Stop does not cut the current round short: the key sent in frame 3 is still delivered
        // after frame 4 and before "outer stop".
        if (n == 4) loop->Stop();
    };
    innerDelegate.onFrame = [&](CRunLoop* loop, int n) {
        if (n == 2) loop->Stop();
    };
    outer->Run();

    EXPECT_EQ(journal, (std::vector<std::string>{
                           "outer start", "outer frame 1 depth 1", "outer frame 2 depth 1", "inner start",
                           "inner frame 1 depth 2", "inner frame 2 depth 2", "inner stop",
                           "outer frame 3 depth 1", "outer frame 4 depth 1", "outer event 7", "outer stop"}))
        << ::testing::PrintToString(journal);
    EXPECT_TRUE(GetRunningLoops().empty());
    EXPECT_FALSE(outer->IsRunning());
    EXPECT_FALSE(inner->IsRunning());
    // The loops only borrowed a count while running.
    EXPECT_EQ(outer->GetRefCount(), 1);
}

}  // namespace
