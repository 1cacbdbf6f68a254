// The script class "GameApp" (the program's one application object; scripts get a reference
// through "GetGameApp" and never make or delete one).
#include <string>

#include "Script/TrackedHolder.h"

#include "Script/Registrations.h"

extern "C" {
#include <lua.h>
}

#include "Framework/CEngine.h"
#include "Framework/Engine/hgeVector.h"
#include "Game/GameApp.h"

namespace {

typedef void (GameApp::*SetCursorNow)(const std::string&);
typedef void (GameApp::*SetCursorLater)(const std::string&, float);

// The application's own member: the binding knows no base classes of GameApp.
bool IsFullScreen(GameApp& app) { return app.IsFullScreen(); }

// "GetEngine" answers the engine pointer, whose object the binding finds registered as a GameApp;
// the class "Engine" comes later and cannot be its script base. The engine's member answers on
// the pointer as it was handed over.
void SetEngineCursor(TessikFramework::CEngine& engine, const std::string& sprite) { engine.SetCursor(sprite); }

}  // namespace

void RegisterGameApp(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    // The binding library allows one registration of a class per state.
    lua_getglobal(L, "GameApp");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (registered) return;

    luabind::module(L)[
        class_<GameApp>("GameApp")
            .def("SetCustomCursor", static_cast<SetCursorNow>(&GameApp::SetCustomCursor))
            .def("SetCustomCursor", static_cast<SetCursorLater>(&GameApp::SetCustomCursor))
            .def("SetCustomCursorVisible", &GameApp::SetCustomCursorVisible)
            .def("IsCustomCursorVisible", &GameApp::IsCustomCursorVisible)
            .def("GetSoundVolume", &GameApp::GetSoundVolume)
            .def("SetSoundVolume", &GameApp::SetSoundVolume)
            .def("GetMusicVolume", &GameApp::GetMusicVolume)
            .def("SetMusicVolume", &GameApp::SetMusicVolume)
            .def("IsFullScreen", &IsFullScreen)
            .def("SetFullScreen", &GameApp::SetFullScreen)
            .def("Exit", &GameApp::Exit)
            .def("DoExit", &GameApp::DoExit)
            .def("AreCheatsEnabled", &GameApp::AreCheatsEnabled)
            .def("OnMessageHide", &GameApp::OnMessageHide)
            .def("SetSystemMousePosEnabled", &GameApp::SetSystemMousePosEnabled)
            .def("IsSystemMousePosEnabled", &GameApp::IsSystemMousePosEnabled)
            .def("SetMousePos", &GameApp::SetMousePos)
            .def("SetCursor", &SetEngineCursor),
        def("GetGameApp", &GetGameApp)
    ];
    ScriptTracking::GuardScriptClasses(L);
}
