// The script classes "ButtonListener" (a name only: scripts pass screens where a listener is
// asked for) and "CScreenEx", and the focus functions "SetFocusTo" and "ReleaseFocus". Screens
// belong to the entity manager: scripts hold plain references.
#include <stdexcept>

#include "Script/TrackedHolder.h"

#include "Entities/EntityOwner.h"
#include "Entities/ScriptClassCheck.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/EntityManager.h"
#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/PlayField/GameObject.h"

namespace {

using TessikFramework::CButtonListener;
using TessikFramework::CEntity;

// Through the listener part, which the binding library reaches only from a member of its own.
void ButtonPress(CScreenEx& screen, const std::string& name) { screen.ButtonPress(name); }
void SetAllowInput(CScreenEx& screen, bool allow) { screen.SetAllowInput(allow); }
bool IsInputAllowed(const CScreenEx& screen) { return screen.IsInputAllowed(); }

EntityManager* FocusManager(CScreenEx* screen, const char* function) {
    if (!screen) throw std::invalid_argument(std::string(function) + ": the screen is nil");
    return CurrentEntityManager();
}

void SetFocusTo(CScreenEx* screen) {
    if (EntityManager* manager = FocusManager(screen, "SetFocusTo")) manager->PushScreen(screen);
}

void ReleaseFocus(CScreenEx* screen) {
    if (EntityManager* manager = FocusManager(screen, "ReleaseFocus")) manager->RemoveScreen(screen);
}

}  // namespace

void RegisterScreenEx(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    RequireScriptClass<CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CButtonListener>("ButtonListener"),
        class_<CScreenEx, luabind::bases<CEntity, CButtonListener>>("CScreenEx")
            .def("GetTimer", &CScreenEx::GetTimer)
            .def("ScreenDestroy", &CScreenEntity::ScreenDestroy)
            .def("ScreenHide", &CScreenEntity::ScreenHide)
            .def("ScreenShow", &CScreenEntity::ScreenShow)
            .def("Destroy", &CEntity::Destroy)
            .def("Hide", &CEntity::Hide)
            .def("CreateObject", &CScreenEx::CreateObject)
            .def("RemoveObject", &CScreenEx::RemoveObject)
            .def("DeleteObject", &CScreenEx::DeleteObject)
            .def("GetObject", &CScreenEx::GetObject)
            .def("HasObject", &CScreenEx::HasObject)
            .def("ButtonPress", &ButtonPress)
            .def("SetLayer", &CEntity::SetLayer)
            .def("SetAllowInput", &SetAllowInput)
            .def("IsInputAllowed", &IsInputAllowed)
            .def("IsFocused", &CScreenEntity::IsFocused),
        def("SetFocusTo", &SetFocusTo),
        def("ReleaseFocus", &ReleaseFocus)
    ];
}
