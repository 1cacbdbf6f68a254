#include "Script/Console.h"

#include "Framework/DebugDraw.h"
#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeFont.h"
#include "Framework/ResourceManager.h"
#include "Script/ScriptCall.h"

extern "C" {
#include <lua.h>
}

namespace {

const int kKeyTab = 9;
const int kKeyUp = 38;
const int kKeyDown = 40;
const int kKeyV = 86;
const int kKeyGrave = 192;

CConsole* g_console = nullptr;

// The console that waits in BlockExecution and the frame function it put aside.
CConsole* g_modalConsole = nullptr;
hgeCallback g_savedFrameFunc = nullptr;

// Only the blank counts: tabs and other control characters cannot be typed into the line.
std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// "source line: n" of the script one call level above the bound function; "?" without one.
void CallerPosition(lua_State* L, std::string& source, std::string& line) {
    source = "?";
    line = "?";
    lua_Debug ar;
    if (!L || !lua_getstack(L, 1, &ar) || !lua_getinfo(L, "Sl", &ar)) return;
    if (ar.source) source = ar.source;
    line = std::to_string(ar.currentline);
}

// A reference on the engine object only when one exists: the console never makes one.
class EngineRef {
public:
    EngineRef() : m_hge(HGE_Impl::Instance() ? hgeCreate(HGE_VERSION) : nullptr) {}
    ~EngineRef() {
        if (m_hge) m_hge->Release();
    }
    HGE* operator->() const { return m_hge; }
    explicit operator bool() const { return m_hge != nullptr; }

private:
    HGE* m_hge;
};

}  // namespace

CConsole* CConsole::GetInstance() {
    if (!g_console) {
        // Published (and counted, so it is never freed) before any script runs: a report made
        // while the scripts are told about it finds this console instead of making another.
        g_console = new CConsole();
        g_console->AddRef();
        CScriptManager* host = CScriptManager::GetInstance();
        host->SetGlobal("Console", g_console);
        host->CallFunction("RegisterConsoleCommands");
    }
    return g_console;
}

CConsole* CConsole::Existing() { return g_console; }

CConsole::CConsole() {
    SetName("app_console");
    SetZ(1000);
    SetVisible(false);
    SetPaused(true);
}

CConsole::~CConsole() {
    if (g_modalConsole == this) g_modalConsole = nullptr;
}

void CConsole::Activate() {
    SetPaused(false);
    m_input.clear();
}

void CConsole::AddLine(const std::string& text) {
    m_log.push_front(text);
    if (m_log.size() > kMaxLines) m_log.pop_back();
}

void CConsole::RegisterCommand(const std::string& name) {
    for (const std::string& command : m_commands)
        if (command == name) return;
    m_commands.push_back(name);
}

void CConsole::Update(float) {
    EngineRef hge;
    if (!hge) return;
    hgeInputEvent event;
    while (hge->Input_GetEvent(&event)) {
        if (event.type != INPUT_KEYDOWN) continue;
        if (!OnKeyDown(event.key, event.flags)) OnChar(event.chr);
    }
}

bool CConsole::OnKeyDown(int key, int flags) {
    const int size = static_cast<int>(m_history.size());
    switch (key) {
    case kKeyTab:
        AutoComplete();
        return true;
    case kKeyUp:
        if (m_historyIndex > 0) {
            --m_historyIndex;
            if (m_historyIndex < size) m_input = m_history[static_cast<size_t>(m_historyIndex)];
        }
        return true;
    case kKeyDown:
        ++m_historyIndex;
        if (m_historyIndex < size) {
            m_input = m_history[static_cast<size_t>(m_historyIndex)];
        } else {
            m_historyIndex = size;
            m_input.clear();
        }
        return true;
    case kKeyV: {
        if (!(flags & HGEINP_CTRL)) return false;
        HGE_Impl* engine = HGE_Impl::Instance();
        Video::Backend* backend = engine ? engine->GetBackend() : nullptr;
        if (backend) m_input += backend->GetClipboardText();
        return true;
    }
    case kKeyGrave:
        return true;
    default:
        return false;
    }
}

