// A link in the chain that input events walk: each handler answers whether it took the event, and
// an event that nobody takes goes on to the next responder.
#pragma once

class CInputEvent;

class CResponder {
public:
    CResponder() = default;
    virtual ~CResponder() = default;

    virtual bool HandleEvent(const CInputEvent& event);
    virtual bool OnLeftButtonDown(const CInputEvent& event);
    virtual bool OnLeftButtonUp(const CInputEvent& event);
    virtual bool OnRightButtonDown(const CInputEvent& event);
    virtual bool OnRightButtonUp(const CInputEvent& event);
    virtual bool OnMouseMove(const CInputEvent& event);
    virtual bool OnMouseEnter(const CInputEvent& event);
    virtual bool OnMouseLeave(const CInputEvent& event);
    virtual bool OnMouseWheel(const CInputEvent& event);
    virtual bool OnKeyDown(const CInputEvent& event);
    virtual bool OnKeyUp(const CInputEvent& event);
    virtual bool QueryFirst();
    virtual bool QuerySecond();

    // Not owned.
    CResponder* GetNextResponder() const { return m_next; }
    void SetNextResponder(CResponder* next) { m_next = next; }

private:
    CResponder* m_next = nullptr;
};

typedef bool (CResponder::*ResponderOperation)(const CInputEvent& event);

// Calls the operation along the chain from start (or from the application's own responder when
// start is null) until one answers true; false when the chain ends unanswered.
bool DispatchToResponders(CResponder* application, CResponder* start, ResponderOperation operation,
                          const CInputEvent& event);
