/*
 * Starts the engine in a fixed order, runs its frames and takes everything down again. The engine
 * interface calls plain static functions, which find the one current object through a global
 * pointer set by the constructor and pass control to its virtual methods. Init sets paths and
 * window states before starting the interface, then creates the managers that the frame and render
 * steps use. The destructor deletes the managers first and releases the interface last, since
 * logging goes through it. The free functions at the end pick and create a writable folder for
 * saved data.
 */
#include "Framework/CEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Framework/AudioManager.h"
#include "Framework/Track.h"
#include "Framework/CountBase.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/StringManager.h"
#include "Framework/Utils.h"
#include "Platform/System/DataPath.h"
#include "Platform/System/KnownFolders.h"
#include "Platform/System/MessageBox.h"

namespace TessikFramework {

namespace {

// Not owning; it follows the object constructed last.
CEngine* g_engine = nullptr;

const char kHintPrefix[] = "----HINT: ";
const char kWarningPrefix[] = "-WARNING: ";
const char kErrorPrefix[] = "ERORR: ";

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Copies source to target unless target exists (the settings shipped beside the game seed the
// user's copy once).
void CopyFileIfMissing(const std::string& source, const std::string& target) {
    std::vector<char> bytes;
    // Reading comes first, so a missing source leaves no empty target behind.
    if (!Platform::ReadDataFile(source, bytes)) return;
    // O_EXCL makes the open fail when the target exists, so settings the user already has are
    // never overwritten.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take fewer bytes than asked, so the loop goes on from what is done: after
        // 300 of 1000 bytes it asks for the other 700.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
}

}  // namespace

bool g_ExitConfirmation = true;

CEngine* GetEngine() { return g_engine; }

CEngine::CEngine() { g_engine = this; }

CEngine::~CEngine() {
    // Each step is logged whether or not its manager existed, but only while the engine
    // interface is there to write the engine log.
    delete m_stringManager;
    m_stringManager = nullptr;
    if (m_hge) LogHint("StringManager is destroyed.");

    delete m_entityManager;
    m_entityManager = nullptr;
    if (m_hge) {
        // Read after the delete, so the logged number is what is still alive once the manager is
        // gone.
        const int live = CCountBase::GetCount();
        m_hge->System_Log("%sEntityManager is destroyed (%d).", kHintPrefix, live);
        GetGameLog()->Info("EntityManager is destroyed: " + std::to_string(live));
    }

    delete m_audioManager;
    m_audioManager = nullptr;
    if (m_hge) {
        const int live = CTrack::GetLiveCount();
        m_hge->System_Log("%sAudioManager is destroyed (%d).", kHintPrefix, live);
        GetGameLog()->Info("AudioManager is destroyed: " + std::to_string(live));
    }

    if (m_resourceManager) {
        m_resourceManager->Purge(0);
        delete m_resourceManager;
        m_resourceManager = nullptr;
        if (m_hge) LogHint("ResourceManager is destroyed.");
    }

    if (m_hge) {
        m_hge->System_Shutdown();
        // The reference is still held after the shutdown, so this line can be logged; m_hge must
        // not be used after the release that follows.
        LogHint("HGE is destroyed.");
        m_hge->Release();
        m_hge = nullptr;
    }

    // If another engine object was constructed since, the pointer belongs to that one and has to
    // stay.
    if (g_engine == this) g_engine = nullptr;
}

bool CEngine::Update(float) { return false; }
bool CEngine::Render() { return false; }
bool CEngine::OnGfxRestore() { return false; }
bool CEngine::OnFocusLost() { return false; }
bool CEngine::OnFocusGain() { return false; }
bool CEngine::OnExit() { return true; }

void CEngine::LogHint(const std::string& text) {
    if (m_hge) m_hge->System_Log("%s%s", kHintPrefix, text.c_str());
    // The game log gets the line even when there is no engine interface to write the engine log.
    GetGameLog()->Info(text);
}

void CEngine::LogWarning(const std::string& text) {
    if (m_hge) m_hge->System_Log("%s%s", kWarningPrefix, text.c_str());
    GetGameLog()->Warning(text);
}

void CEngine::LogError(const std::string& text) {
    if (m_hge) m_hge->System_Log("%s%s", kErrorPrefix, text.c_str());
    GetGameLog()->Error(text);
}

bool CEngine::Init() {
    m_audioManager = new AudioManager();
    if (!m_audioManager->OpenDevice())
        Platform::ShowMessageBox(nullptr, "Sound Card not detected. The game will continue without audio.",
                                 "Warning", Platform::MessageBoxIcon::Information);

    // One reference from here to the destructor; one taken earlier by a caller is given back.
    HGE* hge = hgeCreate(HGE_VERSION);
    // The new reference is taken before the old one is given back, so the count does not drop to
    // zero in between.
    if (m_hge) m_hge->Release();
    m_hge = hge;

    m_hge->System_SetState(HGE_FRAMEFUNC, &CEngine::FrameFunc);
    m_hge->System_SetState(HGE_RENDERFUNC, &CEngine::RenderFunc);
    m_hge->System_SetState(HGE_GFXRESTOREFUNC, &CEngine::GfxRestoreFunc);
    m_hge->System_SetState(HGE_FOCUSLOSTFUNC, &CEngine::FocusLostFunc);
    m_hge->System_SetState(HGE_FOCUSGAINFUNC, &CEngine::FocusGainFunc);
    m_hge->System_SetState(HGE_EXITFUNC, &CEngine::ExitFunc);

    // The names are simply joined, so the save folder has to end with a slash or be empty.
    const std::string iniPath = m_saveFolder + m_iniFile;
    const std::string logPath = m_saveFolder + m_logFile;
    if (!FileExists(iniPath)) CopyFileIfMissing(m_iniFile, iniPath);

    // Must be set before the Ini_Get calls below, which read the window, sound and language
    // settings from this file.
    m_hge->System_SetState(HGE_INIFILE, iniPath.c_str());
    m_hge->System_SetState(HGE_LOGFILE, logPath.c_str());

    CGameLog* log = GetGameLog();
    // The path comes before the header so that the header goes into the log in the save folder.
    log->SetPath(m_saveFolder + "Log.html");
    log->WriteHeader();

    log->Info("Production name: " + m_title + " ( version: " + m_version + " )");
    m_hge->System_Log("Production name: %s ( version: %s )", m_title.c_str(), m_version.c_str());

    m_hge->System_SetState(HGE_ICON, m_icon & 0xFFFF);
    m_hge->System_SetState(HGE_TITLE, m_title.c_str());
    m_hge->System_SetState(HGE_SCREENWIDTH, static_cast<int>(m_screenWidth));
    m_hge->System_SetState(HGE_SCREENHEIGHT, static_cast<int>(m_screenHeight));

    // Without an entry the game starts in full screen, and by the next line with the system mouse
    // hidden.
    m_hge->System_SetState(HGE_WINDOWED, m_hge->Ini_GetInt("SYSTEM", "Windowed", 0) != 0);
    m_hge->System_SetState(HGE_HIDEMOUSE, m_hge->Ini_GetInt("SYSTEM", "SysCursor", 0) == 0);

    m_hge->System_SetState(HGE_FPS, static_cast<int>(m_fps));
    m_hge->System_SetState(HGE_SHOWSPLASH, false);
    // Sound goes through the audio manager; the engine's own stays off.
    m_hge->System_SetState(HGE_USESOUND, false);

    // On failure the audio manager and the interface reference stay in place; the destructor
    // cleans them up. The managers further down are not created yet, which is why the frame and
    // render steps test for null.
    if (!m_hge->System_Initiate()) {
        LogError("Error HGE creating.");
        return false;
    }
    LogHint("HGE is created.");

    if (m_audioManager) {
        LogHint("AudioManager is created.");
        if (m_audioManager->HasDevice()) {
            // The fallbacks 1.0 and 0.8 equal the audio manager's own starting volumes.
            m_audioManager->SetSoundVolume(m_hge->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f));
            m_audioManager->SetMusicVolume(m_hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f), true);
            LogHint("Audio device is created.");
        } else {
            LogWarning("Audio device is NOT created.");
        }
    }

