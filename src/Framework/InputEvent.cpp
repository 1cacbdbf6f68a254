/*
 * Reduces an engine event to position, wheel and one code that joins event type and mouse button,
 * worked out once at construction.
 */
#include "Framework/InputEvent.h"

namespace {

int CodeOf(const hgeInputEvent& e) {
    switch (e.type) {
    case INPUT_KEYDOWN: return CInputEvent::kKeyDown;
    case INPUT_KEYUP: return CInputEvent::kKeyUp;
    case INPUT_MBUTTONDOWN:
        if (e.key == HGEK_LBUTTON) return CInputEvent::kLeftButtonDown;
        if (e.key == HGEK_RBUTTON) return CInputEvent::kRightButtonDown;
        return CInputEvent::kOther;
    case INPUT_MBUTTONUP:
        if (e.key == HGEK_LBUTTON) return CInputEvent::kLeftButtonUp;
        if (e.key == HGEK_RBUTTON) return CInputEvent::kRightButtonUp;
        return CInputEvent::kOther;
    case INPUT_MOUSEMOVE: return CInputEvent::kMouseMove;
    case INPUT_MOUSEWHEEL: return CInputEvent::kMouseWheel;
    default: return CInputEvent::kOther;
    }
}

}  // namespace

// Position and wheel are copied for every kind of event, key events included, so check code before
// giving them a meaning.
CInputEvent::CInputEvent(const hgeInputEvent& event)
    : x(event.x), y(event.y), code(CodeOf(event)), wheel(event.wheel) {}
