// The whole sample game played headless: the game application's own main loop on the Null
// backend with a virtual clock, fixed seeds and a scripted player that clicks and presses keys
// where the scene and the scripts put things. From the first logo through the loading screen,
// the intro (skipped with Space), the menu (Volume, Windowed), the level (silhouette, finds,
// wrong clicks, punishment, hint and its recharge, tool, pause, the end's caption), back to the
// menu, the credits and the exit dialog; then a second start that skips the intro. The same play runs on a copy of the data as a Windows machine writes it (CR LF line
// ends, names in other letter cases). Each start runs in a child process, since the script
// state closes for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimExEntity.h"
#include "Entities/ButtonExEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CountBase.h"
#include "Framework/EntityManager.h"
#include "Framework/MusicTrack.h"
#include "Framework/SoundTrack.h"
#include "Framework/StringManager.h"
#include "Game/GameApp.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/TaskList.h"
#include "Screens/LoadScreen/LoadScreen.h"
#include "Script/Registrations.h"
#include "Support/EngineStart.h"
#include "Support/RunProgram.h"
#include "Support/ScriptedPlayer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;
using TessikFramework::CEntity;

namespace {

// A frame of the game's own pace on a 60 Hz display.
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kEngineSeed = 12345;
constexpr unsigned kRandSeed = 4321;

const char kIntro[] = "data/Lua/Screens/Intro.lua";
const char kMenu[] = "data/Lua/Screens/Menu.lua";
const char kCredits[] = "data/Lua/Screens/Credits.lua";
const char kDialog[] = "data/Lua/Screens/DialogYesNo.lua";

// A desktop larger than the game's screen, whatever machine runs the test: no forced full screen.
bool WideDesktop(int& width, int& height) {
    width = 1920;
    height = 1200;
    return true;
}

// Virtual keys.
constexpr int kSpace = 0x20;
constexpr int kEnter = 0x0D;
constexpr int kEscape = 0x1B;

// What one start found, written by the child for the test to read.
struct Findings {
    std::vector<std::string> failures;
    std::vector<std::string> journal;
};

// The play of one start, run on the player's thread inside the child.
class Play {
public:
    Play(TestSupport::ScriptedPlayer& player, GameApp* app, Findings& findings, const fs::path& playersFile)
        : p(player), app(app), out(findings), playersFile(playersFile) {}

    void FirstRun();
    void SecondRun();

private:
    bool Check(bool condition, const std::string& what) {
        // Once the program has shut down, its objects are gone.
        if (!condition)
            out.failures.push_back(what + " (at " + std::to_string(p.VirtualSeconds()) + " s, screen '" +
                                   (p.Ended() ? std::string("(ended)") : ScreenName()) + "')");
        return condition;
    }
    void Note(const std::string& step) { out.journal.push_back(step); }

    static CScreenEx* Screen() { return GameManager::GetInstance()->GetCurrentScreen(); }
    static std::string ScreenName() {
        CScreenEx* screen = Screen();
        return screen ? screen->GetName() : std::string();
    }
    bool OnScreen(const std::string& name) const {
        CScreenEx* screen = Screen();
        return screen && screen->GetName() == name && !screen->IsDead();
    }
    // Waits for the named screen to be current and faded in.
    bool Reach(const std::string& name, double maxSeconds) {
        const bool reached = p.WaitFor([&] { return OnScreen(name) && Screen()->GetOpacity() >= 1.0f; }, maxSeconds);
        return Check(reached, "screen '" + name + "' within " + std::to_string(maxSeconds) + " s");
    }

    static CEntity* Child(CEntity* parent, const std::string& name) {
        if (!parent) return nullptr;
        for (CEntity* child : parent->GetChildren())
            if (child->GetName() == name && !child->IsDead()) return child;
        return nullptr;
    }
    // Presses the current screen's button of that name where it is drawn.
    bool PressButton(CEntity* owner, const std::string& name) {
        CEntity* button = Child(owner, name);
        if (!Check(dynamic_cast<CButtonExEntity*>(button) != nullptr, "button '" + name + "'")) return false;
        Note("press " + name);
        return p.Click(button->GetScrX(), button->GetScrY());
    }

