// SDL keys in the engine's terms: Windows virtual-key codes (the HGEK_* values).
#pragma once

#include <SDL.h>

namespace Video {

// Letters, digits and punctuation follow the keyboard layout (the key's symbol) as Windows does;
// keys whose symbol is not plain ASCII fall back to the key's position on a US keyboard. With Num
// Lock off the keypad answers the navigation keys it is labelled with. 0 for keys the engine has no code for.
int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode, bool numLock);

}  // namespace Video
