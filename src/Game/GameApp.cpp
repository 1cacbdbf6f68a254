#include "Game/GameApp.h"

#include <exception>
#include <string>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimExEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CrashHandler.h"
#include "Framework/DebugDraw.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/GameLog.h"
#include "Framework/Rect.h"
#include "Framework/StringManager.h"
#include "Framework/hgeFontEx.h"
#include "Game/GameResources.h"
#include "Platform/System/KnownFolders.h"
#include "Platform/System/MessageBox.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Common/LogoScreen.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Common/ScriptedScreen.h"
#include "Screens/LoadScreen/LoadScreen.h"
#include "Script/ScriptCall.h"

namespace {

const char kTitle[] = "Skellan Tobbel 2: Ostrel Kamby";
const char kStorageSubPath[] = "Dalmor Quenby\\Tobbel the Skellan 2\\";
const char kStringTable[] = "data\\Text\\Czech.txt";
const char kResourceScript[] = "data\\Resource\\main.res";
const char kPlayersFile[] = "data\\users.xml";
const char kExitDialog[] = "data/Lua/Screens/DialogYesNo.lua";
const char kWrongResolutionDialog[] = "data/Lua/Screens/DialogWrongResolution.lua";
const char kFirstCursor[] = "CursorArrow";
const int kIcon = 102;
const float kCursorLayer = 102401.0f;
const DWORD kVeilColour = 0xDD000000;

GameApp* g_gameApp = nullptr;

// The scripts' profile manager, asked afresh each time it is needed.
luabind::object FetchProfileManager() { return CScriptManager::GetInstance()->CallFunction<luabind::object>("GetProfileManager"); }

// False when the scripts gave no object to call methods on. A failed call of the function was
// reported already (and answers no object at all); a nil answer is reported here.
bool IsProfileManager(const luabind::object& manager) {
    if (!manager.is_valid()) return false;
    if (luabind::type(manager) != LUA_TNIL) return true;
    CScriptManager::GetInstance()->ReportErrorMessage("GetProfileManager gave no profile manager");
    return false;
}

}  // namespace

GameApp::GameApp() {
    g_gameApp = this;
    SetTitle(kTitle);
    SetVersion("");
    SetSaveFolder(FindStorageFolder(kStorageSubPath, "."));
    SetResourceScript(kResourceScript);
    SetScreenSize(1024, 768);
    InstallCrashHandler(GetSaveFolder(), GetTitle());
}

GameApp::~GameApp() {
    if (m_cursor) m_cursor->Destroy();
    m_cursor = nullptr;
    SetGameAppQueries(GameAppQueries());
    SetGameAppMouse(nullptr);
    // The state closes while the managers its objects touch still exist; the base classes
    // delete them afterwards.
    CScriptManager::GetInstance()->Close();
    // The fonts free their images through the engine interface, which is still there now.
    FontRegistry::DeleteAll();
    if (g_gameApp == this) g_gameApp = nullptr;
}

std::string GameApp::FindStorageFolder(const std::string& subPath, const std::string& fallback) {
    // "." is handed over but never used: the working folder is the empty path.
    (void)fallback;
    const std::string folder = GetSpecialFolderPath(subPath, Platform::FolderAppData);
    // An empty answer would probe the working folder; the player is told instead.
    if (!folder.empty() && IsFolderWritable(folder)) return folder;
    Platform::ShowMessageBox(nullptr, "Unable to find suitable folder to save data", "Storage path error",
                             Platform::MessageBoxIcon::Information);
    return std::string();
}

