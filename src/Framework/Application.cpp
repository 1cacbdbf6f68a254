/*
 * Turns the engine's callbacks and the run loop's events into work on the element tree. Each run
 * loop frame goes through Frame, which reaches Update here, while input events go either to the
 * captured drag or to the element last found under the mouse. The flags word ties the parts
 * together: window activity decides whether the cursor is drawn, and the full screen flags decide
 * whether a windowed mode is allowed. Elements and callbacks are held by counted pointers during
 * calls, because a handler may change the tree or end the capture.
 */
#include "Framework/Application.h"

#include <list>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/RenderContext.h"
#include "Framework/StringManager.h"
#include "Platform/Audio/audiere.h"
#include "Platform/System/Desktop.h"
#include "Platform/System/MessageBox.h"

namespace {

CApplication::DesktopSizeQuery g_desktopSizeQuery = nullptr;

std::string Text(const char* key) { return StringManager::Instance()->GetString(key); }

Point MousePoint(HGE* hge) {
    Point p;
    if (hge) hge->Input_GetMousePos(&p.x, &p.y);
    return p;
}

// Puts the system mouse where it is, so the window system shows the new cursor at once.
void RefreshMouse(HGE* hge) {
    if (!hge) return;
    float x = 0, y = 0;
    hge->Input_GetMousePos(&x, &y);
    hge->Input_SetMousePos(x, y);
}

}  // namespace

void ShowWarningBox(const std::string& caption, const std::string& text) {
    HWND owner = nullptr;
    if (TessikFramework::CEngine* engine = TessikFramework::GetEngine()) {
        if (HGE* hge = engine->GetHGE()) owner = hge->System_GetState(HGE_HWND);
    }
    Platform::ShowMessageBox(owner, text, caption, Platform::MessageBoxIcon::Warning);
}

void CApplication::SetDesktopSizeQuery(DesktopSizeQuery query) { g_desktopSizeQuery = query; }

CApplication::CApplication() : m_runLoop(new CRunLoop(this)) { m_iniFile = "app.ini"; }

CApplication::~CApplication() {
    m_captureMove.Release();
    m_captureEnd.Release();
    m_hoverElement.Release();
    m_cursor.Release();
    m_runLoop.Release();
    // The element tree's children are orphaned by the tree root, then the engine shuts down.
}

void CApplication::ReadDesktopSize() {
    // A query set through SetDesktopSizeQuery takes precedence over the platform's own.
    DesktopSizeQuery query = g_desktopSizeQuery ? g_desktopSizeQuery : &Platform::GetDesktopSize;
    query(m_desktopWidth, m_desktopHeight);
}

bool CApplication::Update(float dt) {
    // A copy: an element's update may change the tree.
    std::list<CPointer<CElement>> children = GetChildren();
    for (CPointer<CElement>& child : children) {
        if (!child->IsPaused()) child->Update(dt);
    }
    if (m_cursor) m_cursor->Update(dt);
    return false;
}

bool CApplication::Render() {
    CRenderContext* context = GetRenderContext();
    // Before Init has set a render context, the frame number stays 0.
    const int frame = context ? context->AdvanceFrame() : 0;
    SortChildrenWhenFlagged();
    // Copied after the sort, so the walk keeps the sorted order even if an element changes the
    // tree while it renders.
    std::list<CPointer<CElement>> children = GetChildren();
    for (CPointer<CElement>& child : children) {
        if (!child->IsVisible()) continue;
        child->UpdateTransform(frame);
        child->Render(frame);
    }
    // Drawn after the elements so that it lies on top of them, at the mouse position that Frame
    // stored.
    if (m_cursor && (m_flags & kWindowActive)) RenderAppCursor(m_cursorMode, m_cursor.get(), m_mouseX, m_mouseY);
    return false;
}

bool CApplication::OnFocusLost() {
    m_flags &= ~kWindowActive;
    return false;
}

bool CApplication::OnFocusGain() {
    m_flags |= kWindowActive;
    // The size is read again first, because the check below compares the screen against it.
    ReadDesktopSize();
    CheckForcedFullScreen();
    return false;
}