    int SoundPlays(const std::string& name) const {
        TessikFramework::CSoundTrack* track = app->GetAudioManager()->FindSound(name);
        auto* stream = track ? dynamic_cast<audiere::RecordingStream*>(track->GetStream()) : nullptr;
        return stream ? stream->Count(audiere::RecordingStream::Op::Play) : -1;
    }
    std::string MusicPlaying() const {
        TessikFramework::CMusicTrack* music = app->GetAudioManager()->GetCurrentMusic();
        return music && music->IsPlaying() && music->GetStream()->isPlaying() ? music->GetName() : std::string();
    }

    static LevelScreen* Level() {
        for (CScreenEx* screen : GameManager::GetInstance()->GetScreens())
            if (auto* level = dynamic_cast<LevelScreen*>(screen))
                if (!level->IsDead()) return level;
        return nullptr;
    }

    // Every text on show as its file gives it, without the carriage returns of CR LF files.
    void CheckTexts(const std::string& where) {
        std::vector<CEntity*> entities = app->GetEntityManager()->GetEntities();
        int texts = 0;
        for (size_t i = 0; i < entities.size(); ++i) {
            for (CEntity* child : entities[i]->GetChildren()) entities.push_back(child);
            if (auto* text = dynamic_cast<CTextEntity*>(entities[i])) {
                ++texts;
                Check(text->GetText().find('\r') == std::string::npos, where + ": text '" + text->GetText() + "'");
            }
            if (entities.size() > 100000) break;  // a cycle would be a fault of its own
        }
        Check(texts > 0, where + " shows texts");
    }

    // Where a click reaches the object: its position, or a little off it where a hole or an
    // object lying over it is in the way. False when nothing of it can be clicked.
    static bool SpotOf(PlayField* field, CGameObject* object, float& x, float& y) {
        for (int r = 0; r <= 24; r += 4)
            for (int step = 0; step < (r ? 8 : 1); ++step) {
                x = object->GetX() + r * std::cos(step * 0.785398f);
                y = object->GetY() + r * std::sin(step * 0.785398f);
                if (field->FindObjectByPos(x, y) == object) return true;
            }
        return false;
    }

    void Logos();
    void Loading(const std::string& next);
    void Intro();
    void MenuButtons();
    void Level1();
    void WrongClicks(PlayField* field, float x, float y);
    void HintAndPause(LevelScreen* level);
    void FindEverything(LevelScreen* level);
    void Credits();
    void ExitByMouse();
    void ExitByKeys();

