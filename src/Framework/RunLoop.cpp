/*
 * Runs nested frame loops on the engine's single main loop. Run pushes the loop on a shared stack
 * and starts the engine, whose frame function forwards to the last loop on that stack. Frame then
 * updates the delegate and passes on input until a requested stop pops the loop.
 */
#include "Framework/RunLoop.h"

#include <algorithm>

#include "Framework/Engine/hge.h"
#include "Framework/InputEvent.h"

void CRunLoopDelegate::OnInputEvent(CRunLoop*, const CInputEvent&) {}
void CRunLoopDelegate::OnRunLoopStart(CRunLoop*) {}
void CRunLoopDelegate::OnRunLoopStop(CRunLoop*) {}
void CRunLoopDelegate::OnRunLoopFrame(CRunLoop*, float) {}

std::deque<CRunLoop*>& GetRunningLoops() {
    static std::deque<CRunLoop*> loops;
    return loops;
}

void CRunLoop::Run() {
    if (m_delegate) m_delegate->OnRunLoopStart(this);
    // Holds a count while running, so a CPointer let go by a callback does not delete the loop
    // under its own feet.
    AddRef();
    GetRunningLoops().push_back(this);
    // Or-ing keeps a stop already requested in OnRunLoopStart, so the first frame ends the loop.
    m_flags |= kRunning;

    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_FRAMEFUNC, &RunLoopFrameFunc);
    hge->System_Start();
    // Closing the window ends the engine's loop without this loop's stop frame: take it off
    // the stack so that no loop that has ended (and may be freed) is left there.
    if (m_flags & kRunning) {
        std::deque<CRunLoop*>& loops = GetRunningLoops();
        auto at = std::find(loops.rbegin(), loops.rend(), this);
        // A reverse iterator's base() is one element further on, hence the next: with A, B, C and
        // B found, it yields B.
        if (at != loops.rend()) loops.erase(std::next(at).base());
        m_flags &= ~(kRunning | kStopRequested);
    }
    hge->Release();
    RemoveRef();
}

bool CRunLoop::Frame() {
    if (m_flags & kStopRequested) {
        std::deque<CRunLoop*>& loops = GetRunningLoops();
        if (!loops.empty()) loops.pop_back();
        m_flags &= ~(kRunning | kStopRequested);
        // Called after the pop and the flag change, so the delegate sees a loop that is no longer
        // running.
        if (m_delegate) m_delegate->OnRunLoopStop(this);
        return true;
    }

    HGE* hge = hgeCreate(HGE_VERSION);
    const float dt = hge->Timer_GetDelta();
    if (m_delegate) m_delegate->OnRunLoopFrame(this, dt);
    hgeInputEvent e;
    while (hge->Input_GetEvent(&e)) {
        // Without a delegate the queue is still drained, so old events do not pile up.
        if (!m_delegate) continue;
        CInputEvent event(e);
        m_delegate->OnInputEvent(this, event);
    }
    hge->Release();
    return false;
}

bool RunLoopFrameFunc() {
    std::deque<CRunLoop*>& loops = GetRunningLoops();
    if (loops.empty()) return true;
    return loops.back()->Frame();
}
