// The script class "ScriptedScreen" (screens are made by "load_screen", never by a script
// constructor) and the functions "load_screen", "GetMouseX" and "GetMouseY". Screens belong to
// the entity manager: scripts hold plain references.
#include "Script/TrackedHolder.h"

#include "Entities/ScriptClassCheck.h"
#include "Framework/Engine/hgeVector.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Common/ScriptedScreen.h"
#include "Screens/Level/PlayField/GameObject.h"

namespace {

float GetMouseX() { return GetGameMousePos().x; }
float GetMouseY() { return GetGameMousePos().y; }

}  // namespace

void RegisterScriptedScreen(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    RequireScriptClass<CScreenEx>(L, "CScreenEx");
    luabind::module(L)[
        class_<CScriptedScreen, luabind::bases<CScreenEx>>("ScriptedScreen")
            .def("SetTool", &CScriptedScreen::SetTool)
            .def("FindObjectByPos", &CScriptedScreen::FindObjectByPos)
            .def("IgnoreOnTestPoint", &CScriptedScreen::IgnoreOnTestPoint)
            .def("DoNotIgnoreOnTestPoint", &CScriptedScreen::DoNotIgnoreOnTestPoint)
            .def("IsIgnoredOnTestPoint", &CScriptedScreen::IsIgnoredOnTestPoint),
        def("load_screen", &LoadScreen),
        def("GetMouseX", &GetMouseX),
        def("GetMouseY", &GetMouseY)
    ];
}
