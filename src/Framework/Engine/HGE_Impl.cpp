// The engine object: creation, states, start-up and shut-down, the main loop, the log, settings,
// random numbers and resources. Input is in HGE_ImplInput.cpp, drawing in HGE_ImplGraphics.cpp,
// textures in HGE_ImplTexture.cpp.
#include "Framework/Engine/HGE_Impl.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <stb/stb_image_write.h>

#include "Framework/Engine/IniFile.h"
#include "Platform/System/CodePage.h"
#include "Platform/System/DataPath.h"
#include "Platform/System/OpenUrl.h"

namespace {

// The one engine object of the process: made by the first Create, cleared when the last reference
// is released.
HGE_Impl* g_engine = nullptr;

// The Win+Tab path's view of the keyboard when no system was installed: the engine's own key
// state. The system is never Vista or later here, so nothing is ever sent.
class EngineWinKeySystem : public WinKeySystem {
public:
    // The engine owns this helper, so the raw pointer back to it stays valid for the helper's
    // whole life.
    explicit EngineWinKeySystem(HGE_Impl* engine) : m_engine(engine) {}
    bool IsKeyDown(int key) override { return m_engine->Input_GetKeyState(key); }

private:
    HGE_Impl* m_engine;
};

}  // namespace

extern "C" HGE* HGE_CALL hgeCreate(int ver) {
    // A caller built against another version gets null and takes no reference, so it has nothing
    // to release.
    if (ver != HGE_VERSION) return nullptr;
    return HGE_Impl::Create();
}

// Each call adds a reference that one Release must balance. Instance hands out the same pointer
// without counting it.
HGE_Impl* HGE_Impl::Create() {
    if (!g_engine) g_engine = new HGE_Impl();
    ++g_engine->m_refCount;
    return g_engine;
}

HGE_Impl* HGE_Impl::Instance() { return g_engine; }

HGE_Impl::HGE_Impl() : m_vertices(kVertexBufferSize) {
    m_defaultWinKeySystem.reset(new EngineWinKeySystem(this));
    m_winKeySystem = m_defaultWinKeySystem.get();
}

HGE_Impl::~HGE_Impl() {}

// Shutdown runs while the object is still whole, because it writes to the log and frees textures.
// g_engine is cleared before the delete, so a later Create builds a new engine instead of
// returning a dead pointer.
void HGE_CALL HGE_Impl::Release() {
    if (--m_refCount > 0) return;
    if (m_backend) System_Shutdown();
    Resource_RemoveAllPacks();
    if (g_engine == this) g_engine = nullptr;
    delete this;  // the smoother goes with it
}

// ---------------------------------------------------------------------------------------------
// Log and errors

void HGE_Impl::LogLine(const std::string& line) {
    if (m_logFile.empty()) return;
    // The file is opened in append mode and closed again for each line, so what was logged is
    // already handed over if the program dies later. A line that can't be written is dropped
    // silently.
    FILE* f = Platform::OpenDataFile(m_logFile, "a");
    if (!f) return;
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

// Formats in two passes: the first only measures, the second writes. The first pass works on a
// copy because vsnprintf uses up the argument list. For a result of 5 characters the string is
// made 6 long, for the terminating zero, and then trimmed to 5. An empty result or a formatting
// error gives an empty string.
static std::string FormatV(const char* format, va_list args) {
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(size_t(n));
    return out;
}

void HGE_CALL HGE_Impl::System_Log(const char* format, ...) {
    // Without a log there is no point in formatting the text.
    if (m_logFile.empty()) return;
    va_list args;
    va_start(args, format);
    std::string line = FormatV(format, args);
    va_end(args);
    LogLine(line);
}

void HGE_Impl::PostError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The message is kept even when no log is open, and replaces the previous one.
    m_error = FormatV(format, args);
    va_end(args);
    LogLine(m_error);
}

// ---------------------------------------------------------------------------------------------
// States