bool GameApp::Init() {
    StringManager::Instance()->Load(kStringTable);
    // The engine interface exists before the first script, so the scripts' engine functions
    // work while the start-up script runs.
    if (!m_hge) m_hge = hgeCreate(HGE_VERSION);
    SetIcon(kIcon);

    GameAppQueries queries;
    queries.isCustomCursorVisible = [this] { return IsCustomCursorVisible(); };
    queries.getMousePos = [this] { return GetMousePos(); };
    SetGameAppQueries(queries);
    SetGameAppMouse(&m_mouse);

    CScriptManager* host = CScriptManager::GetInstance();
    if (lua_State* L = host->GetState()) {
        try {
            RegisterGameApp(L);
        } catch (const std::exception& e) {
            host->ReportErrorMessage(std::string("RegisterGameApp: ") + e.what());
        }
    }
    GameManager::GetInstance()->Init();

    luabind::object profiles = FetchProfileManager();

    m_hge->System_SetState(HGE_INIFILE, (GetSaveFolder() + "app.ini").c_str());
    // Every start: full screen at half volume, whatever the file held.
    m_hge->Ini_SetFloat("SYSTEM", "MusicVolume", 0.5f);
    m_hge->Ini_SetFloat("SYSTEM", "SoundVolume", 0.5f);
    m_hge->Ini_SetInt("SYSTEM", "Windowed", 0);

    if (IsProfileManager(profiles)) {
        host->CallMethod(profiles, "SetStoragePath", GetSaveFolder());
        host->CallMethod(profiles, "SetPlayersFile", std::string(kPlayersFile));
        host->CallMethod(profiles, "LoadProfiles");
    }
    // The script value goes before the state may close.
    profiles = luabind::object();

    if (!CApplication::Init()) return false;

    LoadGameFonts(GameFontSet::Early);
    LoadGameAudio(GetAudioManager());

    m_hge->System_SetState(HGE_DONTSUSPEND, false);
    m_hge->System_SetState(HGE_TEXTURECLAMP, false);
    // The engine's own cursor sprite stays off; the game draws its cursor entity.
    TessikFramework::CEngine::SetCustomCursor(false);

    SetCustomCursor(std::string(kFirstCursor));
    SetCustomCursorVisible(host->CallFunction<bool>("IsCustomCursorVisible"));

    LoadGameFonts(GameFontSet::Late);

    TessikFramework::CEngine::SetCustomCursor(false);
    // The frames go on while the window is inactive, so the pause veil is drawn.
    m_hge->System_SetState(HGE_DONTSUSPEND, true);

    TessikFramework::CEntity* logo = new CLogoChain<CLoadScreen>(LogoChain::ScreenName(0));
    logo->SetLayer(1.0f);
    return true;
}

void GameApp::SetCustomCursor(const std::string& name) {
    if (name.empty()) {
        if (m_cursor) m_cursor->SetOpacity(0.0f);
        return;
    }
    bool hidden = false;
    if (m_cursor) {
        m_cursor->SetOpacity(1.0f);
        if (m_cursor->GetName() != name) {
            // The visible flag and the focus loss's hiding carry over apart, so that the focus
            // gain shows a cursor replaced while the window was inactive.
            hidden = m_cursor->IsHidden();
            m_cursor->Destroy();
        }
        if (m_cursor->IsAlive()) return;
    } else {
        m_cursorVisible = true;
    }
    EntityManager* manager = GetEntityManager();
    if (!manager) return;
    CAnimExEntity* cursor = new CAnimExEntity();
    cursor->SetName(name);
    cursor->SetAnimRef(name);
    cursor->SetLayer(kCursorLayer);
    cursor->Play();
    manager->AddEntity(cursor);
    if (hidden) cursor->Hide();
    cursor->SetVisible(m_cursorVisible);
    m_cursor = cursor;
}

void GameApp::SetCustomCursor(const std::string& name, float delay) {
    m_pendingCursor = name;
    m_pendingCursorDelay = delay;
}

void GameApp::SetCustomCursorVisible(bool visible) {
    m_cursorVisible = visible;
    if (m_cursor) m_cursor->SetVisible(visible);
    // The system pointer shows exactly when the custom cursor is off.
    if (m_hge) m_hge->System_SetState(HGE_HIDEMOUSE, visible);
}

