// Soak run of the sample game: the game application on the Null backend with a scripted player
// that goes from the menu into the first level, finds every object by clicking where it lies,
// clicks wrong now and then (once quickly enough to be punished), asks for a hint, carries the
// hammer to the box of nails, and plays again whenever the level hands back to the menu. The run
// lasts 10 minutes of virtual time at 100 frames a second (a number of minutes may be given as
// the only argument). At every return to the menu it prints the live objects and the memory;
// the return after the warm-up round and the middle one are each compared with the last, and
// each figure is said to have grown or not. The exit status is 1 when a count grew, or when the
// player got stuck or missed its hint or its punishment in some round.
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/ButtonExEntity.h"
#include "Framework/CountBase.h"
#include "Framework/EntityManager.h"
#include "Framework/Track.h"
#include "Game/GameApp.h"
#include "Platform/Video/Backend.h"
#include "Platform/Video/Null/NullBackend.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Script/Registrations.h"
#include "Script/ScriptManager.h"
#include "Support/SampleLevelFinds.h"

extern "C" {
#include <lua.h>
}

namespace {

const char kMenu[] = "data/Lua/Screens/Menu.lua";
const char kIntro[] = "data/Lua/Screens/Intro.lua";
const int kFps = 100;

// Bare wall above the window: a wrong click.
const float kWrongX = 600, kWrongY = 80;

// ---- Figures -------------------------------------------------------------------------------

long ProcKilobytes(const char* file, const char* key) {
    std::ifstream in(file);
    std::string line;
    const size_t keyLength = std::char_traits<char>::length(key);
    while (std::getline(in, line))
        if (line.compare(0, keyLength, key) == 0) return std::atol(line.c_str() + keyLength);
    return -1;
}

int TableSize(lua_State* L, int index) {
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        ++count;
        lua_pop(L, 1);
    }
    return count;
}

// Counts must not grow at all; memory, in kilobytes, may move by its allowance (pages and the
// allocator's granularity), far less than a leak of one round's objects times the rounds.
struct Figure {
    const char* name;
    double value;
    double allowance;
};
const double kMemoryAllowanceKb = 512;
const double kLuaAllowanceKb = 64;

std::vector<Figure> Sample(GameApp& app) {
    std::vector<Figure> out;
    EntityManager* manager = app.GetEntityManager();
    GameManager* game = GameManager::GetInstance();
    Video::NullBackend* backend = Video::NullBackend::Current();
    lua_State* L = CScriptManager::GetInstance()->GetState();
    // Lua's garbage is no leak: both samples see the state just after a full collection (twice:
    // the memory of finalized userdata goes only in the cycle after their finalizers).
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    out.push_back({"entities (entity manager)", double(manager->GetEntities().size()), 0});
    out.push_back({"pending entities", double(manager->GetPending().size()), 0});
    out.push_back({"render list", double(manager->GetRenderList().size()), 0});
    out.push_back({"focus stack", double(manager->GetScreenStack().size()), 0});
    out.push_back({"live CCountBase objects", double(TessikFramework::CCountBase::GetCount()), 0});
    out.push_back({"live tracks", double(TessikFramework::CTrack::GetLiveCount()), 0});
    out.push_back({"screens (game manager)", double(game->GetScreens().size()), 0});
    out.push_back({"global timer actions", double(game->GetTimer().GetActionCount()), 0});
    out.push_back({"textures (backend)", double(backend ? backend->TextureCount() : 0), 0});
    out.push_back({"Lua registry entries", double(TableSize(L, LUA_REGISTRYINDEX)), 0});
    out.push_back({"Lua globals", double(TableSize(L, LUA_GLOBALSINDEX)), 0});
    out.push_back({"Lua memory (KB)", double(lua_gc(L, LUA_GCCOUNT, 0)), kLuaAllowanceKb});
    out.push_back({"heap in use (KB)", double(mallinfo2().uordblks / 1024), kMemoryAllowanceKb});
    out.push_back({"VmRSS (KB)", double(ProcKilobytes("/proc/self/status", "VmRSS:")), kMemoryAllowanceKb});
    out.push_back({"Anonymous (KB)", double(ProcKilobytes("/proc/self/smaps_rollup", "Anonymous:")), kMemoryAllowanceKb});
    return out;
}

