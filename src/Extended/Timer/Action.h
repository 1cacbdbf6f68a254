// A timed action whose callback takes no arguments: the delayed calls of the game are made of it.
#pragma once

#include <functional>
#include <string>

#include "Extended/Timer/IAction.h"

class Action : public IAction {
public:
    Action(std::function<void()> callback, float delay, const std::string& label, bool repeat, float period,
           float runTime);
    ~Action() override;

    bool Step(float dt) override;

private:
    std::function<void()> m_callback;
};
