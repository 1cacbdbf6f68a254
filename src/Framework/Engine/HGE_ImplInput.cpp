// Input and window events of the engine object: the event queue, key and button edges that last
// one frame, the windowed toggle (Alt+Enter), the Win+Tab path and the window cursor.
#include <cstring>

#include "Framework/Engine/HGE_Impl.h"
#include "Platform/System/CodePage.h"

namespace {
// Range guard for the per-key tables, which are indexed directly with the key code: 255 passes,
// while 256 and -1 do not.
bool ValidKey(int key) { return key >= 0 && key < 256; }
}  // namespace

// The whole batch is polled into a local vector before the first event is handled, so the loop
// does not depend on the backend still being there. HandleEvent may run game callbacks, hence the
// test of m_backend after each event. The cursor is updated once, after the batch, when m_active
// and m_mouseOver have their final values.
void HGE_Impl::ProcessEvents() {
    if (!m_backend) return;
    std::vector<Video::BackendEvent> events;
    m_backend->PollEvents(events);
    for (const Video::BackendEvent& e : events) {
        HandleEvent(e);
        if (!m_backend) return;  // a callback shut the system down
    }
    UpdateCursor();
}

void HGE_Impl::HandleEvent(const Video::BackendEvent& e) {
    using Video::BackendEvent;
    switch (e.type) {
    case BackendEvent::KeyDown:
        if (!ValidKey(e.key)) break;
        // The hook runs before the key table is touched, so a Tab it swallows leaves no held
        // state, no edge and no queued event.
        if (m_hookInstalled && LowLevelKeyboardHook(e.key, true)) break;
        m_keyHeld[e.key] = true;
        // Lock states flip on the first press only. Repeats of a held Caps Lock would otherwise
        // switch m_capsLock back and forth.
        if (!e.repeat) {
            if (e.key == HGEK_CAPSLOCK) m_capsLock = !m_capsLock;
            if (e.key == HGEK_NUMLOCK) m_numLock = !m_numLock;
            if (e.key == HGEK_SCROLLLOCK) m_scrollLock = !m_scrollLock;
        }
        // Alt counts as held through any of the same three entries that ModifierFlags tests. Enter
        // is already marked as held here, so Input_GetKeyState reports it although no key-down is
        // queued, and its release still produces INPUT_KEYUP.
        if (e.key == HGEK_ENTER && (m_keyHeld[HGEK_ALT] || m_keyHeld[0xA4] || m_keyHeld[0xA5])) {
            // Alt+Enter is the system's key: it toggles and is not reported. Held down it toggles
            // once, not at the key-repeat rate.
            if (!e.repeat) ToggleWindowedMode();
            break;
        }
        // By now the key is marked as held, so Input_GetKeyState still sees it. Its release is
        // queued like that of other keys.
        if (e.key == HGEK_LWIN || e.key == HGEK_RWIN) break;  // no key-down for the Windows keys
        BuildEvent(INPUT_KEYDOWN, e.key, 0, 0, e.repeat);
        break;
    case BackendEvent::KeyUp:
        if (!ValidKey(e.key)) break;
        if (m_hookInstalled && LowLevelKeyboardHook(e.key, false)) break;
        m_keyHeld[e.key] = false;
        BuildEvent(INPUT_KEYUP, e.key, 0, 0, false);
        break;
    case BackendEvent::Text:
        AttachTypedText(e.text);
        break;
    case BackendEvent::MouseMove:
        // The position is stored first because BuildEvent copies m_mouseX and m_mouseY into the
        // event.
        m_mouseX = e.x;
        m_mouseY = e.y;
        m_mouseOver = true;
        BuildEvent(INPUT_MOUSEMOVE, 0, 0, 0, false);
        break;
    case BackendEvent::MouseButtonDown:
        if (!ValidKey(e.key)) break;
        // Mouse buttons share the held and edge tables with the keys, so Input_KeyDown and
        // Input_GetKeyState answer for them too.
        m_keyHeld[e.key] = true;
        BuildEvent(INPUT_MBUTTONDOWN, e.key, 0, 0, false);
        break;
    case BackendEvent::MouseButtonUp:
        if (!ValidKey(e.key)) break;
        m_keyHeld[e.key] = false;
        BuildEvent(INPUT_MBUTTONUP, e.key, 0, 0, false);
        break;
    case BackendEvent::MouseWheel:
        BuildEvent(INPUT_MOUSEWHEEL, 0, 0, e.wheel, false);
        break;
    case BackendEvent::MouseEnter:
        m_mouseOver = true;
        break;
    case BackendEvent::MouseLeave:
        m_mouseOver = false;
        break;
    case BackendEvent::FocusGained:
        FocusChange(true);
        OnWindowActivate(true);
        break;
    case BackendEvent::FocusLost:
        // Keys released while another window has the focus never reach us.
        std::memset(m_keyHeld, 0, sizeof m_keyHeld);
        // The keys cleared above queue no INPUT_KEYUP and set no release edge. The lock states are
        // left as they were.
        FocusChange(false);
        OnWindowActivate(false);
        break;
    case BackendEvent::Minimized:
    case BackendEvent::Restored:
        break;
    case BackendEvent::Exposed:
        // Until the device is ready the backend paints the window black. After that the game's
        // render callback repaints it, but only in windowed mode and outside a scene, so that
        // drawing is not entered a second time from within itself.
        if (!m_deviceReady)
            m_backend->PaintBlack();
        else if (m_renderFunc && m_windowed && !m_inScene)
            m_renderFunc();
        break;
    case BackendEvent::CloseRequested:
        // An exit callback that returns false vetoes the close. Without a callback the request is
        // accepted.
        if (m_exitFunc && !m_exitFunc()) break;
        m_quit = true;
        break;
    }
}