    TestSupport::ScriptedPlayer& p;
    GameApp* app;
    Findings& out;
    fs::path playersFile;  // the players' file in the storage folder
};

void Play::Logos() {
    // Each logo stays 3 s unless a key or a button is pressed (Input_GetKey sees both); a logo
    // made within a frame is first updated in the next one.
    const auto stays = [this](const std::string& next, double from, const std::string& what) {
        if (!Check(p.WaitFor([&] { return OnScreen(next); }, 4), next + " follows " + what)) return;
        const double stayed = p.VirtualSeconds() - from;
        Check(stayed > 3.0 && stayed < 3.1, what + " stays 3 s, not " + std::to_string(stayed));
    };
    Check(OnScreen("VantorLogo"), "the first logo at the first frame");
    stays("DistrLogo", p.VirtualSeconds(), "the first logo");
    Note("logo DistrLogo");
    p.Seconds(0.5);
    const double pressed = p.VirtualSeconds();
    p.Click(512, 384);  // anywhere on the logo
    Check(OnScreen("DalmorLogo"), "a click skips the second logo at once");
    Note("logo DalmorLogo");
    stays("Skellan2Logo", pressed, "the third logo");
}

void Play::Loading(const std::string& next) {
    auto* load = dynamic_cast<CLoadScreen*>(Screen());
    if (!Check(load != nullptr, "the loading screen")) return;
    Note("loading");
    // A key while the bar grows is not remembered.
    p.Key(kSpace);
    Check(OnScreen("Skellan2Logo") && !load->IsLoadingDone(), "a key during loading does nothing");
    if (!Check(p.WaitFor([&] { return load->IsLoadingDone(); }, 5), "the loading screen's prompt")) return;
    Check(load->GetPrompt()->GetText() == StringManager::Instance()->GetString("PRESS_ANY_KEY"), "the prompt's text");
    CheckTexts("the loading screen");
    Check(MusicPlaying() == "music2", "the loading screen plays music2, not '" + MusicPlaying() + "'");
    p.Seconds(0.5);
    Note("key");
    p.Key(kSpace);
    Check(p.WaitFor([&] { return OnScreen(next); }, 0.1), "the key opens " + next);
}

void Play::Intro() {
    Check(MusicPlaying() == "intro", "the intro plays its music, not '" + MusicPlaying() + "'");
    // Space, like any key, skips it (it would stand 9 s).
    p.Seconds(2);
    Check(OnScreen(kIntro), "the intro stands");
    Note("space");
    p.Key(kSpace);
    if (!Check(p.WaitFor([&] { return OnScreen(kMenu); }, 0.1), "Space skips the intro")) return;
    Note("menu");
}

// Volume steps both volumes and clicks at the new one; Windowed switches the window mode there
// and back, each caption telling the state.
void Play::MenuButtons() {
    if (!Reach(kMenu, 2)) return;
    CEntity* menu = Screen();
    StringManager* strings = StringManager::Instance();
    const auto caption = [&](const std::string& name) {
        auto* button = dynamic_cast<CButtonExEntity*>(Child(menu, name));
        return button && button->GetCaption() ? button->GetCaption()->GetText() : std::string("(none)");
    };
    AudioManager* audio = app->GetAudioManager();
    Check(caption("Volume") == strings->GetString("MENU_VOLUME") + " 50 %", "the volume caption '" + caption("Volume") + "'");
    const float steps[] = {0.75f, 1.0f, 0.0f, 0.25f, 0.5f};
    for (float volume : steps) {
        const int clicks = SoundPlays("MenuButtonClick");
        PressButton(menu, "Volume");
        Check(std::fabs(audio->GetSoundVolume() - volume) < 1e-4f && std::fabs(audio->GetMusicVolume() - volume) < 1e-4f,
              "Volume steps both volumes to " + std::to_string(volume));
        Check(SoundPlays("MenuButtonClick") == clicks + 1, "Volume clicks");
        Check(caption("Volume") == strings->GetString("MENU_VOLUME") + " " + std::to_string(int(volume * 100 + 0.5f)) + " %",
              "the volume caption '" + caption("Volume") + "'");
        p.Seconds(0.2);
    }
    Check(app->IsFullScreen(), "the game starts in full screen");
    Check(caption("Windowed") == strings->GetString("MENU_WINDOWED"), "Windowed's caption '" + caption("Windowed") + "'");
    PressButton(menu, "Windowed");
    p.Frames(2);
    Check(!app->IsFullScreen(), "Windowed opens a window");
    Check(caption("Windowed") == strings->GetString("MENU_FULL_SCREEN"), "the caption names full screen");
    PressButton(menu, "Windowed");
    p.Frames(2);
    Check(app->IsFullScreen(), "a second press goes back to full screen");
    Check(caption("Windowed") == strings->GetString("MENU_WINDOWED"), "the caption names the window again");
    Check(OnScreen(kMenu) && !Screen()->IsPaused(), "the menu stays");
}

void Play::WrongClicks(PlayField* field, float x, float y) {
    const int wrong = SoundPlays("WrongClick"), penalty = SoundPlays("Penalty");
    Note("wrong click");
    p.Click(x, y);
    Check(SoundPlays("WrongClick") == wrong + 1, "a wrong click plays WrongClick");
    Check(field->IsEnabled(), "one wrong click does not punish");
    // Far apart from the next ones, so it starts no burst.
    p.Seconds(1.5);

    Note("four quick wrong clicks");
    for (int click = 0; click < 4; ++click) p.Click(x, y);
    Check(SoundPlays("WrongClick") == wrong + 5, "every quick wrong click plays WrongClick");
    Check(SoundPlays("Penalty") == penalty + 1, "the fourth quick wrong click plays Penalty");
    Check(!field->IsEnabled(), "the punishment stops the play field's input");
    Check(!app->IsSystemMousePosEnabled(), "the punishment takes the pointer");
    // The pointer is dragged away from where it was pressed, and never off the screen.
    const double punished = p.VirtualSeconds();
    float farthest = 0;
    bool onScreen = true;
    double inputBack = 0;
    const bool letGo = p.WaitFor(
        [&] {
            const hgeVector at = app->GetPinnedMousePos();
            farthest = std::max(farthest, std::hypot(at.x - x, at.y - y));
            onScreen = onScreen && at.x >= 0 && at.x <= 1024 && at.y >= 0 && at.y <= 768;
            if (inputBack == 0 && field->IsEnabled()) inputBack = p.VirtualSeconds();
            return app->IsSystemMousePosEnabled();
        },
        3.0);
    Check(letGo, "the pointer is let go");
    Check(farthest > 5 && onScreen, "the pointer is dragged on the screen, as far as " + std::to_string(farthest));
    Check(std::fabs(inputBack - punished - 1.0) < 0.1, "input stops for 1 s, not " + std::to_string(inputBack - punished));
}

void Play::HintAndPause(LevelScreen* level) {
    PlayField* field = level->GetPlayField();
    CPanel* panel = level->GetPanel();
    Hint* hint = field->GetHint();
    if (!Check(hint != nullptr, "the play field's hint")) return;
    const int hintSounds = SoundPlays("Hint");
    PressButton(panel, "Hint");
    Check(hint->IsVisible(), "the Hint button sends the smoke");
    Check(panel->GetCigar()->IsVisible(), "the hint lights the cigar");
    Check(SoundPlays("Hint") == hintSounds + 1, "the smoke plays Hint");
    const float delay = panel->GetHintDelay();
    Check(delay > 0, "the hint starts the cigar's countdown");
    const auto hintButton = dynamic_cast<CButtonExEntity*>(Child(panel, "Hint"));
    Check(hintButton && !hintButton->IsEnabled(), "the Hint button rests while the cigar burns");
    if (Check(p.WaitFor([&] { return hint->IsBursting(); }, 5), "the smoke arrives")) {
        // It circles one of the objects still to find.
        std::string target;
        float best = 1e9f;
        for (CGameObject* object : field->GetObjects()) {
            const float d = std::hypot(hint->GetX() - object->GetX(), hint->GetY() - object->GetY());
            if (level->IsTaskObject(object->GetName()) && d < best) {
                best = d;
                target = object->GetName();
            }
        }
        Check(best < 130, "the smoke stops at a findable object");
        Note("hint at " + target);
    }
    Check(panel->GetHintDelay() < delay, "the cigar burns down");
    // A second press while the cigar burns gives no hint and does not start the countdown again.
    p.Seconds(5);
    const float burning = panel->GetHintDelay();
    Note("press Hint again");
    PressButton(panel, "Hint");
    p.Frames(3);
    Check(SoundPlays("Hint") == hintSounds + 1, "a second press sends no smoke");
    Check(panel->GetHintDelay() < burning, "the countdown goes on");

    Note("pause");
    PressButton(panel, "Pause");
    Check(p.WaitFor([&] { return OnScreen("PauseScreen"); }, 0.1), "the Pause button opens the pause");
    p.Seconds(1);
    Check(OnScreen("PauseScreen"), "the pause stays until a key");
    p.Key(kSpace);
    const auto paused = [] {
        for (CScreenEx* screen : GameManager::GetInstance()->GetScreens())
            if (screen->GetName() == "PauseScreen") return true;
        return false;
    };
    Check(p.WaitFor([&] { return !paused(); }, 1.5), "a key closes the pause");

    // A click closes it too, and the scene under the click does not hear it.
    PressButton(panel, "Pause");
    p.Seconds(0.5);
    CGameObject* under = field->GetObject("Key");
    float x = 0, y = 0;
    if (Check(under && SpotOf(field, under, x, y) && OnScreen("PauseScreen"), "the pause again, over the key")) {
        p.Click(x, y);
        Check(p.WaitFor([&] { return !paused(); }, 1.5), "a click closes the pause");
        Check(field->HasObject("Key"), "the click that closes the pause finds nothing");
    }
}

void Play::FindEverything(LevelScreen* level) {
    PlayField* field = level->GetPlayField();
    // Level1.lua's tool and the one object it opens.
    const std::string toolName = "Hammer", targetName = "NailBox";
    std::vector<std::string> names;
    for (const CTask& task : level->GetTasks())
        for (const std::string& name : task.GetObjectNames())
            if (name != targetName) names.push_back(name);

    // Objects still covered come round again once the top ones are gone.
    int found = SoundPlays("ObjectFound");
    for (int round = 0; round < 4 && !names.empty(); ++round) {
        std::vector<std::string> covered;
        for (const std::string& name : names) {
            CGameObject* object = field->GetObject(name);
            float x = 0, y = 0;
            if (!Check(object != nullptr, name + " in the scene")) continue;
            if (!SpotOf(field, object, x, y)) {
                covered.push_back(name);
                continue;
            }
            Note("find " + name);
            p.Click(x, y);
            Check(!field->HasObject(name), name + " is found by a click on it");
            Check(SoundPlays("ObjectFound") == ++found, name + " plays ObjectFound");
            p.Seconds(0.3);
        }
        names.swap(covered);
    }
    Check(names.empty(), "every object could be clicked");

    // The target does not open to a bare hand; the tool is carried to it.
    CGameObject* box = field->GetObject(targetName);
    CGameObject* tool = field->GetObject(toolName);
    if (!Check(box && tool, "the tool and its target")) return;
    p.Click(box->GetX(), box->GetY());
    Check(field->HasObject(targetName), "the box stays shut to a bare hand");
    p.Seconds(1);
    Note("take " + toolName);
    const int toolSet = SoundPlays("ToolSet");
    p.Click(tool->GetX(), tool->GetY());
    Check(field->GetTool() == tool, "the tool is taken");
    Check(SoundPlays("ToolSet") == toolSet + 1, "taking the tool plays ToolSet");
    p.Seconds(0.5);
    p.MoveTo(box->GetX(), box->GetY());
    p.Frames(2);
    Check(std::fabs(tool->GetScrX() - box->GetX()) < 1 && std::fabs(tool->GetScrY() - box->GetY()) < 1,
          "the tool follows the pointer");
    Note("apply " + toolName);
    p.Click(box->GetX(), box->GetY());
    Check(!field->HasObject(targetName), "the tool opens the box");
    Check(field->GetTool() == nullptr, "the tool is used up");
}

void Play::Level1() {
    if (!Reach(kMenu, 2)) return;
    // Whatever the screen before it left has faded out and gone by then.
    p.Seconds(1);
    const int32_t menuEntities = TessikFramework::CCountBase::GetCount();
    const int clicks = SoundPlays("MenuButtonClick");
    if (!PressButton(Screen(), "Play")) return;
    Check(SoundPlays("MenuButtonClick") == clicks + 1, "the menu button clicks");
    if (!Check(p.WaitFor([&] { return Level() != nullptr; }, 0.5), "Play opens the level")) return;
    LevelScreen* level = Level();
    PlayField* field = level->GetPlayField();
    Check(p.WaitFor([&] { return level->GetOpacity() >= 1.0f && field->IsEnabled(); }, 2), "the level fades in");
    Note("level " + level->GetName());
    // The wall above the shelf: nothing but the background lies there.
    const float wallX = 600, wallY = 80;
    Check(field->FindObjectByPos(wallX, wallY) == field->GetObject("Background"), "the wall is bare");

    // The key's task line shows the key's outline while the pointer is on it.
    CTextEntity* keyLine = level->GetTaskList()->GetLine("L1_KEY");
    CAnimExEntity* silhouette = level->GetPanel()->GetSilhouette();
    if (Check(keyLine && silhouette, "the key's task line and the silhouette")) {
        Note("hover L1_KEY");
        p.MoveTo(keyLine->GetScrX() + 10, keyLine->GetScrY() + 3);
        p.Frames(2);
        Check(silhouette->IsVisible(), "the silhouette shows over its task line");
        p.MoveTo(wallX, wallY);
        p.Frames(2);
        Check(!silhouette->IsVisible(), "the silhouette goes with the pointer");
    }
    for (const CTask& task : level->GetTasks())
        Check(level->GetTaskList()->GetLine(task.GetTextSingular()) != nullptr, "task line " + task.GetTextSingular());
    CheckTexts("the level");

    WrongClicks(field, wallX, wallY);
    HintAndPause(level);
    FindEverything(level);

    // The last find's flight ends on the panel 2 s after the click; the level says it is done.
    const int awards = SoundPlays("Award_final");
    const std::string done = StringManager::Instance()->GetString("L1_DONE");
    const auto captionShown = [&] {
        for (CEntity* child : field->GetChildren())
            if (auto* text = dynamic_cast<CTextEntity*>(child))
                if (text->GetText() == done && text->IsVisible()) return true;
        return false;
    };
    if (Check(p.WaitFor(captionShown, 4), "the level's end caption")) Note("level done");
    Check(SoundPlays("Award_final") == awards + 1, "the level's end plays Award_final");
    Check(Level() == level, "the caption stands over the level");
    if (!Check(p.WaitFor([&] { return OnScreen(kMenu); }, 10), "the level goes back to the menu")) return;
    Note("menu");
    Check(p.WaitFor([&] { return Level() == nullptr; }, 2), "the level closes");
    p.Seconds(1);
    // The level's entities, effects and flights all went with it.
    const int32_t entities = TessikFramework::CCountBase::GetCount();
    Check(entities == menuEntities, "the menu after the level has " + std::to_string(entities) +
                                        " live entities, before it " + std::to_string(menuEntities));
    Check(app->IsCustomCursorVisible() && app->IsSystemMousePosEnabled(), "the cursor is the player's again");
}

void Play::Credits() {
    if (!Reach(kMenu, 2)) return;
    PressButton(Screen(), "Credits");
    if (!Reach(kCredits, 2)) return;
    Note("credits");
    p.Seconds(3);
    CheckTexts("the credits");
    PressButton(Screen(), "Back");
    Check(Reach(kMenu, 2), "Back returns to the menu");
}

void Play::ExitByMouse() {
    if (!Reach(kMenu, 2)) return;
    PressButton(Screen(), "Exit");
    if (!Reach(kDialog, 2)) return;
    Note("exit dialog");
    CheckTexts("the exit dialog");
    PressButton(Screen(), "Yes");
    p.Seconds(1);
    Check(p.Ended(), "Yes ends the game");
}

void Play::ExitByKeys() {
    if (!Reach(kMenu, 2)) return;
    // The menu's Exit answers Escape, the dialog's Yes Enter.
    p.Key(kEscape);
    if (!Reach(kDialog, 2)) return;
    Note("exit dialog");
    p.Key(kEnter);
    p.Seconds(1);
    Check(p.Ended(), "Enter answers yes and ends the game");
}

void Play::FirstRun() {
    Logos();
    Loading(kIntro);
    Note("intro");
    Intro();
    Check(MusicPlaying() == "music2", "the menu hears music2, not '" + MusicPlaying() + "'");
    CheckTexts("the menu");
    MenuButtons();
    Level1();
    Credits();
    ExitByMouse();
}

void Play::SecondRun() {
    Logos();
    Loading(kMenu);
    Note("menu");
    Check(MusicPlaying() == "music2", "the menu hears music2, not '" + MusicPlaying() + "'");
    // Read at start-up; what is there after the exit is what the exit saved.
    std::error_code error;
    Check(fs::remove(playersFile, error), "the players' file is in the storage folder");
    ExitByKeys();
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : lines) file << line << '\n';
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Every letter in the other case: "data/Lua/Menu.lua" becomes "DATA/lUA/mENU.LUA".
std::string OtherCase(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
    }
    return out;
}

