// The engine object behind the HGE interface. It keeps every decision of the engine (states,
// main loop, input edges, batching, blend words, the CPU copy of textures) and leaves only the
// carrying out to a video backend, so it runs the same on a GL window and on the Null backend.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/FrameTimeSmoother.h"
#include "Framework/Engine/hge.h"
#include "Platform/Video/Backend.h"

// What the Win+Tab path asks of the operating system. Linux has no such hook: the default
// answers that the system is not Vista or later, so the path stays inert; tests replace it.
class WinKeySystem {
public:
    virtual ~WinKeySystem() {}
    virtual bool IsVistaOrLater() { return false; }
    // Whether the key (a Windows virtual-key code) is down right now.
    virtual bool IsKeyDown(int key) = 0;
    // A synthetic key press sent on to the system.
    virtual void SendKeyPress(int key) { (void)key; }
};

class HGE_Impl : public HGE {
public:
    static HGE_Impl* Create();
    // The one engine object, or null before hgeCreate.
    static HGE_Impl* Instance();

    void HGE_CALL Release() override;

    bool HGE_CALL System_Initiate() override;
    void HGE_CALL System_Shutdown() override;
    bool HGE_CALL System_Start() override;
    const char* HGE_CALL System_GetErrorMessage() override { return m_error.c_str(); }
    void HGE_CALL System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool HGE_CALL System_Launch(const char* url) override;
    void HGE_CALL System_Snapshot(const char* filename = 0) override;

    void HGE_CALL System_SetStateBool(hgeBoolState state, bool value) override;
    void HGE_CALL System_SetStateFunc(hgeFuncState state, hgeCallback value) override;
    void HGE_CALL System_SetStateHwnd(hgeHwndState state, HWND value) override;
    void HGE_CALL System_SetStateInt(hgeIntState state, int value) override;
    void HGE_CALL System_SetStateString(hgeStringState state, const char* value) override;
    bool HGE_CALL System_GetStateBool(hgeBoolState state) override;
    hgeCallback HGE_CALL System_GetStateFunc(hgeFuncState state) override;
    HWND HGE_CALL System_GetStateHwnd(hgeHwndState state) override;
    int HGE_CALL System_GetStateInt(hgeIntState state) override;
    const char* HGE_CALL System_GetStateString(hgeStringState state) override;

    void* HGE_CALL Resource_Load(const char* filename, DWORD* size = 0) override;
    void HGE_CALL Resource_Free(void* res) override;
    bool HGE_CALL Resource_AttachPack(const char* filename, const char* password = 0) override;
    void HGE_CALL Resource_RemovePack(const char* filename) override;
    void HGE_CALL Resource_RemoveAllPacks() override;
    char* HGE_CALL Resource_MakePath(const char* filename = 0) override;
    char* HGE_CALL Resource_EnumFiles(const char* wildcard = 0) override;
    char* HGE_CALL Resource_EnumFolders(const char* wildcard = 0) override;

    void HGE_CALL Ini_SetInt(const char* section, const char* name, int value) override;
    int HGE_CALL Ini_GetInt(const char* section, const char* name, int def_val) override;
    void HGE_CALL Ini_SetFloat(const char* section, const char* name, float value) override;
    float HGE_CALL Ini_GetFloat(const char* section, const char* name, float def_val) override;
    void HGE_CALL Ini_SetString(const char* section, const char* name, const char* value) override;
    char* HGE_CALL Ini_GetString(const char* section, const char* name, const char* def_val) override;

    void HGE_CALL Random_Seed(int seed = 0) override;
    int HGE_CALL Random_Int(int min, int max) override;
    float HGE_CALL Random_Float(float min, float max) override;

    float HGE_CALL Timer_GetTime() override { return m_time; }
    float HGE_CALL Timer_GetDelta() override { return m_deltaTime; }
    int HGE_CALL Timer_GetFPS() override { return m_fps; }

