/*
 * Advances the frame counters, keeps the stack of clip states and owns the current render context
 * through a function-local static.
 */
#include "Framework/RenderContext.h"

#include <memory>

namespace {
std::unique_ptr<CRenderContext>& RenderContextHolder() {
    static std::unique_ptr<CRenderContext> holder;
    return holder;
}
}  // namespace

int CRenderContext::AdvanceFrame() {
    ++m_frameSerial;
    ++m_frameCounter;
    if (m_frameCounter > 1000) m_frameCounter = 1;
    return m_frameCounter;
}

void CRenderContext::PushState() { m_states.push_back(CRenderState()); }

void CRenderContext::PopState() {
    if (!m_states.empty()) m_states.pop_back();
}

void CRenderContext::SetClip(const Rect& clip) {
    if (!m_states.empty()) m_states.back().clip = clip;
}

// Points into the vector, so do not keep it across PushState or PopState.
CRenderContext::CRenderState* CRenderContext::GetCurrent() { return m_states.empty() ? nullptr : &m_states.back(); }

CRenderContext* GetRenderContext() { return RenderContextHolder().get(); }

// Pointers got earlier from GetRenderContext dangle once another context replaces theirs.
void SetRenderContext(CRenderContext* context) { RenderContextHolder().reset(context); }
