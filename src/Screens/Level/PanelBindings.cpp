// The script class "Panel". The panel is a screen owned by the entity manager: scripts hold
// plain references.
#include "Script/TrackedHolder.h"

#include "Entities/ScriptClassCheck.h"
#include "Screens/Level/Panel.h"

void RegisterPanel(lua_State* L) {
    using luabind::class_;

    RequireScriptClass<CScreenEx>(L, "CScreenEx");
    luabind::module(L)[
        class_<CPanel, CScreenEx>("Panel")
            .def("SetHintDelay", &CPanel::SetHintDelay)
            .def("GetHintDelay", &CPanel::GetHintDelay)
            .def("SetCigarFiring", &CPanel::SetCigarFiring)
    ];
}
