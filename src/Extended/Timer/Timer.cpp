#include "Extended/Timer/Timer.h"

#include <utility>
#include <vector>

#include "Extended/Timer/Action.h"
#include "Extended/Timer/TimeDependentAction.h"

Timer::Timer() = default;

Timer::~Timer() { Clear(); }

IAction* Timer::Append(IAction* action) {
    ActionList::iterator entry = m_actions.insert(m_actions.end(), RefCountedPtr<IAction>(action));
    // The entry is known by its place in the list; erasing it drops the list's reference, and
    // the action lives on while a tick's snapshot still holds it.
    action->SetOnFinish([this, entry] { m_actions.erase(entry); });
    return action;
}

IAction* Timer::AddAction(std::function<void()> callback, float delay, const std::string& label, bool repeat,
                          float period, float runTime) {
    if (runTime == -1.0f) runTime = 0.0f;
    return Append(new Action(std::move(callback), delay, label, repeat, period, runTime));
}

IAction* Timer::Add(std::function<void(float)> callback, float duration, float delay, const std::string& /*label*/,
                    bool repeat, float period, float runTime) {
    if (runTime == -1.0f) runTime = duration;
    return Append(new TimeDependentAction(std::move(callback), duration, delay, ACTION_LABEL, repeat, period, runTime));
}

void Timer::Update(float dt) {
    // Counted copies: an action that a callback erases (or whose timer is cleared or even
    // destroyed) stays alive until the walk is over. Nothing here touches the timer itself.
    std::vector<RefCountedPtr<IAction>> snapshot(m_actions.begin(), m_actions.end());
    for (const RefCountedPtr<IAction>& action : snapshot) action->Update(dt);
}

void Timer::Clear() {
    while (!m_actions.empty()) {
        // Held here so that the erase inside Finish does not delete the action under its feet.
        RefCountedPtr<IAction> first = m_actions.front();
        first->Finish();
        // An action whose on-finish callback was taken away still has to leave.
        if (!m_actions.empty() && m_actions.front() == first) m_actions.pop_front();
    }
}