// ---- The player ----------------------------------------------------------------------------

// The game application with the player's turn after each frame; the events it queues reach the
// engine frame by frame, as a window system would deliver them.
class SoakApp : public GameApp {
public:
    std::function<void()> onFrame;

    void Queue(const Video::BackendEvent& event, int frameOffset) {
        if (m_schedule.size() <= size_t(frameOffset)) m_schedule.resize(size_t(frameOffset) + 1);
        m_schedule[size_t(frameOffset)].push_back(event);
    }
    bool Idle() const { return m_schedule.empty(); }

    void OnRunLoopFrame(CRunLoop* loop, float dt) override {
        GameApp::OnRunLoopFrame(loop, dt);
        if (onFrame) onFrame();
        if (m_schedule.empty()) return;
        if (Video::NullBackend* backend = Video::NullBackend::Current())
            for (const Video::BackendEvent& event : m_schedule.front()) backend->InjectEvent(event);
        m_schedule.pop_front();
    }

private:
    std::deque<std::vector<Video::BackendEvent>> m_schedule;  // [0] = the next frame
};

class Player {
public:
    Player(SoakApp& app, double minutes) : m_app(app), m_length(minutes * 60) {}

    bool Finished() const { return m_finished; }
    bool Stuck() const { return m_stuck; }
    int Rounds() const { return m_rounds; }
    int Hints() const { return m_hints; }
    int Punishments() const { return m_punishments; }
    // One sample at each return to the menu, the first at start-up (round 0).
    const std::vector<std::vector<Figure>>& Samples() const { return m_samples; }

    void Step() {
        if (m_finished) return;
        m_now = m_app.GetHGE()->Timer_GetTime();
        CScreenEx* current = GameManager::GetInstance()->GetCurrentScreen();
        const std::string name = current ? current->GetName() : std::string();
        LevelScreen* level = FindLevel();
        const Phase phase = level ? Phase::Level : name == kMenu ? Phase::Menu : Phase::Starting;
        if (phase != m_phase) {
            if (m_phase == Phase::Level && phase == Phase::Menu) ++m_rounds;
            m_phase = phase;
            m_phaseStart = m_now;
            m_actions.clear();
            m_waitUntil = m_now;
            if (phase == Phase::Level) PlanLevel();
            if (phase == Phase::Menu) PlanMenu();
        }
        // A round takes about a minute; three without a change of phase is a player stuck.
        if (m_now - m_phaseStart > 180) {
            std::fprintf(stderr, "stuck on screen '%s' at %.0f s\n", name.c_str(), m_now);
            m_stuck = true;
            Exit();
            return;
        }
        if (phase == Phase::Starting) {
            // Logos, the loading screen's prompt and the intro each give way to a key or a click.
            if (m_now >= m_waitUntil && m_app.Idle()) {
                if (name == kIntro)
                    Click(512, 384);
                else
                    Key(0x20);
                m_waitUntil = m_now + 0.5;
            }
            return;
        }
        while (!m_actions.empty() && m_now >= m_waitUntil && m_app.Idle()) {
            std::function<double()> action = std::move(m_actions.front());
            m_actions.pop_front();
            m_waitUntil = m_now + action();
        }
    }

private:
    enum class Phase { None, Starting, Menu, Level };

    static LevelScreen* FindLevel() {
        for (CScreenEx* screen : GameManager::GetInstance()->GetScreens())
            if (auto* level = dynamic_cast<LevelScreen*>(screen))
                if (!level->IsDead() && !level->IsDestroyAfterFadeOut()) return level;
        return nullptr;
    }

    static TessikFramework::CEntity* Child(TessikFramework::CEntity* parent, const std::string& name) {
        if (!parent) return nullptr;
        for (TessikFramework::CEntity* child : parent->GetChildren())
            if (child->GetName() == name) return child;
        return nullptr;
    }

