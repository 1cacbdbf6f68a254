// An ordered list of timed actions that its owner ticks once per frame with the frame time.
// Callbacks may add actions to any timer, clear any timer (this one included) or finish actions
// while a tick is under way.
#pragma once

#include <functional>
#include <list>
#include <string>

#include "Extended/Timer/IAction.h"
#include "Framework/RefCountedPtr.h"
#include "Framework/ScriptTracked.h"

struct lua_State;

class Timer : public ScriptTracking::CScriptTracked {
public:
    Timer();
    // Finishes every action without running its callback.
    ~Timer();
    // Each action's on-finish callback points into this timer's list, so timers stay put.
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // A one-shot call after the delay as a rule; a run time of exactly -1 means one run.
    IAction* AddAction(std::function<void()> callback, float delay, const std::string& label, bool repeat = false,
                       float period = 0.0f, float runTime = -1.0f);
    // The callback receives the frame time for the duration; a run time of exactly -1 means the
    // duration. Labelled with this function's own position rather than the given label.
    IAction* Add(std::function<void(float)> callback, float duration, float delay, const std::string& label,
                 bool repeat = false, float period = 0.0f, float runTime = -1.0f);

    void Update(float dt);
    // Finishes every action in list order; their callbacks are not called.
    void Clear();

    size_t GetActionCount() const { return m_actions.size(); }
    bool IsEmpty() const { return m_actions.empty(); }

private:
    typedef std::list<RefCountedPtr<IAction>> ActionList;

    IAction* Append(IAction* action);

    ActionList m_actions;
};

// The script class "Timer".
void RegisterTimer(lua_State* L);