    void HGE_CALL Input_GetMousePos(float* x, float* y) override;
    void HGE_CALL Input_SetMousePos(float x, float y) override;
    int HGE_CALL Input_GetMouseWheel() override { return m_wheel; }
    bool HGE_CALL Input_IsMouseOver() override { return m_mouseOver; }
    bool HGE_CALL Input_KeyDown(int key) override;
    bool HGE_CALL Input_KeyUp(int key) override;
    bool HGE_CALL Input_GetKeyState(int key) override;
    const char* HGE_CALL Input_GetKeyName(int key) override;
    int HGE_CALL Input_GetKey() override { return m_lastKey; }
    int HGE_CALL Input_GetChar() override { return m_lastChar; }
    bool HGE_CALL Input_GetEvent(hgeInputEvent* event) override;

    bool HGE_CALL Gfx_BeginScene(HTARGET target = 0) override;
    void HGE_CALL Gfx_EndScene() override;
    void HGE_CALL Gfx_Clear(DWORD color) override;
    void HGE_CALL Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF,
                                 float z = 0.5f) override;
    void HGE_CALL Gfx_RenderTriple(const hgeTriple* triple) override;
    void HGE_CALL Gfx_RenderQuad(const hgeQuad* quad) override;
    hgeVertex* HGE_CALL Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend,
                                       int* max_prim) override;
    void HGE_CALL Gfx_FinishBatch(int nprim) override;
    void HGE_CALL Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override;
    void HGE_CALL Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                   float hscale = 0, float vscale = 0) override;

    HTARGET HGE_CALL Target_Create(int width, int height, bool zbuffer) override;
    void HGE_CALL Target_Free(HTARGET target) override;
    HTEXTURE HGE_CALL Target_GetTexture(HTARGET target) override;

    HTEXTURE HGE_CALL Texture_Create(int width, int height) override;
    HTEXTURE HGE_CALL Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) override;
    void HGE_CALL Texture_Free(HTEXTURE tex) override;
    int HGE_CALL Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) override;
    int HGE_CALL Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) override;
    DWORD* HGE_CALL Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0,
                                 int width = 0, int height = 0) override;
    void HGE_CALL Texture_Unlock(HTEXTURE tex) override;

    void HGE_CALL SetWindowCursor(HCURSOR cursor) override;

    // --- Beyond the interface: the engine's own operations, reachable for the application layer,
    // tools and tests.

    // Switches between windowed and full-screen mode after asking the veto callback; notifies
    // afterwards. True when it switched.
    bool ToggleWindowedMode();
    // The low-level keyboard hook: sees every key press and release first. True swallows it.
    bool LowLevelKeyboardHook(int key, bool pressed);
    // Window activation (after the focus change): arms or cancels the full-screen return.
    void OnWindowActivate(bool active);
    // Null restores the default (inert on Linux).
    void SetWinKeySystem(WinKeySystem* system);
    bool IsForcedWindowed() const { return m_forcedWindowed; }
    float FullScreenReturnTime() const { return m_fullScreenReturnTime; }
    bool IsHookInstalled() const { return m_hookInstalled; }
    int MainLoopDepth() const { return m_loopDepth; }
    bool IsActive() const { return m_active; }
    int PacingExtraDelay() const { return m_pacingDelay; }

    // Runs the main loop as System_Start does, but the outermost loop returns after count
    // frames (frame and render) at most; for tools and tests that drive the engine frame by frame.
    bool RunFrames(int count);
    // The backend in use (null before System_Initiate).
    Video::Backend* GetBackend() { return m_backend.get(); }

