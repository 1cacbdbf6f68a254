// The game's one application object. It fixes the game's identity (title, storage folder,
// resource script, 1024 by 768 screen), loads the start-up content (string table, the game
// manager with its start-up script, the players' profiles, fonts, music, sounds, the cursor),
// opens the first logo, and owns what scripts reach through the script class "GameApp": the
// custom mouse cursor, the volumes, full screen, a pinned mouse position, the exit path and the
// wrong-resolution dialog. While the window is inactive it draws the "PAUSE" veil over everything.
#pragma once

#include <string>

#include "Entities/GameAppMouse.h"
#include "Framework/Application.h"
#include "Framework/Engine/hgeVector.h"

class CAnimExEntity;
class CScreenEx;
struct lua_State;

class GameApp : public CApplication {
public:
    // Sets the game's identity, chooses the storage folder and installs crash reporting.
    GameApp();
    ~GameApp() override;

    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    bool Update(float dt) override;
    bool Render() override;
    bool OnFocusLost() override;
    bool OnFocusGain() override;
    // Closing the window once the logos and the loading screen are over: the orderly exit.
    bool OnExit() override;
    // The start-up content; false when the engine did not start.
    bool Init() override;
    // Opens the wrong-resolution dialog (once until "OnMessageHide"); the texts are not shown.
    void ShowWarning(const std::string& caption, const std::string& text) override;
    void OnWindowedModeChanged() override;

    // The user's data folder with subPath, ending with a separator; empty (the working folder),
    // after a message box, when it cannot be made or written. The fallback is not used.
    static std::string FindStorageFolder(const std::string& subPath, const std::string& fallback);

    // The mouse position the game uses: the system's, or the pinned one (the pointer is pulled
    // back to it on every call).
    hgeVector GetMousePos();

    // The members of the script class "GameApp".
    // An empty name makes the cursor transparent; the same name only restores its opacity.
    void SetCustomCursor(const std::string& name);
    // The cursor changes once the delay has run out; a later call replaces a pending one.
    void SetCustomCursor(const std::string& name, float delay);
    // Also shows the system pointer exactly when the custom cursor is off.
    void SetCustomCursorVisible(bool visible);
    bool IsCustomCursorVisible() const;
    // 0.5 while there is no audio manager.
    float GetSoundVolume() const;
    float GetMusicVolume() const;
    // Set now and written into the settings file.
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    // CApplication::SetFullScreen, then "Windowed" written whatever the switch did.
    void SetFullScreen(bool full);
    // Opens the yes/no exit dialog.
    void Exit();
    // Sets (or clears) the exit flag and saves the players' profiles.
    void DoExit(bool exit);
    bool AreCheatsEnabled() const { return false; }
    // Forgets the open message dialog, so the next warning opens one again.
    void OnMessageHide() { m_messageDialog = nullptr; }
    void SetSystemMousePosEnabled(bool enabled) { m_mouse.SetSystemMousePosEnabled(enabled); }
    bool IsSystemMousePosEnabled() const { return m_mouse.IsSystemMousePosEnabled(); }
    // Moves the pinned position; nothing while the system's pointer is in use.
    void SetMousePos(const hgeVector& pos) { m_mouse.SetMousePos(pos); }

    // Null until the first cursor is set; the entity manager owns it.
    CAnimExEntity* GetCursorEntity() const { return m_cursor; }
    const std::string& GetPendingCursorName() const { return m_pendingCursor; }
    float GetPendingCursorDelay() const { return m_pendingCursorDelay; }
    const hgeVector& GetPinnedMousePos() const { return m_mouse.GetPinnedPos(); }
    // False from a focus loss to the next focus gain.
    bool IsAppActive() const { return m_active; }
    CScreenEx* GetOpenMessageDialog() const { return m_messageDialog; }

private:
    CAnimExEntity* m_cursor = nullptr;
    // The visible flag last given to the cursor entity (the focus loss hides it besides).
    bool m_cursorVisible = true;
    std::string m_pendingCursor;
    float m_pendingCursorDelay = 0.0f;
    // The system-mouse flag and the pinned position.
    EngineGameAppMouse m_mouse;
    bool m_active = true;
    // Only compared, never followed: the dialog belongs to the entity manager.
    CScreenEx* m_messageDialog = nullptr;
};

// The one application object; null before it is built and after it is gone.
GameApp* GetGameApp();

// The script class "GameApp" and the function "GetGameApp".
void RegisterGameApp(lua_State* L);
