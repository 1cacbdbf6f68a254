// One engine input event as the application's responders see it.
#pragma once

#include "Framework/Engine/hge.h"
#include "Framework/RefCounter.h"

class CInputEvent : public CRefCounter {
public:
    enum Code {
        kOther = 0,
        kLeftButtonDown = 1,
        kLeftButtonUp = 2,
        kRightButtonDown = 3,
        kRightButtonUp = 4,
        kMouseMove = 5,
        kMouseWheel = 6,
        kKeyDown = 7,
        kKeyUp = 8,
    };

    CInputEvent() = default;
    // The key code and the character are not kept; other buttons than left and right give 0.
    explicit CInputEvent(const hgeInputEvent& event);

    float x = 0;
    float y = 0;
    int code = kOther;
    int wheel = 0;
};
