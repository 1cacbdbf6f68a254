// The engine object: owns the engine interface and the framework's managers, starts and stops
// them in a fixed order with a line in both logs for every step, and runs one frame and one
// render pass. The application object derives from it; there is one, reachable through
// GetEngine().
#pragma once

#include <string>

#include "Framework/Engine/hge.h"

class hgeResourceManager;
class EntityManager;
class AudioManager;
class StringManager;

namespace TessikFramework {

class CEngine {
public:
    CEngine();
    virtual ~CEngine();

    virtual bool Update(float dt);
    virtual bool Render();
    virtual bool OnGfxRestore();
    virtual bool OnFocusLost();
    virtual bool OnFocusGain();
    virtual bool OnExit();

    // Start-up: audio, engine window, both logs, settings, resource script, entity and string
    // managers. False when the window or the resource pack cannot be had.
    bool Init();
    // One frame: timer, mouse, entities, audio, Update. Answers the exit flag.
    bool Frame();
    // One render pass: clear, entities, Render, the cursor sprite. Always false.
    bool RenderScene();
    void Run();
    // Debugging aid: count nested frames around (x, y).
    void RenderFrameRect(float x, float y, float w, float h, int count, DWORD colour);

    // The engine callbacks, working on the global engine object.
    static bool FrameFunc();
    static bool RenderFunc();
    static bool GfxRestoreFunc();
    static bool FocusLostFunc();
    static bool FocusGainFunc();
    static bool ExitFunc();

    // Null until Init has created them (and after shut-down).
    HGE* GetHGE() const { return m_hge; }
    EntityManager* GetEntityManager() const { return m_entityManager; }
    AudioManager* GetAudioManager() const { return m_audioManager; }
    hgeResourceManager* GetResourceManager() const { return m_resourceManager; }
    StringManager* GetStringManager() const { return m_stringManager; }

    float GetMouseX() const { return m_mouseX; }
    float GetMouseY() const { return m_mouseY; }
    void SetMousePosition(float x, float y) { m_mouseX = x; m_mouseY = y; }

    // Configuration, set before Init.
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetTitle() const { return m_title; }
    void SetVersion(const std::string& version) { m_version = version; }
    const std::string& GetVersion() const { return m_version; }
    // The storage folder, ending with a folder separator (or empty: the working folder).
    void SetSaveFolder(const std::string& folder) { m_saveFolder = folder; }
    const std::string& GetSaveFolder() const { return m_saveFolder; }
    void SetResourceScript(const std::string& script) { m_resourceScript = script; }
    const std::string& GetResourceScript() const { return m_resourceScript; }
    void SetScreenSize(float width, float height) { m_screenWidth = width; m_screenHeight = height; }
    float GetScreenWidth() const { return m_screenWidth; }
    float GetScreenHeight() const { return m_screenHeight; }
    void SetIcon(int icon) { m_icon = icon; }
    const std::string& GetIniFile() const { return m_iniFile; }
    const std::string& GetLogFile() const { return m_logFile; }

    // The resource sprite drawn as the mouse cursor.
    void SetCursor(const std::string& sprite) { m_cursorSprite = sprite; }
    const std::string& GetCursor() const { return m_cursorSprite; }
    void SetCustomCursor(bool on) { m_customCursor = on; }
    bool IsCustomCursor() const { return m_customCursor; }

    // Set to leave the run loop after this frame.
    void SetExitFlag(bool exit) { m_exitFlag = exit; }
    bool GetExitFlag() const { return m_exitFlag; }

protected:
    // An engine log line with its prefix, then the same text as an HTML log row.
    void LogHint(const std::string& text);
    void LogWarning(const std::string& text);
    void LogError(const std::string& text);

    int m_icon = 0;
    std::string m_iniFile = "app.ini";
    std::string m_logFile = "app.log";
    std::string m_resourceScript;
    std::string m_packName;
    std::string m_packPassword;
    std::string m_cursorSprite = "Cursor";
    std::string m_title = "Dalmor Application";
    std::string m_version;
    std::string m_saveFolder;
    bool m_exitFlag = false;
    bool m_customCursor = true;
    HGE* m_hge = nullptr;
    float m_fps = 300;
    float m_screenWidth = 800;
    float m_screenHeight = 600;
    float m_mouseX = 0, m_mouseY = 0;
    float m_timeScale = 1.0f;
    DWORD m_clearColour = 0xFF000000;
    hgeResourceManager* m_resourceManager = nullptr;
    EntityManager* m_entityManager = nullptr;
    AudioManager* m_audioManager = nullptr;
    StringManager* m_stringManager = nullptr;
};

// The one engine object (the last constructed wins); null before it exists and after it is gone.
CEngine* GetEngine();

// While clear, closing the window quits at once; while set, the engine asks CEngine::OnExit.
// Set at start; the logo screens clear it, the loading screen sets it again.
extern bool g_ExitConfirmation;

}  // namespace TessikFramework

// Storage-folder helpers. Folders are built with "/"; sub-folders may be given with either
// separator. Every folder answered ends with "/".
bool IsVistaOrLater();
// The known folder (see Platform/System/KnownFolders.h) with each component of subFolder
// appended and created; empty when the known folder is not available.
std::string GetSpecialFolderPath(const std::string& subFolder, int folderId);
// Creates every component of path; answers it with a trailing separator.
std::string CreateFolderPath(const std::string& path);
// True when a probe file "writetest.dat" can be created and written in folder (and removed).
bool IsFolderWritable(const std::string& folder);
// The first writable of the user's, the common and the local data folders with subFolder; the
// fallback (and a Warning row) when none is.
std::string ChooseSaveFolder(const std::string& subFolder, const std::string& fallback);