// Built from the state tracked here, not from a query to the system. HandleEvent updates m_keyHeld
// before it calls BuildEvent, so the press of Shift already carries HGEINP_SHIFT and its release
// no longer does, unless another Shift entry is still held.
int HGE_Impl::ModifierFlags() const {
    int flags = 0;
    if (m_keyHeld[HGEK_SHIFT] || m_keyHeld[0xA0] || m_keyHeld[0xA1]) flags |= HGEINP_SHIFT;
    if (m_keyHeld[HGEK_CTRL] || m_keyHeld[0xA2] || m_keyHeld[0xA3]) flags |= HGEINP_CTRL;
    if (m_keyHeld[HGEK_ALT] || m_keyHeld[0xA4] || m_keyHeld[0xA5]) flags |= HGEINP_ALT;
    if (m_capsLock) flags |= HGEINP_CAPSLOCK;
    if (m_scrollLock) flags |= HGEINP_SCROLLLOCK;
    if (m_numLock) flags |= HGEINP_NUMLOCK;
    return flags;
}

// Queues one event and updates the per-frame state beside it: edges, last key, last character and
// wheel sum. The flags and the mouse position are those of the moment of the call, so m_keyHeld
// and m_mouseX/Y must be up to date before it.
void HGE_Impl::BuildEvent(int type, int key, int chr, int wheel, bool repeat) {
    hgeInputEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = type;
    ev.key = key;
    ev.flags = ModifierFlags() | (repeat ? HGEINP_REPEAT : 0);
    // The control keys that type a character of their own.
    if (type == INPUT_KEYDOWN && !chr &&
        (key == HGEK_ENTER || key == HGEK_BACKSPACE || key == HGEK_TAB || key == HGEK_ESCAPE))
        chr = key;
    ev.chr = chr;
    ev.wheel = wheel;
    ev.x = m_mouseX;
    ev.y = m_mouseY;

    if ((type == INPUT_KEYDOWN || type == INPUT_MBUTTONDOWN) && key > 0 && key < 256) {
        // Bit 1 of an edge entry means pressed, bit 2 released. A quick tap between two ClearQueue
        // calls leaves 3, so both Input_KeyDown and Input_KeyUp are true. Repeats set no edge but
        // do refresh m_lastKey.
        if (!repeat) m_keyEdges[key] |= 1;
        m_lastKey = key;
        m_lastChar = chr;
    }
    if ((type == INPUT_KEYUP || type == INPUT_MBUTTONUP) && key > 0 && key < 256) m_keyEdges[key] |= 2;
    // Wheel steps add up: events of 1 and 2 leave m_wheel at 3, while the queue keeps both events.
    if (type == INPUT_MOUSEWHEEL) m_wheel += wheel;
    m_queue.push_back(ev);
}