void CConsole::OnChar(int chr) {
    if (chr == 8) {
        if (!m_input.empty()) m_input.pop_back();
    } else if (chr == 13) {
        Submit(TrimBlanks(m_input));
        m_input.clear();
    } else if (chr >= 32 && chr <= 125) {
        m_input += static_cast<char>(chr);
    }
}

void CConsole::AutoComplete() {
    if (m_input.empty()) return;
    for (const std::string& command : m_commands) {
        if (command.compare(0, m_input.size(), m_input) == 0) {
            m_input = command + " ";
            return;
        }
    }
}

bool CConsole::Submit(const std::string& line) {
    if (IsBlocked()) {
        if (line != "y") return false;
        m_consoleFlags &= ~kBlocked;
        return true;
    }
    if (line.empty()) return false;
    if (m_history.empty() || m_history.back() != line) m_history.push_back(line);
    m_historyIndex = static_cast<int32_t>(m_history.size());
    const std::string answer =
        CScriptManager::GetInstance()->CallFunction<std::string>("ProcessConsoleCommand", this, line);
    if (!answer.empty()) AddLine(answer);
    return true;
}

void CConsole::Render(int) {
    hgeFont* font = CResourceManager::Instance()->GetFont("SystemFont").Get();
    if (!font) return;
    const float height = font->GetHeight();
    RenderFilledRect(Rect(0, 0, 1024, height + 100), 0xAA00000F);
    const float savedScale = font->GetScale();
    const DWORD savedColor = font->GetColor();
    font->SetScale(0.7f);
    font->SetColor(0xFF00CC00);
    const float x = GetX() + 10;
    const float y = GetY() + 100;
    int i = 1;
    for (const std::string& line : m_log) {
        font->Render(x, y - height * 0.7f * static_cast<float>(i), HGETEXT_LEFT, line.c_str());
        ++i;
    }
    font->SetColor(0xFFFFFFFF);
    font->SetScale(0.9f);
    const std::string prompt = "> " + m_input + "_";
    font->Render(x, y, HGETEXT_LEFT, prompt.c_str());
    font->SetScale(savedScale);
    font->SetColor(savedColor);
}

void CConsole::BlockExecution(lua_State* L) {
    if (!L) L = CScriptManager::GetInstance()->GetState();
    std::string source, line;
    CallerPosition(L, source, line);
    AddLine("Script execution blocked at " + source + " line: " + line + ". Continue?");
    Activate();
    m_consoleFlags |= kBlocked;
    SetVisible(true);

    EngineRef hge;
    if (!hge) {
        // No engine to wait in: the script goes on at once.
        m_consoleFlags &= ~kBlocked;
        return;
    }
    // A block inside a block waits on its own; the outer one gets its state back afterwards.
    CConsole* outerConsole = g_modalConsole;
    const hgeCallback outerSaved = g_savedFrameFunc;
    const hgeCallback saved = hge->System_GetState(HGE_FRAMEFUNC);
    g_modalConsole = this;
    g_savedFrameFunc = saved;
    hge->System_SetState(HGE_FRAMEFUNC, &ConsoleModalFrame);
    hge->System_Start();
    // The loop may have ended without the answer (the window closed, or there was no engine
    // to run it): the game's own frame function comes back and the script goes on.
    if (hge->System_GetState(HGE_FRAMEFUNC) == &ConsoleModalFrame) hge->System_SetState(HGE_FRAMEFUNC, saved);
    m_consoleFlags &= ~kBlocked;
    g_modalConsole = outerConsole;
    g_savedFrameFunc = outerSaved;
}

bool ConsoleModalFrame() {
    EngineRef hge;
    CConsole* console = g_modalConsole;
    if (console) {
        console->Update(hge ? hge->Timer_GetDelta() : 0.0f);
        if (console->IsBlocked()) return false;
    }
    if (hge) hge->System_SetState(HGE_FRAMEFUNC, g_savedFrameFunc);
    return true;
}

void LogToConsole(const std::string& text) { CConsole::GetInstance()->AddLine(text); }

void ShowConsole() {
    CConsole* console = CConsole::GetInstance();
    console->SetVisible(true);
    console->Activate();
}