    void Move(float x, float y, int frameOffset = 0) {
        Video::BackendEvent e;
        e.type = Video::BackendEvent::MouseMove;
        e.x = x;
        e.y = y;
        m_app.Queue(e, frameOffset);
    }
    // Over the point in one frame, the press in the next, the release in the one after.
    void Click(float x, float y) {
        Move(x, y);
        Video::BackendEvent e;
        e.type = Video::BackendEvent::MouseButtonDown;
        e.key = 1;
        m_app.Queue(e, 1);
        e.type = Video::BackendEvent::MouseButtonUp;
        m_app.Queue(e, 2);
    }
    void Key(int key) {
        Video::BackendEvent e;
        e.type = Video::BackendEvent::KeyDown;
        e.key = key;
        m_app.Queue(e, 0);
        e.type = Video::BackendEvent::KeyUp;
        m_app.Queue(e, 1);
    }

    // Faded in, the menu is sampled; then Play, or the end of the run.
    void PlanMenu() {
        m_actions.push_back([] { return 2.0; });
        m_actions.push_back([this] {
            m_samples.push_back(Sample(m_app));
            Print(m_samples.back());
            if (m_rounds >= 2 && m_now >= m_length) {
                Exit();
                return 0.0;
            }
            CScreenEx* menu = GameManager::GetInstance()->GetCurrentScreen();
            TessikFramework::CEntity* play = Child(menu, "Play");
            if (play) Click(play->GetScrX(), play->GetScrY());
            return 1.0;
        });
    }

    void PlanLevel() {
        // Faded in: a wrong click, the Hint button, then every object.
        m_actions.push_back([] { return 1.0; });
        m_actions.push_back([this] {
            Click(kWrongX, kWrongY);
            return 1.0;
        });
        m_actions.push_back([this] {
            LevelScreen* level = FindLevel();
            if (TessikFramework::CEntity* hint = Child(level ? level->GetPanel() : nullptr, "Hint"))
                Click(hint->GetScrX(), hint->GetScrY());
            return 0.1;
        });
        m_actions.push_back([this] {
            LevelScreen* level = FindLevel();
            Hint* hint = level && level->GetPlayField() ? level->GetPlayField()->GetHint() : nullptr;
            if (hint && hint->IsVisible()) ++m_hints;
            return 3.9;
        });
        int index = 0;
        for (const TestSupport::SampleFind& find : TestSupport::kSampleLevelFinds) {
            m_actions.push_back([this, find] {
                ClickObject(find.name, find.dx, find.dy);
                return 2.5;
            });
            // Halfway, four quick wrong clicks: the fourth punishes.
            if (++index == 7)
                for (int click = 0; click < 4; ++click)
                    m_actions.push_back([this, click] {
                        Click(kWrongX + 10 * click, kWrongY);
                        return click < 3 ? 0.3 : 0.1;
                    });
            if (index == 7)
                m_actions.push_back([this] {
                    LevelScreen* level = FindLevel();
                    if (level && !level->GetPlayField()->IsEnabled()) ++m_punishments;
                    return 2.9;
                });
        }
        // The hammer, carried to the box of nails.
        m_actions.push_back([this] {
            ClickObject("Hammer", 0, 0);
            return 1.0;
        });
        m_actions.push_back([this] {
            ClickObject("NailBox", 3, 2);
            return 3.0;
        });
        // The level hands back to the menu by itself.
    }

    void ClickObject(const char* name, float dx, float dy) {
        LevelScreen* level = FindLevel();
        PlayField* field = level ? level->GetPlayField() : nullptr;
        CGameObject* object = field ? field->GetObject(name) : nullptr;
        if (!object) {
            std::fprintf(stderr, "round %d: no object '%s' to click\n", m_rounds + 1, name);
            return;
        }
        Click(object->GetX() + dx, object->GetY() + dy);
    }

    void Print(const std::vector<Figure>& figures) {
        if (!m_headerPrinted) {
            m_headerPrinted = true;
            std::printf("%6s %7s", "round", "time/s");
            for (const Figure& figure : figures) std::printf(" | %s", figure.name);
            std::printf("\n");
        }
        std::printf("%6d %7.0f", m_rounds, m_now);
        for (const Figure& figure : figures) std::printf(" | %.0f", figure.value);
        std::printf("\n");
        std::fflush(stdout);
    }

