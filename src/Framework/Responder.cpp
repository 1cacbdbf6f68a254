/*
 * Supplies the default answers of a responder and walks an event along the chain. An unhandled
 * event answers false, which lets DispatchToResponders go on to the next link; a class overrides
 * just the events it wants.
 */
#include "Framework/Responder.h"

bool CResponder::HandleEvent(const CInputEvent&) { return false; }
bool CResponder::OnLeftButtonDown(const CInputEvent&) { return false; }
bool CResponder::OnLeftButtonUp(const CInputEvent&) { return false; }
bool CResponder::OnRightButtonDown(const CInputEvent&) { return false; }
bool CResponder::OnRightButtonUp(const CInputEvent&) { return false; }
bool CResponder::OnMouseMove(const CInputEvent&) { return false; }
bool CResponder::OnMouseEnter(const CInputEvent&) { return false; }
bool CResponder::OnMouseLeave(const CInputEvent&) { return false; }
bool CResponder::OnMouseWheel(const CInputEvent&) { return false; }
bool CResponder::OnKeyDown(const CInputEvent&) { return false; }
bool CResponder::OnKeyUp(const CInputEvent&) { return false; }
bool CResponder::QueryFirst() { return true; }
bool CResponder::QuerySecond() { return true; }

bool DispatchToResponders(CResponder* application, CResponder* start, ResponderOperation operation,
                          const CInputEvent& event) {
    // The next link is read after the operation returns, so a responder that answers false must
    // still exist then. The chain must end in null: a cycle in which nobody takes the event would
    // never finish.
    for (CResponder* responder = start ? start : application; responder; responder = responder->GetNextResponder())
        if ((responder->*operation)(event)) return true;
    return false;
}
