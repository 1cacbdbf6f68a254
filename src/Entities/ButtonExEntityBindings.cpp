// The script class "CButtonExEntity" and the function "CreateButton". The entity manager owns
// every button however it is made, so the script's value only refers to it: the collector never
// deletes a button.
#include <stdexcept>
#include <string>

#include "Script/TrackedHolder.h"

#include "Entities/ButtonExEntity.h"
#include "Entities/ButtonListener.h"
#include "Entities/EntityOwner.h"
#include "Entities/ScriptClassCheck.h"
#include "Entities/TextEntity.h"
#include "Framework/Engine/hgeSprite.h"

namespace {

using TessikFramework::CButtonListener;

void ConstructButton(const luabind::argument& self, const std::string& up, const std::string& over,
                     const std::string& down, const std::string& message, CButtonListener* listener) {
    if (!CurrentEntityManager()) throw std::runtime_error("CButtonExEntity: no entity manager yet");
    ScriptTracking::ConstructForProgram<CButtonExEntity>(self, up, over, down, message, listener);
}

CButtonExEntity* ScriptCreateButton(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
                                    CButtonListener* listener) {
    // The button keeps its sprites without freeing them.
    CButtonExEntity* button = CreateButton(ScriptTracking::KeptByProgram(up), ScriptTracking::KeptByProgram(over),
                                           ScriptTracking::KeptByProgram(down), message, listener);
    if (!button) throw std::runtime_error("CreateButton: no entity manager yet");
    return button;
}

// A caption the script destroyed is its error, named as any destroyed object is.
CTextEntity* GetCaption(const CButtonExEntity& button) {
    if (button.IsCaptionGone()) throw ScriptTracking::ScriptObjectDestroyed("CTextEntity");
    return button.GetCaption();
}

}  // namespace

void RegisterCButtonExEntity(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    luabind::module(L)[
        class_<CButtonExEntity, TessikFramework::CEntity>("CButtonExEntity")
            .def("__init", &ConstructButton)
            .def("SetRect", &CButtonExEntity::SetRect)
            .def("GetCaption", &GetCaption)
            .def("SetEnabled", &CButtonExEntity::SetEnabled)
            .def("SetHotKey", &CButtonExEntity::SetHotKey),
        def("CreateButton", &ScriptCreateButton)
    ];
}
