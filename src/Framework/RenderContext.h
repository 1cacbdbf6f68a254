// Counts the render frames of the element tree and keeps a stack of clip states.
#pragma once

#include <vector>

#include "Framework/Rect.h"

class CRenderContext {
public:
    struct CRenderState {
        Rect clip;  // the empty rectangle until set
    };

    CRenderContext() = default;

    // Counter + 1, back to 1 after 1000: never 0 once a frame has run, so no element's initial
    // frame stamp of 0 matches by accident.
    int AdvanceFrame();
    int GetFrame() const { return m_frameCounter; }
    // Every frame advanced so far, never wrapping: for stamps that must not match a frame 1000
    // frames later.
    long long GetFrameSerial() const { return m_frameSerial; }

    void PushState();
    void PopState();
    // Stored in the top state only; the engine's clipping is not touched.
    void SetClip(const Rect& clip);
    // The top state; null when none was pushed.
    CRenderState* GetCurrent();

private:
    int m_frameCounter = 0;
    long long m_frameSerial = 0;
    std::vector<CRenderState> m_states;
};

// The one render context: made by CApplication::Init and kept for the rest of the run.
CRenderContext* GetRenderContext();
// Takes ownership (the previous one is freed); it is freed at exit.
void SetRenderContext(CRenderContext* context);