bool IsTextFile(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".lua" || ext == ".res" || ext == ".txt" || ext == ".xml" || ext == ".fnt";
}

// The game's folder as a Windows machine leaves it: text files with CR LF, every name in the
// other letter case.
void MakeWindowsCopy(const fs::path& source, const fs::path& game) {
    const auto copy = [&](const fs::path& from, const fs::path& to) {
        if (!IsTextFile(from)) {
            fs::copy_file(from, to);
            return;
        }
        const std::string text = TestSupport::ReadWholeFile(from);
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::ofstream(to, std::ios::binary) << crlf;
    };
    for (auto it = fs::recursive_directory_iterator(source / "data"); it != fs::recursive_directory_iterator(); ++it) {
        fs::path target = game / OtherCase("data");
        for (const fs::path& part : fs::relative(it->path(), source / "data")) target /= OtherCase(part.string());
        if (it->is_directory())
            fs::create_directories(target);
        else
            copy(it->path(), target);
    }
    // The bare texture names the game opens from its own folder.
    for (const char* name : {"Marker", "ButtonYes"}) copy(source / name, game / OtherCase(name));
}

class PlayThroughTest : public TestSupport::EngineStartTest, public ::testing::WithParamInterface<bool> {
protected:
    // One start of the game from the folder game, played by play; answers the program's status.
    int Start(const fs::path& game, void (Play::*play)(), Findings& findings) {
        const fs::path report = folder / "findings";
        fs::remove_all(report);
        const int status = TestSupport::RunInChild([&] {
            if (::chdir(game.c_str()) != 0) ::_exit(120);
            CApplication::SetDesktopSizeQuery(&WideDesktop);
            std::srand(kRandSeed);
            Findings found;
            TestSupport::ScriptedPlayer player(kFrameMs);
            GameApp* app = nullptr;
            // As the program's entry point does.
            const int result = player.Play(
                [&] {
                    RunScriptRegistrations();
                    app = new GameApp();
                    const bool started = app->Init();
                    if (started) {
                        player.Attach();
                        app->Run();
                        player.Detach();
                    }
                    static_cast<CRefCounter*>(app)->DeleteThis();
                    return started ? 0 : 1;
                },
                [&](TestSupport::ScriptedPlayer& p) {
                    // Before the first frame: the run loop has just seeded from the clock.
                    app->GetHGE()->Random_Seed(kEngineSeed);
                    Play session(p, app, found, Storage() / "users.xml");
                    (session.*play)();
                    found.journal.push_back("frames " + std::to_string(p.FramesRun()));
                });
#if defined(__SANITIZE_ADDRESS__)
            // The child ends with _exit, which skips the leak check at exit.
            if (__lsan_do_recoverable_leak_check()) found.failures.push_back("memory leaked");
#endif
            fs::create_directories(report);
            WriteLines(report / "failures", found.failures);
            WriteLines(report / "journal", found.journal);
            ::_exit(result);
        });
        findings.failures = ReadLines(report / "failures");
        findings.journal = ReadLines(report / "journal");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + status;
    }

