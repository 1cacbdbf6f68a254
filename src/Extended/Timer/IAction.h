// A timed action: waits its start delay, runs for its run time (as a rule one tick), then either
// finishes, which takes it off its timer, or, when it repeats, waits its period and runs again.
#pragma once

#include <functional>
#include <string>

#include "Framework/RefCounted.h"

// The label every creator of a timed action passes: its source file, line and full function
// signature, so that a leftover action can be traced to the code that made it.
#define ACTION_LABEL MakeActionLabel(__FILE__, __LINE__, __PRETTY_FUNCTION__)

// file "(" line ") " function ": "
std::string MakeActionLabel(const char* file, int line, const char* function);

class IAction : public RefCounted {
public:
    // A run time that runs until the timer is cleared.
    static constexpr float kRunForever = -8.0f;

    IAction(float delay, const std::string& label, bool repeat, float period, float runTime);
    ~IAction() override;
    IAction(const IAction&) = delete;
    IAction& operator=(const IAction&) = delete;

    // One tick of the action's life.
    virtual void Update(float dt);
    // One tick of running: true while the action runs.
    virtual bool Step(float dt);
    // Restarts the period countdown.
    virtual void Reset();

    // Calls the on-finish callback once; later calls do nothing.
    void Finish();
    void SetOnFinish(std::function<void()> onFinish) { m_onFinish = std::move(onFinish); }

    float GetDelay() const { return m_delay; }
    void SetDelay(float delay) { m_delay = delay; }
    bool IsRepeating() const { return m_repeat; }
    float GetRunTime() const { return m_runTime; }
    float GetPeriod() const { return m_period; }
    // Also restarts the countdown.
    void SetPeriod(float period);
    const std::string& GetLabel() const { return m_label; }

private:
    std::function<void()> m_onFinish;
    float m_delay;
    bool m_repeat;
    float m_periodLeft;
    float m_period;
    float m_runTime;
    std::string m_label;
};