// Gives typed characters to the queue, one byte of the converted text at a time. For "ab" after a
// key press, 'a' is written into that press and 'b' gets an event of its own.
void HGE_Impl::AttachTypedText(const std::string& utf8) {
    const std::string text = Platform::Utf8ToCp1250(utf8);
    for (size_t i = 0; i < text.size(); ++i) {
        const int chr = static_cast<unsigned char>(text[i]);
        if (!chr) continue;
        // The window system reports the character after its key press: it belongs to that event.
        if (i == 0 && m_queue.size() > m_queueRead && m_queue.back().type == INPUT_KEYDOWN &&
            m_queue.back().chr == 0) {
            // The press is completed in place, which is possible only while it is unread and last
            // in the queue. Enter, Backspace, Tab and Escape already have a character from
            // BuildEvent and are not overwritten.
            m_queue.back().chr = chr;
            m_lastChar = chr;
            continue;
        }
        hgeInputEvent ev;
        std::memset(&ev, 0, sizeof ev);
        // A character without a matching press becomes a key-down with key 0. It sets no edge and
        // leaves m_lastKey alone.
        ev.type = INPUT_KEYDOWN;
        ev.flags = ModifierFlags();
        ev.chr = chr;
        ev.x = m_mouseX;
        ev.y = m_mouseY;
        m_queue.push_back(ev);
        m_lastChar = chr;
    }
}

// m_active changes even before the device is ready; only the game's callbacks wait for that.
void HGE_Impl::FocusChange(bool active) {
    m_active = active;
    if (!m_deviceReady) return;
    if (active && m_focusGainFunc)
        m_focusGainFunc();
    else if (!active && m_focusLostFunc)
        m_focusLostFunc();
}

// Drops read and unread events alike, together with the edges. The read index must go back to 0
// with the queue, or Input_GetEvent would skip new events. Held keys, lock states and the mouse
// position survive.
void HGE_Impl::ClearQueue() {
    m_queue.clear();
    m_queueRead = 0;
    std::memset(m_keyEdges, 0, sizeof m_keyEdges);
    m_wheel = 0;
    m_lastKey = 0;
    m_lastChar = 0;
}

// Reading only advances m_queueRead; the events stay in the vector until ClearQueue. A null
// pointer still consumes one event.
bool HGE_CALL HGE_Impl::Input_GetEvent(hgeInputEvent* event) {
    if (m_queueRead >= m_queue.size()) return false;
    if (event) *event = m_queue[m_queueRead];
    ++m_queueRead;
    return true;
}

void HGE_CALL HGE_Impl::Input_GetMousePos(float* x, float* y) {
    if (x) *x = m_mouseX;
    if (y) *y = m_mouseY;
}

// The stored position changes at once, so Input_GetMousePos returns the new point without waiting
// for a move event. Nothing is queued here.
void HGE_CALL HGE_Impl::Input_SetMousePos(float x, float y) {
    m_mouseX = x;
    m_mouseY = y;
    if (m_backend) m_backend->WarpMouse(x, y);
}

bool HGE_CALL HGE_Impl::Input_KeyDown(int key) { return ValidKey(key) && (m_keyEdges[key] & 1); }

bool HGE_CALL HGE_Impl::Input_KeyUp(int key) { return ValidKey(key) && (m_keyEdges[key] & 2); }