bool CApplication::Init() {
    // This reference is separate from the one CEngine::Init keeps in m_hge, so both the failing
    // and the successful path below have to release it.
    HGE* hge = hgeCreate(HGE_VERSION);
    ReadDesktopSize();

    {
        // Only a probe: the audio manager opens the device it keeps.
        audiere::AudioDevicePtr probe(audiere::OpenDevice());
        if (!probe) ShowWarningBox(Text("WARNING"), Text("NO_SOUND_CARD"));
    }

    if (!TessikFramework::CEngine::Init()) {
        hge->Release();
        return false;
    }
    SetRenderContext(new CRenderContext());
    // Needs both the desktop size read above and the engine started by CEngine::Init; without
    // m_hge it could set the flag but not switch.
    CheckForcedFullScreen();
    // Replaces the frame rate that CEngine::Init set from m_fps.
    m_hge->System_SetState(HGE_FPS, HGEFPS_UNLIMITED);
    m_hge->System_SetState(HGE_WINDOWEDCHANGEDFUNC, &CApplication::WindowedModeChangedFunc);
    m_hge->System_SetState(HGE_CANSWITCHWINDOWEDFUNC, &CApplication::CanSwitchToWindowedFunc);
    hge->Release();
    return true;
}

void CApplication::Shutdown() {}

void CApplication::ShowWarning(const std::string& caption, const std::string& text) { ShowWarningBox(caption, text); }

void CApplication::OnWindowedModeChanged() {}

void CApplication::Run() {
    if (m_hge) m_hge->Random_Seed(0);
    // Frames come from the run loop here, not from System_Start as in CEngine::Run.
    m_runLoop->Run();
}

bool CApplication::IsFullScreen() { return m_hge && !m_hge->System_GetState(HGE_WINDOWED); }

void CApplication::SetFullScreen(bool full) {
    if (!m_hge || full == IsFullScreen()) return;
    // Going to full screen is always permitted; only the way back to a window is blocked by the
    // forced flag.
    if (full || !(m_flags & kFullScreenForced))
        m_hge->System_SetState(HGE_WINDOWED, !full);
    else
        ShowWarning(Text("WARNING"), Text("CANNOT_SWITCH_WINDOWED"));
}

void CApplication::CheckForcedFullScreen() {
    // A focus gain during the warning box or the switch below would call this method again; the
    // flag stops a second box and a nested switch.
    if (m_flags & kForcingFullScreen) return;
    // One side is enough, and equality counts: a 1024x768 screen is forced on a 1024x768 desktop,
    // but not on a 1280x1024 one, where a window has room to spare.
    const bool forced = m_screenWidth >= m_desktopWidth || m_screenHeight >= m_desktopHeight;
    if (forced)
        m_flags |= kFullScreenForced;
    else
        m_flags &= ~kFullScreenForced;
    if (forced && m_hge && !IsFullScreen()) {
        m_flags |= kForcingFullScreen;
        ShowWarningBox(Text("WARNING"), Text("FORCING_FULLSCREEN"));
        SetFullScreen(true);
        m_flags &= ~kForcingFullScreen;
    }
}

bool CApplication::CanSwitchToWindowed() {
    if (IsFullScreen() && (m_flags & kFullScreenForced)) {
        ShowWarning(Text("WARNING"), Text("CANNOT_SWITCH_WINDOWED"));
        return false;
    }
    return true;
}

void CApplication::MinimizeWindow() {
    HGE_Impl* impl = HGE_Impl::Instance();
    if (impl && impl->GetBackend()) impl->GetBackend()->Minimize();
}

void CApplication::OnRunLoopFrame(CRunLoop* loop, float) {
    Frame();
    // The exit flag is read after the frame, so the frame that sets it is still completed before
    // the loop is told to stop.
    if (m_exitFlag && loop) loop->Stop();
}

void CApplication::OnInputEvent(CRunLoop*, const CInputEvent& event) {
    if (m_flags & kInputCaptured) {
        HandleCapturedInput(event);
        return;
    }
    ResponderOperation operation = nullptr;
    switch (event.code) {
    case CInputEvent::kLeftButtonDown: operation = &CResponder::OnLeftButtonDown; break;
    case CInputEvent::kLeftButtonUp: operation = &CResponder::OnLeftButtonUp; break;
    case CInputEvent::kRightButtonDown: operation = &CResponder::OnRightButtonDown; break;
    case CInputEvent::kRightButtonUp: operation = &CResponder::OnRightButtonUp; break;
    case CInputEvent::kMouseWheel: operation = &CResponder::OnMouseWheel; break;
    case CInputEvent::kMouseMove: {
        const Point mouse = MousePoint(m_hge);
        CPointer<CElement> found(FindElementAt(nullptr, mouse.x, mouse.y));
        // Moving within the same element sends neither leave nor enter.
        if (found.get() == m_hoverElement.get()) return;
        // The old element is held by its own pointer, as its leave handler may change the tree.
        // Leave comes before enter, and the hover element is already the new one when enter runs.
        // Over empty space it becomes null.
        CPointer<CElement> old(m_hoverElement);
        if (old) old->OnMouseLeave(event);
        m_hoverElement = found;
        if (found) found->OnMouseEnter(event);
        return;
    }
    default: return;
    }
    // Buttons and the wheel go to the element found by the last mouse move, with no new search.
    // The extra reference keeps it alive should a handler replace the hover element.
    CPointer<CElement> hover(m_hoverElement);
    DispatchToResponders(this, hover.get(), operation, event);
}