void HGE_CALL HGE_Impl::System_SetStateBool(hgeBoolState state, bool value) {
    switch (state) {
    case HGE_WINDOWED:
        if (m_inScene) break;  // never switch in the middle of a scene
        if (m_backend && value != m_windowed) {
            if (!m_backend->SetWindowed(value)) {
                // m_windowed keeps its old value here, so it goes on matching what the window
                // really shows.
                PostError("Can't switch to %s mode", value ? "windowed" : "full-screen");
                break;
            }
            // Set before the restore function is called, so that function already reads the new
            // mode.
            m_windowed = value;
            // The device is reset: its states are set up again and the application told.
            InitLost();
            if (m_gfxRestoreFunc) m_gfxRestoreFunc();
        } else {
            // Before start-up the value is only noted; System_Initiate passes it to the window.
            m_windowed = value;
        }
        break;
    case HGE_ZBUFFER:
        if (!m_backend) m_zBuffer = value;
        break;
    case HGE_TEXTUREFILTER:
        // What is already batched is drawn while the old filter flag still holds.
        if (m_deviceReady) RenderBatch();
        m_textureFilter = value;
        break;
    case HGE_USESOUND:
        m_useSound = value;
        break;
    case HGE_DONTSUSPEND:
        m_dontSuspend = value;
        break;
    case HGE_HIDEMOUSE:
        m_hideMouse = value;
        UpdateCursor();
        break;
    case HGE_SHOWSPLASH:
        m_showSplash = value;
        break;
    case HGE_TEXTURECLAMP:
        if (value != m_textureClamp) {
            m_textureClamp = value;
            if (m_deviceReady) {
                RenderBatch();
                // The device state changes after the pending batch has gone out, so quads queued
                // earlier keep the old addressing.
                m_backend->SetRenderState(Video::RenderState::Stage0AddressClamp, value ? 1 : 0);
            }
        }
        break;
    case HGE_FRAMEPACING:
        m_framePacing = value;
        // Dropping the delay returns the loop to its plain fixed frame time at once. The smoother,
        // if there is one, keeps its average.
        if (!value) m_pacingDelay = 0;
        break;
    default:
        break;
    }
}

bool HGE_CALL HGE_Impl::System_GetStateBool(hgeBoolState state) {
    switch (state) {
    case HGE_WINDOWED: return m_windowed;
    case HGE_ZBUFFER: return m_zBuffer;
    case HGE_TEXTUREFILTER: return m_textureFilter;
    case HGE_USESOUND: return m_useSound;
    case HGE_DONTSUSPEND: return m_dontSuspend;
    case HGE_HIDEMOUSE: return m_hideMouse;
    case HGE_SHOWSPLASH: return m_showSplash;
    case HGE_TEXTURECLAMP: return m_textureClamp;
    case HGE_FRAMEPACING: return false;  // write-only
    default: return false;
    }
}

void HGE_CALL HGE_Impl::System_SetStateFunc(hgeFuncState state, hgeCallback value) {
    switch (state) {
    case HGE_FRAMEFUNC: m_frameFunc = value; break;
    case HGE_RENDERFUNC: m_renderFunc = value; break;
    case HGE_FOCUSLOSTFUNC: m_focusLostFunc = value; break;
    case HGE_FOCUSGAINFUNC: m_focusGainFunc = value; break;
    case HGE_GFXRESTOREFUNC: m_gfxRestoreFunc = value; break;
    case HGE_EXITFUNC: m_exitFunc = value; break;
    case HGE_WINDOWEDCHANGEDFUNC: m_windowedChangedFunc = value; break;
    case HGE_CANSWITCHWINDOWEDFUNC: m_canSwitchWindowedFunc = value; break;
    default: break;
    }
}

hgeCallback HGE_CALL HGE_Impl::System_GetStateFunc(hgeFuncState state) {
    switch (state) {
    case HGE_FRAMEFUNC: return m_frameFunc;
    case HGE_RENDERFUNC: return m_renderFunc;
    case HGE_FOCUSLOSTFUNC: return m_focusLostFunc;
    case HGE_FOCUSGAINFUNC: return m_focusGainFunc;
    case HGE_GFXRESTOREFUNC: return m_gfxRestoreFunc;
    case HGE_EXITFUNC: return m_exitFunc;
    default: return nullptr;  // the two windowed-mode callbacks are not readable
    }
}

void HGE_CALL HGE_Impl::System_SetStateHwnd(hgeHwndState state, HWND value) {
    // The parent window is taken only before start-up; afterwards the call has no effect.
    if (state == HGE_HWNDPARENT && !m_backend) m_hwndParent = value;
}

HWND HGE_CALL HGE_Impl::System_GetStateHwnd(hgeHwndState state) {
    switch (state) {
    case HGE_HWND: return m_backend ? m_backend->NativeWindow() : nullptr;
    case HGE_HWNDPARENT: return m_hwndParent;
    default: return nullptr;
    }
}

