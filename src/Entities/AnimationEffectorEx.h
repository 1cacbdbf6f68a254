// A key-frame effector with a delayed start and a life-time window: while the window is on, the
// target is shown only while the effector's time lies inside it. Every composition element owns
// one; scripts make free-standing ones as "AnimationEffector" (not registered with the entity
// manager: only an owner that calls Update advances them).
#pragma once

#include "Entities/AnimationEffector.h"

struct lua_State;

// What the window switches while the composition-update flag is raised: the target's own
// element visibility, not the entity visible flag. Composition elements implement it.
class ICompositionVisibility {
public:
    virtual void SetVisible(bool visible) = 0;

protected:
    ~ICompositionVisibility() = default;
};

class CAnimationEffectorEx : public TessikFramework::CAnimationEffector {
public:
    CAnimationEffectorEx();
    ~CAnimationEffectorEx() override;

    // While a start delay is pending only the delay counts down; the frame that ends it runs the
    // timeline with its whole dt. The window is applied after every step.
    void Update(float dt) override;

    // Play at once (the start values show during the wait), the timeline starting after delay.
    void PlayAt(float delay);
    // Turns the window on for good; the timeline grows to reach its end. Applied from the next
    // Update, SetToStart or SetToFinish.
    void SetLifeTime(float from, float to);
    // The base forms, then the window. Play uses the base forms.
    void SetToStart();
    void SetToFinish();
    // Shows the target inside the window (both ends included), hides it outside.
    void ApplyLifeTime();

    bool IsDelayPending() const { return (m_flags & kDelayPending) != 0; }
    bool HasLifeTime() const { return (m_flags & kLifeTime) != 0; }
    float GetDelay() const { return m_delay; }

    // Raised only while a composition element updates or rewinds its own effector; the element
    // remembers the old value and restores it.
    static void SetCompositionUpdate(bool raised);
    static bool IsCompositionUpdate();

private:
    enum { kDelayPending = 1, kLifeTime = 2 };

    unsigned m_flags = 0;
    float m_delay = 0;
    float m_windowFrom = 0;
    float m_windowTo = 0;
};

// "TessikAnimationEffector" and "AnimationEffector".
void RegisterAnimationEffector(lua_State* L);
