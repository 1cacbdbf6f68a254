// The parameter text of OpenDevice: "key=value" pairs separated by commas, blanks around keys
// and values allowed. Keys no device knows, items without "=" and values that are not a truth
// value are ignored, so a text meant for another audio library opens the default device.
#pragma once

namespace audiere {

struct DeviceParameters {
    // false: the output is heard only while the program's window has the focus, as the game
    // asks with "global=false". True (the default) plays whatever window is in front.
    bool global = true;
};

// Null or "" gives the defaults. Where a key is given twice, the last one counts.
DeviceParameters ParseDeviceParameters(const char* text);

}  // namespace audiere
