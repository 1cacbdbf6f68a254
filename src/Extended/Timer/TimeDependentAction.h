// A timed action whose callback receives the frame time and runs while its duration lasts.
#pragma once

#include <functional>
#include <string>

#include "Extended/Timer/IAction.h"

class TimeDependentAction : public IAction {
public:
    TimeDependentAction(std::function<void(float)> callback, float duration, float delay, const std::string& label,
                        bool repeat, float period, float runTime);
    ~TimeDependentAction() override;

    bool Step(float dt) override;
    void Reset() override;

private:
    std::function<void(float)> m_callback;
    float m_durationLeft;
    float m_duration;
};