// Cuts to whole milliseconds: 60 frames a second give 16. Zero or a negative rate means no fixed
// time, and a rate above 1000 also ends at 0.
void HGE_Impl::ComputeFixedDelta() { m_fixedDelta = m_hgeFps > 0 ? int(1000.0f / float(m_hgeFps)) : 0; }

void HGE_CALL HGE_Impl::System_SetStateInt(hgeIntState state, int value) {
    switch (state) {
    case HGE_SCREENWIDTH:
        // The size is fixed once the window exists, and values below 1 are ignored.
        if (!m_backend && value > 0) m_screenWidth = value;
        break;
    case HGE_SCREENHEIGHT:
        if (!m_backend && value > 0) m_screenHeight = value;
        break;
    case HGE_SCREENBPP:
        if (!m_backend) m_screenBpp = value;
        break;
    case HGE_SAMPLERATE: m_sampleRate = value; break;
    // The three volumes are percentages, so 130 is stored as 100 and -5 as 0.
    case HGE_FXVOLUME: m_fxVolume = value < 0 ? 0 : value > 100 ? 100 : value; break;
    case HGE_MUSVOLUME: m_musVolume = value < 0 ? 0 : value > 100 ? 100 : value; break;
    case HGE_STREAMVOLUME: m_streamVolume = value < 0 ? 0 : value > 100 ? 100 : value; break;
    case HGE_FPS:
        // The rate is left alone while a scene is being drawn.
        if (m_inScene) break;
        m_hgeFps = value;
        ComputeFixedDelta();
        break;
    case HGE_ICON: m_icon = value; break;
    default: break;
    }
}

int HGE_CALL HGE_Impl::System_GetStateInt(hgeIntState state) {
    switch (state) {
    case HGE_SCREENWIDTH: return m_screenWidth;
    case HGE_SCREENHEIGHT: return m_screenHeight;
    case HGE_SCREENBPP: return m_screenBpp;
    case HGE_SAMPLERATE: return m_sampleRate;
    case HGE_FXVOLUME: return m_fxVolume;
    case HGE_MUSVOLUME: return m_musVolume;
    case HGE_STREAMVOLUME: return m_streamVolume;
    case HGE_FPS: return m_hgeFps;
    case HGE_POWERSTATUS: return -1;  // unsupported
    case HGE_ICON: return m_icon;
    default: return 0;
    }
}

void HGE_CALL HGE_Impl::System_SetStateString(hgeStringState state, const char* value) {
    // Null counts as empty, since a std::string must not be built from a null pointer.
    const std::string v = value ? value : "";
    switch (state) {
    case HGE_TITLE:
        m_title = v;
        // The title is stored in code page 1250, as given, and converted to UTF-8 only on its way
        // to the window.
        if (m_backend) m_backend->SetTitle(Platform::Cp1250ToUtf8(m_title));
        break;
    case HGE_INIFILE:
        m_iniFile = v;
        break;
    case HGE_LOGFILE: {
        // A new log starts empty; a log that cannot be created is switched off.
        m_logFile = v;
        if (m_logFile.empty()) break;
        FILE* f = Platform::OpenDataFile(m_logFile, "w");
        if (f)
            std::fclose(f);
        else
            m_logFile.clear();
        break;
    }
    default:
        break;
    }
}

