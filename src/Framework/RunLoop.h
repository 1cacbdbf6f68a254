// The frame loop: runs the engine's main loop with its own frame function, which asks the
// delegate to advance one frame and then hands it every pending input event. Loops nest: the
// last loop of the running-loop stack is the one whose frames run.
#pragma once

#include <cstdint>
#include <deque>

#include "Framework/RefCounter.h"

class CInputEvent;
class CRunLoop;

class CRunLoopDelegate {
public:
    virtual ~CRunLoopDelegate() = default;

    virtual void OnInputEvent(CRunLoop* loop, const CInputEvent& event);
    virtual void OnRunLoopStart(CRunLoop* loop);
    virtual void OnRunLoopStop(CRunLoop* loop);
    virtual void OnRunLoopFrame(CRunLoop* loop, float dt);
};

class CRunLoop : public CRefCounter {
public:
    enum : uint32_t {
        kRunning = 1u << 0,
        kStopRequested = 1u << 1,
    };

    CRunLoop() = default;
    // The delegate is not owned.
    explicit CRunLoop(CRunLoopDelegate* delegate) : m_delegate(delegate) {}

    // Returns when the loop has stopped (or the engine's main loop ended otherwise).
    void Run();
    // The loop stops at its next frame, before any update.
    void Stop() { m_flags |= kStopRequested; }
    bool IsRunning() const { return (m_flags & kRunning) != 0; }
    // One frame; true ends the engine's main loop.
    bool Frame();

    uint32_t GetFlags() const { return m_flags; }
    CRunLoopDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(CRunLoopDelegate* delegate) { m_delegate = delegate; }

private:
    uint32_t m_flags = 0;
    CRunLoopDelegate* m_delegate = nullptr;
};

// The engine's frame function while a loop runs: the frame of the last running loop.
bool RunLoopFrameFunc();
// The running loops, innermost last.
std::deque<CRunLoop*>& GetRunningLoops();