    fs::path Storage() const { return folder / "Dalmor Quenby" / "Tobbel the Skellan 2"; }

    // The game's folder for this run: the repository, or its Windows-made copy.
    fs::path GameFolder() {
        if (!GetParam()) return SKELLAN_SOURCE_DIR;
        const fs::path game = folder / "game";
        MakeWindowsCopy(SKELLAN_SOURCE_DIR, game);
        return game;
    }
};

TEST_P(PlayThroughTest, TheWholeGameFromTheFirstLogoToTheExitAndASecondStartWithoutTheIntro) {
    env.Set("XDG_DATA_HOME", folder.string().c_str());
    const fs::path game = GameFolder();
    const fs::path storage = Storage();

    Findings first;
    EXPECT_EQ(Start(game, &Play::FirstRun, first), 0) << ::testing::PrintToString(first.journal);
    for (const std::string& failure : first.failures) ADD_FAILURE() << "first start: " << failure;
    EXPECT_EQ(MissingInOrder(first.journal, {"logo DistrLogo", "logo DalmorLogo", "loading", "key", "intro", "space", "menu",
                                             "press Volume", "press Windowed", "press Windowed", "press Play", "level data/Lua/Levels/Level1.lua", "hover L1_KEY",
                                             "wrong click", "four quick wrong clicks", "press Hint", "press Hint again",
                                             "pause", "find Key", "take Hammer", "apply Hammer", "level done", "menu", "press Credits",
                                             "credits", "press Back", "press Exit", "exit dialog", "press Yes"}),
              "")
        << ::testing::PrintToString(first.journal);
    const std::vector<std::string> firstRows = TestSupport::LogPageRows(TestSupport::ReadWholeFile(storage / "Log.html"));
    // What the program and the scripts said, in this order.
    EXPECT_EQ(MissingInOrder(firstRows, {"Debug: Logo shown: VantorLogo", "Debug: Logo shown: DistrLogo",
                                         "Debug: Logo shown: DalmorLogo", "Debug: Loading done", "Info: Lua: Menu: Play",
                                         "Info: Play field loaded - data/Lua/Levels/Level1.lua", "Info: Lua: Panel: Hint",
                                         "Info: Lua: Level1: found NailBox", "Info: Lua: Level1: every object is found",
                                         "Info: Lua: Level1: back to the menu", "Info: Lua: Menu: Credits",
                                         "Info: EntityManager is destroyed: 0"}),
              "")
        << ::testing::PrintToString(firstRows);
    int found = 0;
    for (const std::string& row : firstRows) found += row.compare(0, 24, "Info: Lua: Level1: found") == 0;
    EXPECT_EQ(found, 15) << "every object once, the box of nails among them";
    EXPECT_EQ(std::count(firstRows.begin(), firstRows.end(), "Info: Lua: Panel: Hint"), 1) << "one hint of two presses";
    // The shut-down of Part-order, with nothing left over in the entity manager.
    std::vector<std::string> stopLines;
    bool stopping = false;
    for (const std::string& line : ReadLines(storage / "app.log")) {
        stopping = stopping || line == "----HINT: StringManager is destroyed.";
        if (stopping && line.compare(0, 4, "----") == 0) stopLines.push_back(line);
    }
    EXPECT_EQ(stopLines, (std::vector<std::string>{"----HINT: StringManager is destroyed.",
                                                    "----HINT: EntityManager is destroyed (0).",
                                                    "----HINT: AudioManager is destroyed (0).",
                                                    "----HINT: ResourceManager is destroyed.",
                                                    "----HINT: HGE is destroyed."}));
    EXPECT_EQ(ReadLines(storage / "app.log").back(), "----HINT: HGE is destroyed.");
    // The players' file in the storage folder, the intro marked as seen.
    EXPECT_NE(TestSupport::ReadWholeFile(storage / "users.xml").find("introSeen=\"1\""), std::string::npos)
        << TestSupport::ReadWholeFile(storage / "users.xml");

    Findings second;
    EXPECT_EQ(Start(game, &Play::SecondRun, second), 0) << ::testing::PrintToString(second.journal);
    for (const std::string& failure : second.failures) ADD_FAILURE() << "second start: " << failure;
    EXPECT_EQ(std::count(second.journal.begin(), second.journal.end(), "intro"), 0);
    EXPECT_EQ(MissingInOrder(second.journal, {"loading", "key", "menu", "exit dialog"}), "")
        << ::testing::PrintToString(second.journal);
    EXPECT_EQ(ReadLines(storage / "app.log").back(), "----HINT: HGE is destroyed.");
    EXPECT_NE(TestSupport::ReadWholeFile(storage / "users.xml").find("introSeen=\"1\""), std::string::npos)
        << "the exit saves the players' file";

    // Neither start reported an error (a "Lua error: " is an Error row) or a warning: every
    // font, sound, music track and texture of the sample game loads.
    for (const std::string& row : TestSupport::LogPageRows(TestSupport::ReadWholeFile(storage / "Log.html"))) {
        EXPECT_NE(row.compare(0, 7, "Error: "), 0) << row;
        EXPECT_NE(row.compare(0, 9, "Warning: "), 0) << row;
    }
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Data, PlayThroughTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WindowsCopy") : std::string("Sample");
                         });

}  // namespace
