// The application object: the engine object made into a program. It probes the sound hardware,
// starts the engine, forces full screen when the logical screen does not fit on the desktop in a
// window, tracks whether its window is active, runs the frame loop, and is the root of the
// element tree and the end of the responder chain that input events walk.
#pragma once

#include <cstdint>
#include <string>

#include "Framework/CEngine.h"
#include "Framework/Cursor.h"
#include "Framework/Element.h"
#include "Framework/InputEvent.h"
#include "Framework/Point.h"
#include "Framework/RefCounter.h"
#include "Framework/Responder.h"
#include "Framework/RunLoop.h"
#include "Framework/TreeNode.h"

class CApplication : public TessikFramework::CEngine,
                     public CRunLoopDelegate,
                     public CResponder,
                     public CTreeRoot<CElement>,
                     public virtual CRefCounter {
public:
    enum : uint32_t {
        kFullScreenForced = 1u << 0,
        kForcingFullScreen = 1u << 1,  // guards against re-entry while switching
        kWindowActive = 1u << 2,
        kInputCaptured = 1u << 3,
    };

    CApplication();
    ~CApplication() override;

    bool Update(float dt) override;
    bool Render() override;
    bool OnFocusLost() override;
    bool OnFocusGain() override;

    // Probes the sound device, starts the engine, forces full screen where needed. False when
    // the engine did not start.
    virtual bool Init();
    virtual void Shutdown();
    virtual void ShowWarning(const std::string& caption, const std::string& text);
    // After every switch between window and full screen.
    virtual void OnWindowedModeChanged();

    void OnInputEvent(CRunLoop* loop, const CInputEvent& event) override;
    void OnRunLoopFrame(CRunLoop* loop, float dt) override;

    // Runs the frame loop until it stops.
    void Run();

    bool IsFullScreen();
    // Windowed is refused (with a warning) while full screen is forced.
    void SetFullScreen(bool full);
    void CheckForcedFullScreen();
    bool CanSwitchToWindowed();
    void MinimizeWindow();

    // The element under the point in root (null: the application's own tree).
    CElement* FindElementAt(CTreeRoot<CElement>* root, float x, float y);
    // While captured, mouse moves go to move and the end of the drag to end; nothing else is
    // dispatched.
    void BeginCapture(CInvocationArg<Point>* move, CInvocationArg<Point>* end);
    void HandleCapturedInput(const CInputEvent& event);
    void EndCapture();

    using TessikFramework::CEngine::SetCursor;
    void SetCursor(CCursor* cursor);
    CCursor* GetAppCursor() const { return m_cursor.get(); }
    void SetCursorMode(int mode);
    int GetCursorMode() const { return m_cursorMode; }

    uint32_t GetFlags() const { return m_flags; }
    int GetDesktopWidth() const { return m_desktopWidth; }
    int GetDesktopHeight() const { return m_desktopHeight; }
    CRunLoop* GetRunLoop() const { return m_runLoop.get(); }
    CElement* GetHoverElement() const { return m_hoverElement.get(); }

    // Engine callbacks; they reach the application through the global engine object.
    static bool WindowedModeChangedFunc();
    static bool CanSwitchToWindowedFunc();

    // Where the desktop size comes from (default: Platform::GetDesktopSize); tests replace it.
    typedef bool (*DesktopSizeQuery)(int& width, int& height);
    static void SetDesktopSizeQuery(DesktopSizeQuery query);

protected:
    void ReadDesktopSize();

    uint32_t m_flags = kWindowActive;
    int m_desktopWidth = 0;
    int m_desktopHeight = 0;
    CPointer<CRunLoop> m_runLoop;
    CPointer<CCursor> m_cursor;
    int m_cursorMode = 2;
    CPointer<CElement> m_hoverElement;
    CPointer<CInvocationArg<Point>> m_captureMove;
    CPointer<CInvocationArg<Point>> m_captureEnd;
};

// A warning box owned by the engine window (none before the window exists).
void ShowWarningBox(const std::string& caption, const std::string& text);
