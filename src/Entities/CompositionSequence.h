// The timeline of a composition: a composition element without a picture of its own that owns
// further elements, links them to matrix parents by name when it next plays, updates them on a
// clock of its own (duration, speed, start delay) and draws them through its clip rectangle at
// its opacity. At the end it repeats, stops or destroys itself, and may call a global script
// function (its end action).
//
// A sequence is made stopped and outside the entity manager; the first attach to an entity hands
// it to the manager, which from then on updates, draws and deletes it. Its elements are its own
// alone: adding one takes it out of the manager's lists, so nothing is updated, drawn or deleted
// twice.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Entities/CompositionElement.h"
#include "Entities/RenderClipper.h"
#include "Framework/RefCounter.h"

struct lua_State;

// Calls the global script function of that name with the argument. A missing function or a
// script error is reported by the script host, once per call.
template <class T>
class CScriptInvocationArg : public CInvocationArg<T> {
public:
    explicit CScriptInvocationArg(const std::string& functionName) : m_functionName(functionName) {}
    ~CScriptInvocationArg() override = default;

    void Invoke(T argument) override;
    const std::string& GetFunctionName() const { return m_functionName; }

private:
    std::string m_functionName;
};

class CCompositionSequence;
extern template class CScriptInvocationArg<CCompositionSequence*>;

enum CompositionFlags : uint32_t {
    CF_SPEED = 1,
    CF_DURATION = 2,
    CF_CYCLIC = 4,
    CF_DELAY = 8,
    CF_DESTROY_ON_END = 16,
    CF_PAUSED = 32,
    CF_REGISTERED = 64,
    CF_PARENT_OPACITY = 128,
};

class CCompositionSequence : public CCompositionElement, public CRenderClipper {
public:
    typedef CScriptInvocationArg<CCompositionSequence*> EndAction;

    // Stopped, destroying itself at the end, passing its opacity on; duration 1 s, speed 1.
    CCompositionSequence();
    // Deletes every element (nested sequences with theirs), then the end action goes.
    ~CCompositionSequence() override;

    void Update(float dt) override;
    void Render() override;
    // The first attach to an entity hands the sequence to the entity manager.
    void OnAttached() override;

    void SetTransformDirty(bool dirty) override;
    // Without a parent element the entity visible flag (so the render list shows or hides the
    // whole sequence), with one the element visible flag.
    void SetVisible(bool visible) override;
    // The own effector and every element to their first (or last) keys; the time to 0 (or the
    // duration).
    void Rewind(bool toEnd) override;

    // Takes the element over: out of the entity manager's lists (pending, adopted, render list).
    // Null, the sequence itself, an element of any sequence already and a sequence that holds
    // this one are refused (logged as a warning); answers whether the element was taken.
    bool AddElement(CCompositionElement* element);
    // Hands the element back to the entity manager, which then updates, draws and at last
    // deletes it like any entity; matrix links between it and this sequence's elements go.
    // An element that is not here changes nothing.
    void RemoveElement(CCompositionElement* element);
    const std::vector<CCompositionElement*>& GetElements() const { return m_elements; }

    // Empty or equal names are ignored; a later parent for the same child replaces the earlier.
    void RegisterParentInfo(const std::string& child, const std::string& parent);
    // The latest added element of that name, or null.
    CCompositionElement* GetElementByName(const std::string& name) const;
    // Links the registered pairs whose names are found; every pair goes either way.
    void ResolveParentLinks();

    void Play();
    // Play, the timeline held back for delay seconds (the rewound state shows meanwhile).
    void PlayAt(float delay);
    void Pause();
    // Goes on where Pause held it; when not paused it is Play.
    void Resume();

    void SetDuration(float seconds);
    float GetDuration() const { return m_duration; }
    void SetSpeed(float factor);
    float GetSpeed() const { return m_speed; }
    float GetCurrentTime() const { return m_currentTime; }
    float GetDelay() const { return m_delay; }
    bool IsCyclic() const { return (m_flags & CF_CYCLIC) != 0; }
    void SetCyclic(bool cyclic) { SetFlag(CF_CYCLIC, cyclic); }
    bool DestroysOnEnd() const { return (m_flags & CF_DESTROY_ON_END) != 0; }
    void SetDestroysOnEnd(bool destroys) { SetFlag(CF_DESTROY_ON_END, destroys); }
    bool IsSequencePaused() const { return (m_flags & CF_PAUSED) != 0; }
    void SetConsiderParentOpacity(bool consider) { SetFlag(CF_PARENT_OPACITY, consider); }
    uint32_t GetFlags() const { return m_flags; }

    // The global script function called with the sequence when a non-cyclic run ends.
    void SetEndAction(const std::string& functionName);
    EndAction* GetEndAction() const { return m_endAction.get(); }

    // The sequence that holds the element, or null.
    static CCompositionSequence* GetOwner(const CCompositionElement* element);

private:
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    void RewindElements(bool toEnd);
    void ExtendElementTimes();
    void UpdateElements(float dt);
    void RenderElements(float opacity);

    uint32_t m_flags = CF_DESTROY_ON_END | CF_PARENT_OPACITY;
    std::vector<CCompositionElement*> m_elements;
    std::map<std::string, std::string> m_parentLinks;
    float m_duration = 1.0f;
    float m_currentTime = 0;
    float m_speed = 1.0f;
    float m_delay = 0;
    CPointer<EndAction> m_endAction;
};

// A new sequence for scripts: stopped, outside the entity manager until attached.
CCompositionSequence* CreateCompositionSequence();

// "CompositionSequence" (script bases "CompositionElement" and "CRenderClipper") and
// "CreateCompositionSequence".
void RegisterCompositionSequence(lua_State* L);
