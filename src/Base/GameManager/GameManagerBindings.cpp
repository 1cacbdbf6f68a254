// The scripts' toolbox: the game manager's script class, the small value classes the program and
// the scripts exchange, and the global functions. Everything a script can reach here either
// works on values or on objects the program owns; none of it hands ownership to the scripts.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Script/Registrations.h"
#include <luabind/operator.hpp>

#include "Base/GameManager/AnimationFunctions.h"
#include "Base/GameManager/GameManager.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeRect.h"
#include "Framework/Engine/hgeVector.h"
#include "Framework/GameLog.h"
#include "Framework/StringManager.h"
#include "Framework/Utils.h"
#include "Screens/Common/ScreenEx.h"
#include "Script/ScriptCall.h"

namespace {

typedef std::vector<std::string> StringList;

AudioManager* Audio() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    return engine ? engine->GetAudioManager() : nullptr;
}

HGE* Engine() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    return engine ? engine->GetHGE() : nullptr;
}

// The timer a delayed call goes on: the one given, else the current screen's; with neither,
// nothing is scheduled.
Timer* TimerFor(Timer* given) {
    if (given) return given;
    CScreenEx* screen = GameManager::GetInstance()->GetCurrentScreen();
    return screen ? &screen->GetTimer() : nullptr;
}

void DelayScriptFunctionCall(const std::string& name, float delay, Timer* timer) {
    if (Timer* target = TimerFor(timer))
        target->AddAction([name] { CScriptManager::GetInstance()->CallFunction(name); }, delay, ACTION_LABEL);
}

void DelayScriptDoString(const std::string& code, float delay, Timer* timer) {
    if (Timer* target = TimerFor(timer))
        target->AddAction([code] { CScriptManager::GetInstance()->DoString(code); }, delay, ACTION_LABEL);
}

void DelayGlobalScriptDoString(const std::string& code, float delay) {
    GameManager::GetInstance()->GetTimer().AddAction([code] { CScriptManager::GetInstance()->DoString(code); },
                                                     delay, ACTION_LABEL);
}

void ScriptDoString(const std::string& code) { CScriptManager::GetInstance()->DoString(code); }

void PlaySoundByName(const std::string& name) {
    if (AudioManager* audio = Audio()) audio->PlaySound(name, false);
}

void StopSoundByName(const std::string& name) {
    if (AudioManager* audio = Audio()) audio->StopAllSounds(name);
}

void PlayMusicByName(const std::string& name) {
    if (AudioManager* audio = Audio()) audio->PlayMusic(name, true);
}

void StopMusicByName(const std::string& name) {
    if (AudioManager* audio = Audio()) audio->StopMusic(name, true);
}

std::string GetText(const std::string& key) { return StringManager::Instance()->GetString(key); }

void LogText(const std::string& text) { GetGameLog()->Info("Lua: " + text); }
void LogInt(int value) { GetGameLog()->Info("Lua: " + std::to_string(value)); }
void LogFloat(float value) { GetGameLog()->Info("Lua: " + ToString(value)); }
// For what a script survives but a player should be told of, such as a file it had to set aside.
void LogWarning(const std::string& text) { GetGameLog()->Warning("Lua: " + text); }

hgeVector GetMousePos() {
    hgeVector pos;
    if (HGE* hge = Engine()) hge->Input_GetMousePos(&pos.x, &pos.y);
    return pos;
}

// This frame's character when it is an ASCII digit or letter, backspace or escape; else 0.
int GetChar() {
    HGE* hge = Engine();
    const int c = hge ? hge->Input_GetChar() : 0;
    const bool accepted = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 8 ||
                          c == 27;
    return accepted ? c : 0;
}

HTEXTURE GetTextureByName(const std::string& name) { return GameManager::GetInstance()->GetTexture(name); }

