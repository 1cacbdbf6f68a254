/*
 * Runs a stored callback on each step the base class grants; a run time of 0 still grants one.
 */
#include "Extended/Timer/Action.h"

#include <utility>

Action::Action(std::function<void()> callback, float delay, const std::string& label, bool repeat, float period,
               float runTime)
    : IAction(delay, label, repeat, period, runTime), m_callback(std::move(callback)) {}

Action::~Action() = default;

bool Action::Step(float dt) {
    if (!IAction::Step(dt)) return false;
    // Calling an empty std::function would throw.
    if (m_callback) m_callback();
    return true;
}