    // An empty name skips the pack altogether, while a named pack that cannot be attached makes
    // Init fail. It has to be attached before the resource script is opened, so that resources can
    // come from it.
    if (!m_packName.empty() && !m_hge->Resource_AttachPack(m_packName.c_str(), m_packPassword.c_str())) {
        LogError("Error ResPack attaching.");
        return false;
    }

    if (!m_resourceScript.empty()) {
        m_resourceManager = new hgeResourceManager(m_resourceScript.c_str());
        LogHint("ResourceManager is created. Resource file: " + m_resourceScript);
        // A failed precache only earns a warning and Init goes on.
        if (m_resourceManager->Precache(1))
            LogHint("Init resource group is loaded.");
        else
            LogWarning("Init resource group is NOT loaded.");
    } else {
        LogWarning("Resource file is not used.");
    }

    m_entityManager = new EntityManager();
    LogHint("EntityManager is created.");

    m_stringManager = new StringManager();
    const int language = m_hge->Ini_GetInt("SYSTEM", "Language", 0);
    // The language number is itself the key: Language=2 looks up the entry "2" in LANGUAGES, and a
    // missing entry falls back to the English table.
    const char* file = m_hge->Ini_GetString("LANGUAGES", std::to_string(language).c_str(), "data\\Text\\English.txt");
    m_stringManager->LoadTable(std::string(file ? file : "").c_str());
    LogHint("StringManager is created.");
    return true;
}

bool CEngine::Frame() {
    if (!m_hge) return m_exitFlag;
    // The scale affects entities, audio and the virtual Update alike: at 0.5 a frame of 0.02
    // seconds counts as 0.01, so music fades slow down too.
    const float dt = m_hge->Timer_GetDelta() * m_timeScale;
    m_hge->Input_GetMousePos(&m_mouseX, &m_mouseY);
    if (m_entityManager) m_entityManager->Update(dt);
    if (m_audioManager) m_audioManager->Update(dt);
    ReportFailedBrowserLaunches();
    // Called last, so a derived class sees this frame's mouse position and entities that have
    // already been updated.
    Update(dt);
    return m_exitFlag;
}