bool GameApp::IsCustomCursorVisible() const { return m_cursor && m_cursor->IsVisible(); }

float GameApp::GetSoundVolume() const {
    AudioManager* audio = GetAudioManager();
    return audio ? audio->GetSoundVolume() : 0.5f;
}

float GameApp::GetMusicVolume() const {
    AudioManager* audio = GetAudioManager();
    return audio ? audio->GetMusicVolume() : 0.5f;
}

void GameApp::SetSoundVolume(float volume) {
    if (AudioManager* audio = GetAudioManager()) audio->SetSoundVolume(volume);
    if (m_hge) m_hge->Ini_SetFloat("SYSTEM", "SoundVolume", volume);
}

void GameApp::SetMusicVolume(float volume) {
    if (AudioManager* audio = GetAudioManager()) audio->SetMusicVolume(volume, false);
    if (m_hge) m_hge->Ini_SetFloat("SYSTEM", "MusicVolume", volume);
}

void GameApp::SetFullScreen(bool full) {
    CApplication::SetFullScreen(full);
    if (m_hge) m_hge->Ini_SetInt("SYSTEM", "Windowed", full ? 0 : 1);
}

void GameApp::Exit() { LoadScreen(kExitDialog); }

void GameApp::DoExit(bool exit) {
    SetExitFlag(exit);
    luabind::object profiles = FetchProfileManager();
    if (IsProfileManager(profiles)) CScriptManager::GetInstance()->CallMethod(profiles, "SaveProfiles");
}

hgeVector GameApp::GetMousePos() { return m_mouse.GetMousePos(); }

bool GameApp::Update(float dt) {
    if (!m_pendingCursor.empty()) {
        const float left = m_pendingCursorDelay - dt;
        if (left <= 0.0f) {
            m_pendingCursorDelay = 0.0f;
            // Emptied first: a cursor set from here on is a new request.
            const std::string name = m_pendingCursor;
            m_pendingCursor.clear();
            SetCustomCursor(name);
        } else {
            m_pendingCursorDelay = left;
        }
    }
    const hgeVector mouse = GetMousePos();
    if (m_cursor) m_cursor->SetXY(mouse.x, mouse.y);
    GameManager::GetInstance()->GetTimer().Update(dt);
    return CApplication::Update(dt);
}

bool GameApp::Render() {
    const bool answer = CApplication::Render();
    if (!m_active) {
        RenderFilledRect(Rect(0, 0, 1024, 768), kVeilColour);
        if (hgeFontEx* font = FontRegistry::Find("Bookman24Orange")) {
            const std::string text = StringManager::Instance()->GetString("PAUSE");
            font->Render(512, 384, HGETEXT_CENTER, text.c_str());
        }
    }
    return answer;
}

bool GameApp::OnFocusLost() {
    CApplication::OnFocusLost();
    if (m_cursor) m_cursor->Hide();
    m_active = false;
    // The veil is drawn at once: with nothing else to paint the window, it would show the last
    // frame until the loop draws again.
    if (m_hge) RenderScene();
    return false;
}

bool GameApp::OnFocusGain() {
    CApplication::OnFocusGain();
    if (m_cursor) m_cursor->Show();
    m_active = true;
    return false;
}

bool GameApp::OnExit() {
    DoExit(true);
    return false;
}

void GameApp::ShowWarning(const std::string&, const std::string&) {
    if (m_messageDialog) return;
    GetGameLog()->Debug("Display message");
    if (CScreenEx* current = GameManager::GetInstance()->GetCurrentScreen()) current->Stop();
    m_messageDialog = LoadScreen(kWrongResolutionDialog);
    CScriptManager::GetInstance()->CallFunction("ForceFullScreenSetting", true);
}

void GameApp::OnWindowedModeChanged() { CScriptManager::GetInstance()->CallFunction("OnWindowedModeChanged"); }

GameApp* GetGameApp() { return g_gameApp; }
