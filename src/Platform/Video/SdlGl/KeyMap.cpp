/*
 * Translates an SDL key press into a Windows virtual-key code through three lookups: by symbol, by
 * keypad navigation label and by physical position. VirtualKeyFromSdl picks between them; keypad
 * keys never go through the symbol lookup, and other keys try it before position. Each lookup
 * answers 0 for a key it does not know, which is what lets the next one take over. The lookups
 * hold no state, so the result depends on the arguments alone.
 */
#include "Platform/Video/SdlGl/KeyMap.h"

#include "Framework/Engine/hge.h"

namespace Video {

namespace {

// Keys identified by their symbol (layout-dependent, as Windows' virtual keys are).
int FromSymbol(SDL_Keycode sym) {
    // SDL's letter symbols are the lowercase ASCII codes, in one run like the HGEK_ letters, so
    // SDLK_c becomes HGEK_A + 2. On a German layout the key at the US Y position carries SDLK_z
    // and so gives HGEK_Z.
    if (sym >= SDLK_a && sym <= SDLK_z) return HGEK_A + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return HGEK_0 + (sym - SDLK_0);
    switch (sym) {
        case SDLK_SEMICOLON: return HGEK_SEMICOLON;
        case SDLK_EQUALS: return HGEK_EQUALS;
        case SDLK_COMMA: return HGEK_COMMA;
        case SDLK_MINUS: return HGEK_MINUS;
        case SDLK_PERIOD: return HGEK_PERIOD;
        case SDLK_SLASH: return HGEK_SLASH;
        case SDLK_BACKQUOTE: return HGEK_GRAVE;
        case SDLK_LEFTBRACKET: return HGEK_LBRACKET;
        case SDLK_BACKSLASH: return HGEK_BACKSLASH;
        case SDLK_RIGHTBRACKET: return HGEK_RBRACKET;
        case SDLK_QUOTE: return HGEK_APOSTROPHE;
        // Not a final answer: accented letters, function keys, arrows and modifiers all end here
        // and are then looked up by position.
        default: return 0;
    }
}

// Keypad keys with Num Lock off act as the navigation keys printed on them.
int KeypadNavigation(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_KP_0: return HGEK_INSERT;
        case SDL_SCANCODE_KP_1: return HGEK_END;
        case SDL_SCANCODE_KP_2: return HGEK_DOWN;
        case SDL_SCANCODE_KP_3: return HGEK_PGDN;
        case SDL_SCANCODE_KP_4: return HGEK_LEFT;
        case SDL_SCANCODE_KP_5: return 0x0C;  // VK_CLEAR
        case SDL_SCANCODE_KP_6: return HGEK_RIGHT;
        case SDL_SCANCODE_KP_7: return HGEK_HOME;
        case SDL_SCANCODE_KP_8: return HGEK_UP;
        case SDL_SCANCODE_KP_9: return HGEK_PGUP;
        case SDL_SCANCODE_KP_PERIOD: return HGEK_DELETE;
        // Divide, multiply, minus, plus and Enter have no navigation meaning; 0 sends them on to
        // FromScancode, so Num Lock does not change them.
        default: return 0;
    }
}

// Keys identified by position; letters, digits and punctuation here are those of a US keyboard.
int FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return HGEK_A + (sc - SDL_SCANCODE_A);
    // SDL's scancodes run 1 to 9 and then 0, so this range cannot include 0, which has its own
    // case below. The keypad digits are split the same way.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return HGEK_1 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return HGEK_F1 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return HGEK_NUMPAD1 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_0: return HGEK_0;
        case SDL_SCANCODE_RETURN: return HGEK_ENTER;
        case SDL_SCANCODE_KP_ENTER: return HGEK_ENTER;
        case SDL_SCANCODE_ESCAPE: return HGEK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE: return HGEK_BACKSPACE;
        case SDL_SCANCODE_TAB: return HGEK_TAB;
        case SDL_SCANCODE_SPACE: return HGEK_SPACE;
        case SDL_SCANCODE_MINUS: return HGEK_MINUS;
        case SDL_SCANCODE_EQUALS: return HGEK_EQUALS;
        case SDL_SCANCODE_LEFTBRACKET: return HGEK_LBRACKET;
        case SDL_SCANCODE_RIGHTBRACKET: return HGEK_RBRACKET;
        case SDL_SCANCODE_BACKSLASH: return HGEK_BACKSLASH;
        case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;  // VK_OEM_102
        case SDL_SCANCODE_SEMICOLON: return HGEK_SEMICOLON;
        case SDL_SCANCODE_APOSTROPHE: return HGEK_APOSTROPHE;
        case SDL_SCANCODE_GRAVE: return HGEK_GRAVE;
        case SDL_SCANCODE_COMMA: return HGEK_COMMA;
        case SDL_SCANCODE_PERIOD: return HGEK_PERIOD;
        case SDL_SCANCODE_SLASH: return HGEK_SLASH;
        case SDL_SCANCODE_CAPSLOCK: return HGEK_CAPSLOCK;
        case SDL_SCANCODE_PRINTSCREEN: return 0x2C;  // VK_SNAPSHOT
        case SDL_SCANCODE_SCROLLLOCK: return HGEK_SCROLLLOCK;
        case SDL_SCANCODE_PAUSE: return HGEK_PAUSE;
        case SDL_SCANCODE_INSERT: return HGEK_INSERT;
        case SDL_SCANCODE_HOME: return HGEK_HOME;
        case SDL_SCANCODE_PAGEUP: return HGEK_PGUP;
        case SDL_SCANCODE_DELETE: return HGEK_DELETE;
        case SDL_SCANCODE_END: return HGEK_END;
        case SDL_SCANCODE_PAGEDOWN: return HGEK_PGDN;
        case SDL_SCANCODE_RIGHT: return HGEK_RIGHT;
        case SDL_SCANCODE_LEFT: return HGEK_LEFT;
        case SDL_SCANCODE_DOWN: return HGEK_DOWN;
        case SDL_SCANCODE_UP: return HGEK_UP;
        case SDL_SCANCODE_NUMLOCKCLEAR: return HGEK_NUMLOCK;
        case SDL_SCANCODE_KP_DIVIDE: return HGEK_DIVIDE;
        case SDL_SCANCODE_KP_MULTIPLY: return HGEK_MULTIPLY;
        case SDL_SCANCODE_KP_MINUS: return HGEK_SUBTRACT;
        case SDL_SCANCODE_KP_PLUS: return HGEK_ADD;
        case SDL_SCANCODE_KP_0: return HGEK_NUMPAD0;
        case SDL_SCANCODE_KP_PERIOD: return HGEK_DECIMAL;
        case SDL_SCANCODE_APPLICATION: return HGEK_APPS;
        case SDL_SCANCODE_LCTRL:
        // Left and right Ctrl share one code, as do the two Shift and the two Alt keys, so a
        // caller cannot tell the sides apart from the result. The Windows keys keep theirs
        // separate.
        case SDL_SCANCODE_RCTRL: return HGEK_CTRL;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return HGEK_SHIFT;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return HGEK_ALT;
        case SDL_SCANCODE_LGUI: return HGEK_LWIN;
        case SDL_SCANCODE_RGUI: return HGEK_RWIN;
        default: return 0;
    }
}

// Relies on SDL numbering the keypad in one block: the four operators, Enter, 1 to 9, 0 and the
// period. A keypad key that SDL numbers outside it, such as KP_EQUALS, is treated as an ordinary
// key.
bool IsKeypad(SDL_Scancode sc) { return sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD; }

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode, bool numLock) {
    if (IsKeypad(scancode)) {
        if (!numLock) {
            // With Num Lock off, keypad 7 gives HGEK_HOME here; with it on, this step is skipped
            // and FromScancode gives HGEK_NUMPAD1 + 6.
            int nav = KeypadNavigation(scancode);
            if (nav) return nav;
        }
        return FromScancode(scancode);
    }
    int key = FromSymbol(sym);
    // On a French layout the unshifted digit row yields symbols such as an ampersand, which
    // FromSymbol does not know, so the key in the 1 position still gives HGEK_1.
    return key ? key : FromScancode(scancode);
}

}  // namespace Video
