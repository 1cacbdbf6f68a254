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

    explicit FrameThrottle(int framesAhead = 1) : m_framesAhead(framesAhead < 0 ? 0 : framesAhead) {}
    ~FrameThrottle() { Reset(); }
    FrameThrottle(const FrameThrottle&) = delete;
    FrameThrottle& operator=(const FrameThrottle&) = delete;

    // The current context's sync objects (GL 3.2 or ARB_sync); false leaves the throttle off.
    bool LoadFromContext();
    // Fences of one's own (tests); entries left null turn the throttle off.
    void SetFences(const Fences& fences);
    bool IsOn() const { return m_fences.create && m_fences.wait && m_fences.destroy; }

    // After a present: marks the end of that frame, then waits for frames too far behind.
    void FramePresented();
    // Drops every fence, before the context goes; the throttle stays off until loaded again.
    void Reset();

    int Pending() const { return int(m_pending.size()); }

private:
    Fences m_fences;
    int m_framesAhead;
    std::deque<void*> m_pending;
};

}  // namespace Video