// The level, not the edge: it stays true from press to release, or until the focus is lost.
bool HGE_CALL HGE_Impl::Input_GetKeyState(int key) { return ValidKey(key) && m_keyHeld[key]; }

// Looks in the table of named keys first, then in the contiguous ranges. The result points to
// static text, which the caller must not free, and is "?" rather than null for an unknown key.
const char* HGE_CALL HGE_Impl::Input_GetKeyName(int key) {
    static const struct {
        int key;
        const char* name;
    } names[] = {
        {HGEK_LBUTTON, "Left Mouse Button"}, {HGEK_RBUTTON, "Right Mouse Button"},
        {HGEK_MBUTTON, "Middle Mouse Button"}, {HGEK_BACKSPACE, "Backspace"}, {HGEK_TAB, "Tab"},
        {HGEK_ENTER, "Enter"}, {HGEK_SHIFT, "Shift"}, {HGEK_CTRL, "Ctrl"}, {HGEK_ALT, "Alt"},
        {HGEK_PAUSE, "Pause"}, {HGEK_CAPSLOCK, "Caps Lock"}, {HGEK_ESCAPE, "Escape"},
        {HGEK_SPACE, "Space"}, {HGEK_PGUP, "Page Up"}, {HGEK_PGDN, "Page Down"}, {HGEK_END, "End"},
        {HGEK_HOME, "Home"}, {HGEK_LEFT, "Left Arrow"}, {HGEK_UP, "Up Arrow"},
        {HGEK_RIGHT, "Right Arrow"}, {HGEK_DOWN, "Down Arrow"}, {HGEK_INSERT, "Insert"},
        {HGEK_DELETE, "Delete"}, {HGEK_LWIN, "Left Win"}, {HGEK_RWIN, "Right Win"},
        {HGEK_APPS, "Application"}, {HGEK_MULTIPLY, "Numpad *"}, {HGEK_ADD, "Numpad +"},
        {HGEK_SUBTRACT, "Numpad -"}, {HGEK_DECIMAL, "Numpad ."}, {HGEK_DIVIDE, "Numpad /"},
        {HGEK_NUMLOCK, "Num Lock"}, {HGEK_SCROLLLOCK, "Scroll Lock"}, {HGEK_SEMICOLON, "Semicolon"},
        {HGEK_EQUALS, "Equals"}, {HGEK_COMMA, "Comma"}, {HGEK_MINUS, "Minus"}, {HGEK_PERIOD, "Period"},
        {HGEK_SLASH, "Slash"}, {HGEK_GRAVE, "Grave"}, {HGEK_LBRACKET, "Left bracket"},
        {HGEK_BACKSLASH, "Backslash"}, {HGEK_RBRACKET, "Right bracket"}, {HGEK_APOSTROPHE, "Apostrophe"},
    };
    for (const auto& n : names)
        if (n.key == key) return n.name;
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const numpad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                         "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
    static const char* const fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // The offset from the first code of a range is the index into its table: HGEK_0 + 7 gives "7".
    if (key >= HGEK_0 && key <= HGEK_9) return digits[key - HGEK_0];
    if (key >= HGEK_A && key <= HGEK_Z) return letters[key - HGEK_A];
    if (key >= HGEK_NUMPAD0 && key <= HGEK_NUMPAD9) return numpad[key - HGEK_NUMPAD0];
    if (key >= HGEK_F1 && key <= HGEK_F12) return fkeys[key - HGEK_F1];
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Window cursor

void HGE_CALL HGE_Impl::SetWindowCursor(HCURSOR cursor) {
    // While the cursor is hidden the handle is only remembered; UpdateCursor applies it when the
    // cursor shows again.
    m_windowCursor = cursor;
    if (m_backend && m_cursorShown) m_backend->SetCursor(cursor);
}

void HGE_Impl::UpdateCursor() {
    if (!m_backend) return;
    // Over the client area of the running game a hidden mouse shows no cursor; anywhere else the
    // window cursor shows.
    const bool show = !(m_active && m_mouseOver && m_hideMouse);
    // The backend is called only when the visibility changes, not after each batch of events.
    if (show == m_cursorShown) return;
    m_cursorShown = show;
    m_backend->ShowCursor(show);
    // The cursor may have been replaced while it was hidden, so it is set again on showing.
    if (show) m_backend->SetCursor(m_windowCursor);
}

// ---------------------------------------------------------------------------------------------
// Windowed toggle and the Win+Tab path

bool HGE_Impl::ToggleWindowedMode() {
    // Any toggle, even one that is then refused, cancels a pending return to full screen and
    // forgets that windowed mode was forced. LowLevelKeyboardHook therefore sets m_forcedWindowed
    // after this call, not before.
    m_fullScreenReturnTime = -1.0f;
    m_forcedWindowed = false;
    if (m_canSwitchWindowedFunc && !m_canSwitchWindowedFunc()) return false;
    // The switch may still be refused (the backend fails, a scene is being drawn): only a real
    // change is reported as one.
    const bool before = m_windowed;
    System_SetStateBool(HGE_WINDOWED, !m_windowed);
    if (m_windowed == before) return false;
    if (m_windowedChangedFunc) m_windowedChangedFunc();
    return true;
}

// Null restores the default object. The pointer is kept without ownership, so a replacement must
// live as long as it is in use here.
void HGE_Impl::SetWinKeySystem(WinKeySystem* system) {
    m_winKeySystem = system ? system : m_defaultWinKeySystem.get();
}

bool HGE_Impl::IsWinKeyDown(int key) { return m_winKeySystem->IsKeyDown(key); }

// True means the key is swallowed and HandleEvent goes no further with it. Releases and keys other
// than Tab pass through.
bool HGE_Impl::LowLevelKeyboardHook(int key, bool pressed) {
    if (!m_active || !pressed || key != HGEK_TAB) return false;
    const bool winHeld = IsWinKeyDown(HGEK_LWIN) || IsWinKeyDown(HGEK_RWIN);
    if (!winHeld || !m_winKeySystem->IsVistaOrLater() || m_windowed) return false;
    // Win+Tab in full screen: leave full screen so the system's switcher can show, and pass the
    // keys on. The Tab press itself is swallowed whether or not the switch happened.
    if (ToggleWindowedMode() && ResendWinTab()) m_forcedWindowed = true;
    return true;
}

// The Windows keys are queried again because the mode switch before this call takes time. True
// means both presses were sent, which is what lets the caller set m_forcedWindowed.
bool HGE_Impl::ResendWinTab() {
    const bool left = IsWinKeyDown(HGEK_LWIN);
    const bool right = IsWinKeyDown(HGEK_RWIN);
    if (!left && !right) {
        // The Windows key went up before the switch: straight back to full screen.
        ToggleWindowedMode();
        return false;
    }
    // With both Windows keys down the left one is sent. It must go before Tab to form the
    // combination.
    m_winKeySystem->SendKeyPress(left ? HGEK_LWIN : HGEK_RWIN);
    m_winKeySystem->SendKeyPress(HGEK_TAB);
    return true;
}

// Tracks the focus after Win+Tab has forced windowed mode. Gaining the focus sets the return time
// 1.0 after m_time, for example 13.5 at 12.5; a value of -1 means no return is pending.
void HGE_Impl::OnWindowActivate(bool active) {
    if (active) {
        if (m_forcedWindowed && m_windowed)
            m_fullScreenReturnTime = m_time + 1.0f;
        else
            m_fullScreenReturnTime = -1.0f;
    } else {
        // Losing the focus again while a return is pending minimizes the window. The test needs
        // the old return time, so it comes before the reset.
        if (m_forcedWindowed && m_windowed && m_fullScreenReturnTime > 0 && m_backend) m_backend->Minimize();
        m_fullScreenReturnTime = -1.0f;
    }
}