CElement* CApplication::FindElementAt(CTreeRoot<CElement>* root, float x, float y) {
    return ::FindElementAt(root ? root : this, x, y);
}

void CApplication::BeginCapture(CInvocationArg<Point>* move, CInvocationArg<Point>* end) {
    // A capture under way is not replaced; the new callbacks are ignored.
    if (m_flags & kInputCaptured) return;
    m_flags |= kInputCaptured;
    m_captureMove = move;
    m_captureEnd = end;
    // The callback is told the current position at once, without waiting for a move. It may end
    // the capture, which releases m_captureMove, so a second reference holds it during the call.
    CPointer<CInvocationArg<Point>> hold(m_captureMove);
    if (hold) hold->Invoke(MousePoint(m_hge));
}

void CApplication::HandleCapturedInput(const CInputEvent& event) {
    const bool held = m_hge && m_hge->Input_GetKeyState(HGEK_LBUTTON);
    // The button state is tested as well as the event, so a release that never arrived as an event
    // still ends the drag at the next input of whatever kind.
    if (event.code == CInputEvent::kLeftButtonUp || !held) {
        EndCapture();
        return;
    }
    if (event.code == CInputEvent::kMouseMove) {
        CPointer<CInvocationArg<Point>> hold(m_captureMove);
        if (hold) hold->Invoke(MousePoint(m_hge));
    }
}

void CApplication::EndCapture() {
    // The end callback runs while the capture flag is still set, so a BeginCapture made inside it
    // does nothing. The local reference keeps the callback alive until it returns.
    CPointer<CInvocationArg<Point>> end(m_captureEnd);
    if (end) end->Invoke(MousePoint(m_hge));
    m_flags &= ~kInputCaptured;
    m_captureMove.Release();
    m_captureEnd.Release();
}

void CApplication::SetCursor(CCursor* cursor) {
    if (cursor == m_cursor.get()) return;
    m_cursor = cursor;
    if (!m_hge) return;
    // Only mode 3 shows the application's cursor through the window system; in the other modes the
    // window cursor is reset.
    if (m_cursorMode == 3 && m_cursor && m_cursor->GetSystemCursor())
        m_hge->SetWindowCursor(m_cursor->GetSystemCursor());
    else
        m_hge->SetWindowCursor(nullptr);
    RefreshMouse(m_hge);
}

void CApplication::SetCursorMode(int mode) {
    if (mode == m_cursorMode) return;
    // The mode is stored even without an engine interface, and Render reads it from here.
    m_cursorMode = mode;
    if (!m_hge) return;
    switch (mode) {
    case 0:
    case 1: m_hge->System_SetState(HGE_HIDEMOUSE, true); break;
    case 2:
    case 4:
        m_hge->System_SetState(HGE_HIDEMOUSE, false);
        m_hge->SetWindowCursor(nullptr);
        break;
    case 3:
        m_hge->System_SetState(HGE_HIDEMOUSE, false);
        m_hge->SetWindowCursor(m_cursor ? m_cursor->GetSystemCursor() : nullptr);
        break;
    // Other values are stored but leave the mouse visibility and window cursor as they were.
    default: break;
    }
    RefreshMouse(m_hge);
}

bool CApplication::WindowedModeChangedFunc() {
    // The cast gives null when there is no engine or when it is not an application, and the notice
    // is then dropped.
    if (CApplication* app = dynamic_cast<CApplication*>(TessikFramework::GetEngine())) app->OnWindowedModeChanged();
    return false;
}

bool CApplication::CanSwitchToWindowedFunc() {
    CApplication* app = dynamic_cast<CApplication*>(TessikFramework::GetEngine());
    return app ? app->CanSwitchToWindowed() : true;
}
