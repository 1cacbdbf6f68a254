#include "Extended/Timer/IAction.h"

#include <utility>

std::string MakeActionLabel(const char* file, int line, const char* function) {
    return std::string(file ? file : "") + "(" + std::to_string(line) + ") " + (function ? function : "") + ": ";
}

IAction::IAction(float delay, const std::string& label, bool repeat, float period, float runTime)
    : m_delay(delay), m_repeat(repeat), m_periodLeft(period), m_period(period), m_runTime(runTime), m_label(label) {}

IAction::~IAction() = default;

void IAction::Update(float dt) {
    if (m_delay > 0) {
        m_delay -= dt;
        return;
    }
    if (Step(dt)) return;
    if (!m_repeat) {
        // Takes the action off its timer; nothing below may touch it.
        Finish();
        return;
    }
    if (m_periodLeft > 0) {
        m_periodLeft -= dt;
        return;
    }
    // A countdown that lands exactly on 0 re-arms too; otherwise a period that is a multiple
    // of the frame time would never run again.
    m_periodLeft = 0;
    if (m_runTime < 0) m_runTime = 0;
    Reset();
}

bool IAction::Step(float dt) {
    if (m_runTime == kRunForever) return true;
    if (m_runTime >= 0) {
        m_runTime -= dt;
        return true;
    }
    return false;
}

void IAction::Reset() { m_periodLeft = m_period; }

void IAction::Finish() {
    if (!m_onFinish) return;
    std::function<void()> onFinish;
    onFinish.swap(m_onFinish);
    onFinish();
}

void IAction::SetPeriod(float period) {
    m_period = period;
    Reset();
}