    void Exit() {
        m_finished = true;
        m_actions.clear();
        m_app.DoExit(true);
    }

    SoakApp& m_app;
    const double m_length;
    Phase m_phase = Phase::None;
    double m_now = 0, m_phaseStart = 0, m_waitUntil = 0;
    std::deque<std::function<double()>> m_actions;
    int m_rounds = 0, m_hints = 0, m_punishments = 0;
    bool m_finished = false, m_stuck = false, m_headerPrinted = false;
    std::vector<std::vector<Figure>> m_samples;
};

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(minutes > 0)) {
        std::fprintf(stderr, "usage: %s [minutes of virtual time]\n", argv[0]);
        return 2;
    }
    // The sample data is the game's; the players' file and the logs go to a folder of the run's own.
    if (::chdir(SKELLAN_SOURCE_DIR) != 0) {
        std::perror(SKELLAN_SOURCE_DIR);
        return 2;
    }
    char folderTemplate[] = "/tmp/level-soak-XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    if (!folder) {
        std::perror("mkdtemp");
        return 2;
    }
    ::setenv("XDG_DATA_HOME", folder, 1);
    // A mixer that runs as on a machine with sound, over no device, unless the caller chose a driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::srand(1);
    Video::SetBackendFactory(&Video::CreateNullBackend);

    const auto started = std::chrono::steady_clock::now();
    RunScriptRegistrations();
    SoakApp* app = new SoakApp();
    int status = 0;
    int rounds = 0, hints = 0, punishments = 0;
    std::vector<std::vector<Figure>> samples;
    bool stuck = false;
    if (!app->Init()) {
        std::fprintf(stderr, "the game did not start\n");
        status = 2;
    } else {
        // Long runs keep no draw records; frames of 10 ms of virtual time.
        if (Video::NullBackend* backend = Video::NullBackend::Current()) backend->SetRecording(false);
        Player player(*app, minutes);
        app->GetHGE()->System_SetState(HGE_FPS, kFps);
        app->onFrame = [&] { player.Step(); };
        app->Run();
        app->onFrame = nullptr;
        rounds = player.Rounds();
        hints = player.Hints();
        punishments = player.Punishments();
        samples = player.Samples();
        stuck = player.Stuck() || !player.Finished();
    }
    static_cast<CRefCounter*>(app)->DeleteThis();
    Video::SetBackendFactory(nullptr);
    std::filesystem::remove_all(folder);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (status) return status;
    std::printf("\n%d rounds (the hint shown in %d, the player punished in %d), %.1f s of real time for %.0f min of "
                "virtual time\n", rounds, hints, punishments, seconds, minutes);
    // Start: after the warm-up round; middle: halfway through the rounds after it.
    if (stuck || samples.size() < 3) {
        std::printf("FAILED: the player did not finish its rounds\n");
        return 1;
    }
    const std::vector<Figure>& first = samples[1];
    const std::vector<Figure>& middle = samples[(samples.size()) / 2];
    const std::vector<Figure>& last = samples.back();
    std::printf("%-28s %10s %10s %10s %8s  %-14s %s\n", "figure", "round 1", "middle", "end", "change",
                "round 1 to end", "middle to end");
    bool countGrew = false;
    for (size_t i = 0; i < first.size(); ++i) {
        const double change = last[i].value - first[i].value;
        const bool grew = change > first[i].allowance;
        const bool grewLate = last[i].value - middle[i].value > first[i].allowance;
        if ((grew || grewLate) && first[i].allowance == 0) countGrew = true;
        std::printf("%-28s %10.0f %10.0f %10.0f %+8.0f  %-14s %s\n", first[i].name, first[i].value, middle[i].value,
                    last[i].value, change, grew ? "GREW" : "did not grow", grewLate ? "GREW" : "did not grow");
    }
    std::printf("(memory grows when it rises by more than %.0f KB, Lua's by more than %.0f KB)\n", kMemoryAllowanceKb,
                kLuaAllowanceKb);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory in quarantine and has a heap of its own.
    std::printf("(a sanitizer build: its memory figures say nothing; the counts still hold)\n");
#endif
    return countGrew || hints != rounds || punishments != rounds ? 1 : 0;
}
