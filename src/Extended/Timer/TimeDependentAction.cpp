/*
 * Runs a callback with the frame time on each running tick until its own duration is used up, on
 * top of the base action's timing.
 */
#include "Extended/Timer/TimeDependentAction.h"

#include <utility>

TimeDependentAction::TimeDependentAction(std::function<void(float)> callback, float duration, float delay,
                                         const std::string& label, bool repeat, float period, float runTime)
    : IAction(delay, label, repeat, period, runTime),
      m_callback(std::move(callback)),
      m_durationLeft(duration),
      m_duration(duration) {}

TimeDependentAction::~TimeDependentAction() = default;

bool TimeDependentAction::Step(float dt) {
    if (!IAction::Step(dt)) return false;
    // Testing before subtracting lets the tick that uses up the duration still call back: 1.0 with
    // ticks of 0.4 gives three calls.
    if (m_durationLeft < 0) return false;
    m_durationLeft -= dt;
    if (m_callback) m_callback(dt);
    return true;
}

void TimeDependentAction::Reset() {
    IAction::Reset();
    m_durationLeft = m_duration;
}
