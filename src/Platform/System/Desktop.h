// Desktop size and clipboard, through SDL where a display exists.
#pragma once

#include <string>

namespace Platform {

// True when a window system is reachable: SDL_VIDEODRIVER is not "offscreen" or "dummy", and
// DISPLAY or WAYLAND_DISPLAY is set.
bool HasDisplay();

// The desktop's size in pixels; false when no display is known (then 1024 by 768 is filled in).
bool GetDesktopSize(int& width, int& height);

// Clipboard text converted to Windows-1250; empty when there is none or no display.
std::string GetClipboardText();
bool SetClipboardText(const std::string& textCp1250);

}  // namespace Platform
