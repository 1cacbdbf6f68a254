// The script class "CTextEntity". Its constructor gives the garbage collector an entity of its
// own, which leaves the render and GUI lists when it is collected; "CreateTextEntity" gives the
// script a plain reference to an entity that the entity manager owns.
#include "Script/TrackedHolder.h"

#include "Entities/ButtonListener.h"
#include "Entities/ScriptClassCheck.h"
#include "Entities/TextEntity.h"

void RegisterCTextEntity(lua_State* L) {
    using luabind::class_;
    using luabind::constructor;
    using luabind::def;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CTextEntity, TessikFramework::CEntity>("CTextEntity")
            .def(constructor<const std::string&, TessikFramework::CButtonListener*>())
            .def("SetFont", &CTextEntity::SetFont)
            .def("SetText", &CTextEntity::SetText)
            .def("GetText", &CTextEntity::GetText)
            .def("EnableClipping", &CTextEntity::EnableClipping)
            .def("SetBorderSize", &CTextEntity::SetBorderSize)
            .def("SetTextAlignment", &CTextEntity::SetTextAlignment)
            .def("GetWidth", static_cast<float (CTextEntity::*)(const std::string&)>(&CTextEntity::GetWidth))
            .def("GetWidth", static_cast<float (CTextEntity::*)()>(&CTextEntity::GetWidth))
            .def("SetColor", &CTextEntity::SetColor)
            .def("SetTracking", &CTextEntity::SetTracking)
            .def("SetSpacing", &CTextEntity::SetSpacing)
            .def("ExplodeText", &CTextEntity::ExplodeText),
        def("CreateTextEntity", &CreateTextEntity)
    ];
}