// The pointers lead into the stored strings and hold only until the same state is set again.
const char* HGE_CALL HGE_Impl::System_GetStateString(hgeStringState state) {
    switch (state) {
    case HGE_TITLE: return m_title.c_str();
    case HGE_INIFILE: return m_iniFile.empty() ? nullptr : m_iniFile.c_str();
    case HGE_LOGFILE: return m_logFile.empty() ? nullptr : m_logFile.c_str();
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up, shut-down, main loop

double HGE_Impl::NowMs() { return m_backend ? m_backend->GetTime() * 1000.0 : 0.0; }

bool HGE_CALL HGE_Impl::System_Initiate() {
    // A second call succeeds without touching the running window, so states such as the screen
    // size must be set before the first one.
    if (m_backend) return true;

    System_Log("%s", "HGE Started..");
    System_Log("HGE version: %X.%X", HGE_VERSION >> 8, HGE_VERSION & 0xFF);
    System_Log("Application: %s", m_title.c_str());

    m_backend = Video::CreateBackend();
    if (!m_backend) {
        PostError("%s", "Can't create the video backend");
        return false;
    }
    Video::WindowConfig config;
    config.width = m_screenWidth;
    config.height = m_screenHeight;
    config.windowed = m_windowed;
    config.hideMouse = m_hideMouse;
    config.title = Platform::Cp1250ToUtf8(m_title);
    if (!m_backend->Open(config)) {
        PostError("%s", "Can't create window");
        // A non-null m_backend marks a running engine throughout this class. Resetting it lets a
        // later call try again.
        m_backend.reset();
        return false;
    }
    // Black until the first frame is drawn, whatever the window system shows meanwhile.
    m_backend->PaintBlack();
    System_Log("Renderer: %s", m_backend->RendererName().c_str());
    System_Log("Mode: %d x %d (%s)", m_screenWidth, m_screenHeight, m_windowed ? "windowed" : "full screen");

    m_deviceReady = true;
    InitLost();
    ComputeFixedDelta();
    // Both clocks start here, so the time spent opening the window does not count towards the
    // first frame.
    m_t0 = m_t0fps = NowMs();
    m_time = m_deltaTime = 0;
    m_fps = m_frameCount = 0;
    m_cursorShown = !config.hideMouse;
    UpdateCursor();

    System_Log("%s", "Init done.");
    System_Log("%s", "");
    m_backend->PaintBlack();
    m_hookInstalled = true;
    return true;
}

// Puts the engine back to its state before start-up but leaves the object and its references
// alone, so System_Initiate can be called again. A frame function may call this too: the main loop
// tests the backend at its next turn and leaves.
void HGE_CALL HGE_Impl::System_Shutdown() {
    System_Log("%s", "Finishing..");
    m_hookInstalled = false;
    ClearQueue();
    if (m_backend) {
        // The textures belong to the backend and must be deleted before it closes.
        for (auto& t : m_textures) m_backend->DeleteTexture(t.second.backendId);
        m_textures.clear();
        m_backend->Close();
        m_backend.reset();
    }
    m_deviceReady = false;
    m_inScene = false;
    m_nPrim = 0;
    m_curTexture = m_curTexture2 = 0;
    m_curBlendMode = -1;
    System_Log("%s", "The End.");
}

bool HGE_CALL HGE_Impl::System_Start() { return MainLoop(0); }

// Zero or a negative count succeeds without running anything. It must not reach MainLoop, where 0
// means no limit.
bool HGE_Impl::RunFrames(int count) { return count > 0 ? MainLoop(count) : true; }

// Each turn handles events, then either waits or runs one frame. It returns false only when the
// backend or the frame function is missing at the start; quitting, a shutdown, a frame function
// that returns true and the frame limit all end it with true. A frame function may start a nested
// loop, which m_loopDepth tracks.
bool HGE_Impl::MainLoop(int frameLimit) {
    if (!m_backend) {
        PostError("%s", "System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!m_frameFunc) {
        PostError("%s", "System_Start: No frame function defined");
        return false;
    }

    ++m_loopDepth;
    m_active = true;
    UpdateCursor();
    const float outerDelta = m_deltaTime;
    int frames = 0;

    for (;;) {
        ProcessEvents();
        if (m_quit || !m_backend) break;

        // While suspended the loop still handles events, so it can notice becoming active again,
        // and sleeps to spare the processor.
        if (!m_active && !m_dontSuspend) {
            m_backend->Sleep(1);
            continue;
        }

        // Setting the time to -1 after the toggle switches the timer off, so it fires once.
        if (m_fullScreenReturnTime > 0 && m_time >= m_fullScreenReturnTime) {
            ToggleWindowedMode();
            m_fullScreenReturnTime = -1;
        }

        const double dt = NowMs() - m_t0;
        double required = double(m_fixedDelta) + double(m_pacingDelay);
        // At least a millisecond must pass, even with no fixed time set, so a frame never starts
        // with a delta of zero.
        if (required < 1.0) required = 1.0;
        if (dt < required) {
            const double wait = required - dt;
            // Sleeps may overrun, so the wait stops about two milliseconds early and goes on in
            // short steps. With 20 ms required and 12.5 passed, 7.5 remain: sleep 5, then look
            // again. Events are handled between the steps.
            m_backend->Sleep(wait > 3.0 ? int(wait) - 2 : 1);
            continue;
        }

        m_deltaTime = float(dt / 1000.0);
        // After a long stall, such as a suspension, the game must not leap ahead. A gap of 5
        // seconds counts as 0.016 with a fixed time of 16 ms, or as 0.01 without one.
        if (m_deltaTime > 0.2f) m_deltaTime = m_fixedDelta ? float(m_fixedDelta) / 1000.0f : 0.01f;
        m_time += m_deltaTime;
        // Taken before the frame's work, so the time this work needs is part of the next wait
        // rather than added to it.
        m_t0 = NowMs();
        if (m_t0 - m_t0fps <= 1000.0) {
            ++m_frameCount;
        } else {
            // The frame that closes the one-second window publishes the count but is not counted
            // itself.
            m_fps = m_frameCount;
            m_frameCount = 0;
            m_t0fps = m_t0;
        }

        // The callback is tested again on each frame because it may have been cleared since. When
        // it returns true the loop ends without rendering that frame.
        if (!m_frameFunc || m_frameFunc()) break;
        if (m_renderFunc) m_renderFunc();

        if (m_framePacing) {
            if (!m_smoother) m_smoother.reset(new FrameTimeSmoother());
            // If the frame shut the engine down, NowMs gives 0 and this turns negative. It must be
            // caught before the conversion to unsigned.
            const double spent = NowMs() - m_t0;
            // Takes effect from the next frame. A smoothed time of 60 ms gives 1000 / 60 = 16
            // whole frames and a period of 1000 / 16 = 62 ms, so with a fixed time of 16 the extra
            // delay is 46.
            m_pacingDelay = m_smoother->ComputeExtraDelay(spent > 0 ? unsigned(spent) : 0u, m_fixedDelta);
        }

        // Emptied after a full frame only: the waiting turns above skip this, so what arrives
        // during a wait is still there when the frame function runs.
        ClearQueue();
        if (frameLimit > 0 && ++frames >= frameLimit) break;
    }

    // The breaks inside the loop jump over the clearing above, so it is repeated here.
    ClearQueue();
    // Only the outermost loop clears m_quit. A nested loop leaves it set, so a quit request ends
    // the outer loops as well.
    if (--m_loopDepth == 0) {
        m_active = false;
        m_quit = false;
        UpdateCursor();
    } else {
        // The frame that started the nested loop goes on with its own frame time.
        m_deltaTime = outerDelta;
    }
    return true;
}

bool HGE_CALL HGE_Impl::System_Launch(const char* url) {
    if (!url) return false;
    return Platform::OpenWebAddress(Platform::Cp1250ToUtf8(url));
}

// Receives the encoded image piece by piece; context is the open file.
static void WriteToFile(void* context, void* data, int size) {
    if (size > 0) std::fwrite(data, 1, size_t(size), static_cast<FILE*>(context));
}

void HGE_CALL HGE_Impl::System_Snapshot(const char* filename) {
    if (!m_backend) return;
    std::string name;
    if (filename && *filename) {
        name = filename;
    } else {
        // Takes the first free name: with shot000.bmp and shot001.bmp present it is shot002.bmp.
        // When all thousand are taken, no picture is made.
        for (int i = 0; i < 1000; ++i) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "shot%03d.bmp", i);
            std::string resolved;
            if (!Platform::ResolveDataPath(buf, resolved)) {
                name = buf;
                break;
            }
        }
        if (name.empty()) return;
    }
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    // The pixels are read before the file is opened, so a failed read leaves no empty file behind.
    if (!m_backend->ReadPixels(argb, w, h) || w <= 0 || h <= 0) {
        PostError("%s", "Can't take a snapshot");
        return;
    }
    std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
    // Drops the alpha byte and stores red, green, blue: 0xFF102030 becomes 10, 20, 30 in
    // hexadecimal. The double bound covers a pixel array that does not match the reported size.
    for (size_t i = 0; i < argb.size() && i * 3 + 2 < rgb.size(); ++i) {
        rgb[i * 3 + 0] = (argb[i] >> 16) & 0xFF;
        rgb[i * 3 + 1] = (argb[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = argb[i] & 0xFF;
    }
    FILE* f = Platform::OpenDataFile(name, "wb");
    if (!f) {
        PostError("Can't write snapshot: %s", name.c_str());
        return;
    }
    stbi_write_bmp_to_func(WriteToFile, f, w, h, 3, rgb.data());
    std::fclose(f);
}

// ---------------------------------------------------------------------------------------------
// Settings

void HGE_CALL HGE_Impl::Ini_SetInt(const char* section, const char* name, int value) {
    Ini_SetString(section, name, std::to_string(value).c_str());
}

int HGE_CALL HGE_Impl::Ini_GetInt(const char* section, const char* name, int def_val) {
    std::string v;
    // The default also stands in for a value that is present but empty, unlike in Ini_GetString,
    // which returns the empty text.
    if (m_iniFile.empty() || !section || !name || !IniFile::Read(m_iniFile, section, name, v) || v.empty())
        return def_val;
    return IniFile::ToInt(v);
}

void HGE_CALL HGE_Impl::Ini_SetFloat(const char* section, const char* name, float value) {
    Ini_SetString(section, name, IniFile::FromFloat(value).c_str());
}

float HGE_CALL HGE_Impl::Ini_GetFloat(const char* section, const char* name, float def_val) {
    std::string v;
    if (m_iniFile.empty() || !section || !name || !IniFile::Read(m_iniFile, section, name, v) || v.empty())
        return def_val;
    return IniFile::ToFloat(v);
}

void HGE_CALL HGE_Impl::Ini_SetString(const char* section, const char* name, const char* value) {
    // Without a settings file the value is dropped silently; a null value is written as empty
    // text.
    if (m_iniFile.empty() || !section || !name) return;
    if (!IniFile::Write(m_iniFile, section, name, value ? value : ""))
        System_Log("Can't write settings file: %s", m_iniFile.c_str());
}

char* HGE_CALL HGE_Impl::Ini_GetString(const char* section, const char* name, const char* def_val) {
    std::string v;
    if (!m_iniFile.empty() && section && name && IniFile::Read(m_iniFile, section, name, v))
        m_iniString = v;
    else
        m_iniString = def_val ? def_val : "";
    // Points into one string shared by all calls, so the next Ini_GetString overwrites it. Copy
    // the text before asking for another.
    return &m_iniString[0];
}

// ---------------------------------------------------------------------------------------------
// Random numbers: a small linear congruential generator, so a fixed seed repeats its sequence.

void HGE_CALL HGE_Impl::Random_Seed(int seed) {
    // Zero asks for a seed from the clock, so it can't be used to repeat a sequence. The mask
    // keeps the value within a positive int.
    if (!seed) {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        seed = int(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() & 0x7FFFFFFF);
    }
    m_seed = unsigned(seed);
}

int HGE_CALL HGE_Impl::Random_Int(int min, int max) {
    if (max < min) std::swap(min, max);
    m_seed = 214013u * m_seed + 2531011u;
    // Worked out in 64 bits because the span from the lowest to the highest int does not fit in
    // 32. The 1 makes max itself a possible result.
    const unsigned long long range = (unsigned long long)((long long)max - (long long)min) + 1ull;
    // The low bits of such a generator repeat quickly, so higher bits are mixed into them before
    // the remainder is taken. After seed 1 the state is 2745024, r is 2744979 and r % 6 is 3, so
    // Random_Int(1, 6) returns 4.
    const unsigned r = m_seed ^ (m_seed >> 15);
    return int((long long)min + (long long)(r % range));
}

float HGE_CALL HGE_Impl::Random_Float(float min, float max) {
    m_seed = 214013u * m_seed + 2531011u;
    // Uses the upper 16 bits, 0 to 65535, as a fraction from 0 to about 1. The limits are not
    // swapped: with min above max the value simply runs downwards from min.
    return min + float(m_seed >> 16) * (1.0f / 65535.0f) * (max - min);
}

// ---------------------------------------------------------------------------------------------
// Resources: whole files through the data-path resolver. There are no packs.

void* HGE_CALL HGE_Impl::Resource_Load(const char* filename, DWORD* size) {
    // Cleared first, so every failure below leaves the size at 0.
    if (size) *size = 0;
    if (!filename || !*filename) {
        PostError("%s", "Can't open file: (no name)");
        return nullptr;
    }
    std::vector<char> data;
    if (!Platform::ReadDataFile(filename, data)) {
        PostError("Can't open file: %s", filename);
        return nullptr;
    }
    // malloc(0) may return null, which would look like a failure, so an empty file gets one byte.
    // No zero is added after the data, so callers must go by the size. The block belongs to the
    // caller, who returns it through Resource_Free.
    void* out = std::malloc(data.empty() ? 1 : data.size());
    if (!out) {
        PostError("Can't read file: %s", filename);
        return nullptr;
    }
    if (!data.empty()) std::memcpy(out, data.data(), data.size());
    if (size) *size = DWORD(data.size());
    return out;
}

void HGE_CALL HGE_Impl::Resource_Free(void* res) { std::free(res); }

bool HGE_CALL HGE_Impl::Resource_AttachPack(const char* filename, const char* password) {
    (void)password;
    System_Log("Resource packs are not supported: %s", filename ? filename : "");
    // Callers see an ordinary failure; the password is not looked at.
    return false;
}

void HGE_CALL HGE_Impl::Resource_RemovePack(const char* filename) { (void)filename; }

void HGE_CALL HGE_Impl::Resource_RemoveAllPacks() {}

char* HGE_CALL HGE_Impl::Resource_MakePath(const char* filename) {
    if (!filename || !*filename) {
        char buf[4096];
        // The closing slash lets a caller append a file name directly. If the folder can't be
        // read, the relative form serves the same purpose.
        m_pathString = getcwd(buf, sizeof buf) ? std::string(buf) + "/" : std::string("./");
    } else {
        m_pathString = Platform::ResolvePathOrNormalize(filename);
    }
    // Shared by all calls: the next one overwrites the text.
    return &m_pathString[0];
}

// The names are collected in one go when a search starts, so files added or removed during it do
// not disturb it.
struct HGE_Impl::Enumeration {
    std::vector<std::string> names;
    size_t next = 0;
};

// A wildcard starts a new search and drops the old one; null continues it. Names come without
// their folder, and null marks the end. The state and the result string are passed in, so files
// and folders can be searched side by side, but two file searches can't be nested.
char* HGE_Impl::Enumerate(std::unique_ptr<Enumeration>& en, std::string& out, const char* wildcard,
                          bool folders) {
    if (wildcard) {
        en.reset(new Enumeration());
        std::string norm = Platform::NormalizeSlashes(wildcard);
        size_t slash = norm.find_last_of('/');
        std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : norm.substr(0, slash));
        std::string pattern = slash == std::string::npos ? norm : norm.substr(slash + 1);
        std::string resolved;
        if (Platform::ResolveDataPath(dir, resolved)) {
            if (DIR* d = opendir(resolved.c_str())) {
                while (struct dirent* e = readdir(d)) {
                    std::string name = e->d_name;
                    if (name == "." || name == "..") continue;
                    // Letter case is ignored, because names written for Windows may differ in case
                    // from the files on disk.
                    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
                    struct stat st;
                    // readdir gives bare names, so the folder is put in front. stat follows links:
                    // a link to a folder counts as a folder, and a broken link is passed over.
                    if (stat((resolved + "/" + name).c_str(), &st) != 0) continue;
                    if (bool(S_ISDIR(st.st_mode)) != folders) continue;
                    en->names.push_back(name);
                }
                closedir(d);
            }
        }
    }
    // A folder that was not found ends here as well, as an empty list. Dropping the list makes
    // further calls with null return null again.
    if (!en || en->next >= en->names.size()) {
        en.reset();
        return nullptr;
    }
    // The caller gets a copy outside the list, so it can change the text without harm. It holds
    // until the next call of the same kind.
    out = en->names[en->next++];
    return &out[0];
}

char* HGE_CALL HGE_Impl::Resource_EnumFiles(const char* wildcard) {
    return Enumerate(m_fileEnum, m_enumFile, wildcard, false);
}

char* HGE_CALL HGE_Impl::Resource_EnumFolders(const char* wildcard) {
    return Enumerate(m_folderEnum, m_enumFolder, wildcard, true);
}

// ---------------------------------------------------------------------------------------------
// Render targets need an off-screen surface the backends do not offer; nothing draws into one.

HTARGET HGE_CALL HGE_Impl::Target_Create(int width, int height, bool zbuffer) {
    (void)zbuffer;
    PostError("Can't create render target %d x %d: not supported", width, height);
    // Zero is the handle for no target, so callers can test for it.
    return 0;
}

void HGE_CALL HGE_Impl::Target_Free(HTARGET target) { (void)target; }

HTEXTURE HGE_CALL HGE_Impl::Target_GetTexture(HTARGET target) {
    (void)target;
    return 0;
}
