// Keeps the GL driver at most a set number of presented frames ahead of the one it is drawing.
// The engine draws as fast as it can (swap interval 0), and a software driver (Mesa's llvmpipe)
// queues every frame it has not rasterised yet, with its bins and state copies: where a present
// does not wait for the picture (an offscreen surface, a compositor that never blocks) the queue
// grew by hundreds of megabytes. A hardware driver throttles at the swap this way itself.
#pragma once

#include <deque>

namespace Video {

class FrameThrottle {
public:
    // What the throttle needs of GL sync objects; a fence is an opaque handle.
    struct Fences {
        void* (*create)() = nullptr;
        // Waits up to the given time for the fence; false when it has not signalled.
        bool (*wait)(void* fence, unsigned long long timeoutNs) = nullptr;
        void (*destroy)(void* fence) = nullptr;
    };

    // Marks the end of every framesPerFence-th frame: making a fence hands the driver all the work
    // queued so far, and a software driver draws each such hand-over with all its threads and a
    // join at its end, a cost paid per fence.
    explicit FrameThrottle(int framesAhead = 1, int framesPerFence = 1)
        : m_framesAhead(framesAhead < 0 ? 0 : framesAhead), m_framesPerFence(framesPerFence < 1 ? 1 : framesPerFence) {}
    ~FrameThrottle() { Reset(); }
    FrameThrottle(const FrameThrottle&) = delete;
    FrameThrottle& operator=(const FrameThrottle&) = delete;

    // The current context's sync objects (GL 3.2 or ARB_sync); false leaves the throttle off.
    bool LoadFromContext();
    // Fences of one's own (tests); entries left null turn the throttle off.
    void SetFences(const Fences& fences);
    bool IsOn() const { return m_fences.create && m_fences.wait && m_fences.destroy; }

    // After a present: marks the end of that frame when its turn comes, then waits for marked
    // frames further behind than framesAhead.
    void FramePresented();
    // Drops every fence, before the context goes; the throttle stays off until loaded again.
    void Reset();

    // Marked frames not yet known to be finished.
    int Pending() const { return int(m_pending.size()); }

private:
    Fences m_fences;
    int m_framesAhead;
    int m_framesPerFence;
    int m_unmarked = 0;  // frames presented since the last fence
    std::deque<void*> m_pending;
};

}  // namespace Video
