/*
 * Puts a start delay and a visibility window around the key-frame effector. Update uses up the
 * delay, lets the base class move the time, and applies the window last, since the window reads
 * the new time. One flag shared by all these effectors selects what the window switches.
 */
#include "Entities/AnimationEffectorEx.h"

namespace {

bool g_compositionUpdate = false;

}  // namespace

CAnimationEffectorEx::CAnimationEffectorEx() = default;

CAnimationEffectorEx::~CAnimationEffectorEx() = default;

void CAnimationEffectorEx::SetCompositionUpdate(bool raised) { g_compositionUpdate = raised; }

bool CAnimationEffectorEx::IsCompositionUpdate() { return g_compositionUpdate; }

void CAnimationEffectorEx::Update(float dt) {
    if (m_flags & kDelayPending) {
        m_delay -= dt;
        if (m_delay > 0) return;
        m_flags &= ~kDelayPending;
    }
    CAnimationEffector::Update(dt);
    ApplyLifeTime();
}

void CAnimationEffectorEx::PlayAt(float delay) {
    m_flags |= kDelayPending;
    m_delay = delay;
    Play();
}

void CAnimationEffectorEx::SetLifeTime(float from, float to) {
    m_flags |= kLifeTime;
    m_windowFrom = from;
    m_windowTo = to;
    // A window of 1 to 4 on a timeline of 2 stretches it to 4. A run that plays once then stops at
    // exactly 4, which still counts as inside, so the target stays shown.
    if (to > GetAnimationTime()) SetAnimationTime(to);
}

void CAnimationEffectorEx::SetToStart() {
    CAnimationEffector::SetToStart();
    ApplyLifeTime();
}

void CAnimationEffectorEx::SetToFinish() {
    CAnimationEffector::SetToFinish();
    ApplyLifeTime();
}

void CAnimationEffectorEx::ApplyLifeTime() {
    TessikFramework::CEntity* target = GetTarget();
    if (!(m_flags & kLifeTime) || !target) return;
    const float now = GetCurrentTime();
    const bool inside = m_windowFrom <= now && now <= m_windowTo;
    if (g_compositionUpdate) {
        // The target is the element that owns this effector; any other target is left alone.
        if (ICompositionVisibility* element = dynamic_cast<ICompositionVisibility*>(target)) element->SetVisible(inside);
        return;
    }
    if (inside != target->IsVisible()) target->SetVisible(inside);
}