double Clamp(double value, double low, double high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float FixAngle(float angle) {
    const float twoPi = 6.2831855f;
    // Where a step of 2 pi is lost in the rounding (huge angles, infinity) the walk would never
    // end: those take the remainder first.
    if (angle + twoPi == angle || angle - twoPi == angle) angle = std::fmod(angle, twoPi);
    while (angle < 0) angle = angle + twoPi;
    while (angle >= twoPi) angle = angle - twoPi;
    return angle;
}

int HexValue(const std::string& text) { return ASCIItoHEX(text.c_str()); }

GameManager* GetGameManager() { return GameManager::GetInstance(); }
TessikFramework::CEngine* GetEngineObject() { return TessikFramework::GetEngine(); }

float VectorDirection(const hgeVector& v) { return v.Angle(); }
float VectorAngle(const hgeVector& v, const hgeVector* other) { return v.Angle(other); }

void PushBack(StringList& list, const std::string& text) { list.push_back(text); }
// A bad index is a script error, not a crash.
std::string Get(const StringList& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) throw std::out_of_range("vector_string index");
    return list[index];
}
int Size(const StringList& list) { return static_cast<int>(list.size()); }
bool Empty(const StringList& list) { return list.empty(); }
void Erase(StringList& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) throw std::out_of_range("vector_string index");
    list.erase(list.begin() + index);
}

}  // namespace

void RegisterGameManagerBindings(lua_State* L) {
    using luabind::class_;
    using luabind::constructor;
    using luabind::def;
    using luabind::self;

    luabind::module(L)[
        // The game manager and the engine belong to the program: scripts get references only.
        class_<GameManager>("GameManager")
            .def("GetTimer", &GameManager::GetTimer)
            .def("GetCurrentScreen", &GameManager::GetCurrentScreen),
        // Scripts get particle systems from the particle entities that own them.
        class_<hgeParticleSystem>("hgeParticleSystem")
            .def("Fire", &hgeParticleSystem::Fire)
            .def("GetParticlesAlive", &hgeParticleSystem::GetParticlesAlive)
            .def("GetAge", &hgeParticleSystem::GetAge),
        class_<TessikFramework::CEngine>("Engine").def("SetCursor", &TessikFramework::CEngine::SetCursor),
        class_<hgeRect>("Rect")
            .def(constructor<>())
            .def_readwrite("x1", &hgeRect::x1)
            .def_readwrite("y1", &hgeRect::y1)
            .def_readwrite("x2", &hgeRect::x2)
            .def_readwrite("y2", &hgeRect::y2),
        class_<hgeVector>("Vector")
            .def(constructor<>())
            .def(constructor<float, float>())
            .def_readwrite("x", &hgeVector::x)
            .def_readwrite("y", &hgeVector::y)
            .def("Length", &hgeVector::Length)
            .def("Angle", &VectorDirection)
            .def("Angle", &VectorAngle)
            .def(-self)
            .def(self + self)
            .def(self - self)
            .def(self * float())
            .def(self / float())
            .def(self == self),
        class_<StringList>("vector_string")
            .def(constructor<>())
            .def("push_back", &PushBack)
            .def("get", &Get)
            .def("size", &Size)
            .def("empty", &Empty)
            .def("erase", &Erase),

        def("Timer", &DelayScriptFunctionCall),
        def("TimerDoString", &DelayScriptDoString),
        def("GTimerDoString", &DelayGlobalScriptDoString),
        def("DoString", &ScriptDoString),
        def("PlaySound", &PlaySoundByName),
        def("StopSound", &StopSoundByName),
        def("PlayMusic", &PlayMusicByName),
        def("StopMusic", &StopMusicByName),
        def("GetString", &GetText),
        def("Log", &LogText),
        def("LogInt", &LogInt),
        def("LogFloat", &LogFloat),
        def("LogWarning", &LogWarning),
        def("GetMousePos", &GetMousePos),
        def("GetChar", &GetChar),
        def("GetTexture", &GetTextureByName),
        def("clamp", &Clamp),
        def("fix_angle", &FixAngle),
        def("ExplodeString", &ExplodeString),
        def("ASCIItoHEX", &HexValue),
        def("OpenURL", &OpenURL),
        def("GetGameManager", &GetGameManager),
        def("GetEngine", &GetEngineObject)
    ];
    RegisterAnimationFunctions(L);
    ScriptTracking::GuardScriptClasses(L);
}
