// The script class "CreditsText" (no constructor: the entity manager owns every credits text) and
// the function "CreateCreditsText".
#include "Script/TrackedHolder.h"

#include "Entities/ScriptClassCheck.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Screens/Common/CreditsText.h"

namespace {

// The credits text keeps the logo without freeing it.
CCreditsText* ScriptCreateCreditsText(hgeAnimation* logo) { return CreateCreditsText(ScriptTracking::KeptByProgram(logo)); }
void SetLogoMini(CCreditsText& text, hgeAnimation* logo) { text.SetLogoMini(ScriptTracking::KeptByProgram(logo)); }

}  // namespace

void RegisterCreditsText(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CCreditsText, TessikFramework::CEntity>("CreditsText")
            .def("SetTextPosXY", &CCreditsText::SetTextPosXY)
            .def("SetLogoMini", &SetLogoMini)
            .def("SetClippingEnabled", &CCreditsText::SetClippingEnabled),
        def("CreateCreditsText", &ScriptCreateCreditsText)
    ];
}
