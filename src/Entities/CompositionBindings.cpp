// The script classes "CRenderClipper" and "CompositionElement" and "CreateCompositionElement".
// A new element is the garbage collector's until it is added to a sequence (or the entity manager
// takes it), which then owns it; the script's value refers to it from then on.
#include "Script/TrackedHolder.h"

#include "Entities/Animation.h"
#include "Entities/CompositionElement.h"
#include "Entities/RenderClipper.h"
#include "Entities/ScriptClassCheck.h"

namespace {

// The script sees no result.
void SetParentElement(CCompositionElement& element, CCompositionElement* parent) { element.SetParentElement(parent); }

// The collector's until a sequence or the entity manager takes it over.
luabind::object ScriptCreateCompositionElement(lua_State* L, const std::string& textureName) {
    return ScriptTracking::GiveToScript(L, CreateCompositionElement(textureName));
}

}  // namespace

void RegisterRenderClipper(lua_State* L) {
    using luabind::class_;

    luabind::module(L)[
        class_<CRenderClipper>("CRenderClipper")
            .def("SetClippingRect", &CRenderClipper::SetClippingRect)
            .def("ResetClippingRect", &CRenderClipper::ResetClippingRect)
            .def("AssignClippingRect", &CRenderClipper::AssignClippingRect)
    ];
}

void RegisterCompositionElement(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    RequireScriptClass<CAnimation>(L, "CAnimation");
    RequireScriptClass<CAnimationEffectorEx>(L, "AnimationEffector");
    luabind::module(L)[
        class_<CCompositionElement, TessikFramework::CEntity>("CompositionElement")
            .def("GetTexture", &CCompositionElement::GetTexture)
            .def("GetEffector", &CCompositionElement::GetEffector)
            .def("GetParentElement", &CCompositionElement::GetParentElement)
            .def("SetParentElement", &SetParentElement)
            .def("SetHotSpot", &CCompositionElement::SetHotSpot)
            .def("SetVisible", &CCompositionElement::SetVisible)
            .def("SetBlendColor", &CCompositionElement::SetBlendColor),
        def("CreateCompositionElement", &ScriptCreateCompositionElement)
    ];
}