private:
    struct Texture {
        uint32_t backendId = 0;
        int width = 0, height = 0;            // surface
        int originalWidth = 0, originalHeight = 0;  // image
        std::vector<uint32_t> argb;           // CPU copy, packed rows
        bool locked = false;
        bool lockReadOnly = true;
        int lockX = 0, lockY = 0, lockW = 0, lockH = 0;
    };

    HGE_Impl();
    ~HGE_Impl() override;

    void PostError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogLine(const std::string& line);
    double NowMs();
    void ComputeFixedDelta();
    bool MainLoop(int frameLimit);
    void ProcessEvents();
    void HandleEvent(const Video::BackendEvent& e);
    void BuildEvent(int type, int key, int chr, int wheel, bool repeat);
    void AttachTypedText(const std::string& utf8);
    void FocusChange(bool active);
    void ClearQueue();
    void UpdateCursor();
    int ModifierFlags() const;
    bool IsWinKeyDown(int key);
    bool ResendWinTab();

    // Graphics
    void InitLost();  // render states after the device exists or was reset
    void RenderBatch(bool endScene = false);
    void SetBlendMode(int blend);
    Texture* FindTexture(HTEXTURE tex);
    void ReleaseBinding(HTEXTURE tex);
    HTEXTURE AddTexture(int width, int height, std::vector<uint32_t>&& argb);

    int m_refCount = 0;
    std::unique_ptr<Video::Backend> m_backend;
    bool m_deviceReady = false;
    std::string m_error;

    // States
    bool m_windowed = false;
    bool m_zBuffer = false;
    bool m_textureFilter = true;
    bool m_useSound = true;
    bool m_dontSuspend = false;
    bool m_hideMouse = true;
    bool m_showSplash = true;
    bool m_textureClamp = false;
    bool m_framePacing = false;
    hgeCallback m_frameFunc = nullptr;
    hgeCallback m_renderFunc = nullptr;
    hgeCallback m_focusLostFunc = nullptr;
    hgeCallback m_focusGainFunc = nullptr;
    hgeCallback m_gfxRestoreFunc = nullptr;
    hgeCallback m_exitFunc = nullptr;
    hgeCallback m_windowedChangedFunc = nullptr;
    hgeCallback m_canSwitchWindowedFunc = nullptr;
    HWND m_hwndParent = nullptr;
    int m_screenWidth = 800, m_screenHeight = 600, m_screenBpp = 32;
    int m_sampleRate = 44100, m_fxVolume = 100, m_musVolume = 100, m_streamVolume = 100;
    int m_hgeFps = HGEFPS_UNLIMITED;
    int m_icon = 0;
    std::string m_title = "HGE";
    std::string m_iniFile, m_logFile;

    // Main loop and timer
    bool m_active = false;
    int m_loopDepth = 0;
    bool m_quit = false;
    double m_t0 = 0, m_t0fps = 0;
    int m_fixedDelta = 0;
    int m_pacingDelay = 0;
    std::unique_ptr<FrameTimeSmoother> m_smoother;
    float m_time = 0, m_deltaTime = 0;
    int m_fps = 0, m_frameCount = 0;
    unsigned m_seed = 0;

    // Window changes
    HCURSOR m_windowCursor = nullptr;  // null: the arrow cursor
    bool m_cursorShown = true;
    bool m_hookInstalled = false;
    bool m_forcedWindowed = false;
    float m_fullScreenReturnTime = -1.0f;
    WinKeySystem* m_winKeySystem = nullptr;
    std::unique_ptr<WinKeySystem> m_defaultWinKeySystem;

    // Input
    std::vector<hgeInputEvent> m_queue;
    size_t m_queueRead = 0;
    float m_mouseX = 0, m_mouseY = 0;
    bool m_mouseOver = false;
    int m_wheel = 0;
    int m_lastKey = 0, m_lastChar = 0;
    unsigned char m_keyEdges[256] = {};  // bit 0 pressed this frame, bit 1 released
    bool m_keyHeld[256] = {};
    bool m_capsLock = false, m_numLock = false, m_scrollLock = false;

    // Graphics
    static const int kVertexBufferSize = 4000;
    std::vector<hgeVertex> m_vertices;
    bool m_inScene = false;
    int m_nPrim = 0;
    int m_curPrimType = HGEPRIM_QUADS;
    int m_curBlendMode = -1;
    HTEXTURE m_curTexture = 0;
    HTEXTURE m_curTexture2 = 0;
    bool m_clip = false;
    int m_clipX = 0, m_clipY = 0, m_clipW = 0, m_clipH = 0;
    bool m_transform = false;
    float m_trX = 0, m_trY = 0, m_trDx = 0, m_trDy = 0, m_trRot = 0, m_trHScale = 1, m_trVScale = 1;

    std::map<HTEXTURE, Texture> m_textures;

    // Texts handed out as char*
    std::string m_iniString;
    std::string m_pathString;
    std::string m_enumFile, m_enumFolder;
    struct Enumeration;
    std::unique_ptr<Enumeration> m_fileEnum, m_folderEnum;
    char* Enumerate(std::unique_ptr<Enumeration>& en, std::string& out, const char* wildcard, bool folders);
};