bool CEngine::RenderScene() {
    if (!m_hge) return false;
    m_hge->Gfx_BeginScene(0);
    m_hge->Gfx_Clear(m_clearColour);
    // Entities are drawn first, so what the virtual Render draws lies over them, and the cursor
    // sprite over both.
    if (m_entityManager) m_entityManager->Render();
    Render();
    // The sprite stands in for the system mouse, so it is drawn only while that is hidden and the
    // mouse is over the window.
    if (m_hge->System_GetState(HGE_HIDEMOUSE) && m_hge->Input_IsMouseOver() && m_customCursor &&
        m_resourceManager) {
        if (hgeSprite* cursor = m_resourceManager->GetSprite(m_cursorSprite.c_str()))
            cursor->Render(m_mouseX, m_mouseY);
    }
    m_hge->Gfx_EndScene();
    return false;
}

void CEngine::Run() {
    if (!m_hge) return;
    m_hge->Random_Seed(0);
    m_hge->System_Start();
}

void CEngine::RenderFrameRect(float x, float y, float w, float h, int count, DWORD colour) {
    if (!m_hge) return;
    for (int i = 0; i < count; ++i) {
        // The rectangle is centred on (x, y) and each ring lies one unit further out: with x 100
        // and w 20 the sides are at 90 and 110, then at 89 and 111.
        const float hw = w / 2 + i, hh = h / 2 + i;
        m_hge->Gfx_RenderLine(x - hw - 1, y - hh, x + hw, y - hh, colour, 0.5f);
        m_hge->Gfx_RenderLine(x + hw, y - hh, x + hw, y + hh, colour, 0.5f);
        m_hge->Gfx_RenderLine(x + hw, y + hh, x - hw, y + hh, colour, 0.5f);
        m_hge->Gfx_RenderLine(x - hw, y + hh, x - hw, y - hh, colour, 0.5f);
    }
}

// With no engine object left the answer is true, which ends the engine's main loop.
bool CEngine::FrameFunc() { return g_engine ? g_engine->Frame() : true; }
bool CEngine::RenderFunc() { return g_engine ? g_engine->RenderScene() : false; }
bool CEngine::GfxRestoreFunc() { return g_engine ? g_engine->OnGfxRestore() : false; }
bool CEngine::FocusLostFunc() { return g_engine ? g_engine->OnFocusLost() : false; }
bool CEngine::FocusGainFunc() { return g_engine ? g_engine->OnFocusGain() : false; }

bool CEngine::ExitFunc() {
    // With confirmation switched off, or with no engine object, the exit is allowed without asking
    // OnExit.
    if (!g_ExitConfirmation || !g_engine) return true;
    return g_engine->OnExit();
}

}  // namespace TessikFramework


namespace {

// Appends each component of sub to base (which ends with "/" or is empty), creating it.
std::string AppendAndCreate(std::string base, const std::string& sub) {
    // mkdir makes one level at a time, so every prefix is created in turn: "a/b" under "/x/" makes
    // "/x/a/" and then "/x/a/b/".
    for (const std::string& part : Platform::SplitPathComponents(sub)) {
        base += part;
        base += '/';
        ::mkdir(base.c_str(), 0777);  // an existing folder is fine
    }
    return base;
}

}  // namespace

bool IsVistaOrLater() {
    // The check chose between two generations of Windows' folder rules; the XDG layout has one.
    return true;
}

std::string GetSpecialFolderPath(const std::string& subFolder, int folderId) {
    std::string folder;
    if (!Platform::GetKnownFolder(folderId, folder)) return std::string();
    // AppendAndCreate adds names directly to the base, so a missing slash would fuse the folder
    // with its first subfolder.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return AppendAndCreate(folder, subFolder);
}

std::string CreateFolderPath(const std::string& path) {
    std::string base;
    // A leading slash of either kind makes the path start at the root; otherwise the folders are
    // created relative to the working directory.
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) base = "/";
    return AppendAndCreate(base, path);
}

bool IsFolderWritable(const std::string& folder) {
    // The file name is appended as it is, so the folder has to end with a slash.
    const std::string probe = Platform::NormalizeSlashes(folder + "writetest.dat");
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    // Bytes are really written, because a full disk may still let an empty file be created.
    ok = ok && ::write(fd, "12345", 5) > 0;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

std::string ChooseSaveFolder(const std::string& subFolder, const std::string& fallback) {
    // The order is the preference, and the first writable folder wins. Asking for a path also
    // creates it, so a candidate that is turned down may leave folders behind.
    for (int id : {Platform::FolderAppData, Platform::FolderCommonAppData, Platform::FolderLocalAppData}) {
        std::string folder = GetSpecialFolderPath(subFolder, id);
        if (IsFolderWritable(folder)) return folder;
    }
    GetGameLog()->Warning("Unable to find suitable folder to save data.");
    return fallback;
}
