// Whether the program's window has the input focus, as the window system last said. The video
// backend writes it from its focus events; an audio device that is not global reads it on the
// audio thread to go silent while another window is in front. Nothing else goes between the two.
#pragma once

namespace Platform {

// True until a backend reports a lost focus, so a program without a window is heard. The
// backends set it back to true when they open or close their window, so a focus lost by an
// earlier window never silences a later one.
bool IsWindowFocused();
void SetWindowFocused(bool focused);

}  // namespace Platform
