// The script face of every entity: "CEntity" with its 40 methods, on which every entity script
// class of the game is based, and "CAutoRegisterEntity" with its factory. Entities belong to
// the entity manager, so scripts only ever hold plain references to them: nothing here gives
// the garbage collector an entity to delete.
#include "Script/TrackedHolder.h"

#include "Entities/AutoRegisterEntity.h"
#include "Framework/Engine/hgeVector.h"

namespace {

using TessikFramework::CEntity;

// Declared on "CEntity" but taking the auto-registering class, so that on any other entity the
// call matches no overload, as the game's scripts expect; "GetPos" works on every entity.
hgeVector GetAutoRegisterPosition(const CAutoRegisterEntity& entity) { return entity.GetPosition(); }

}  // namespace

void RegisterEntityBindings(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    luabind::module(L)[
        class_<CEntity>("CEntity")
            .def("Destroy", &CEntity::Destroy)
            .def("SetX", &CEntity::SetX)
            .def("SetY", &CEntity::SetY)
            .def("SetXY", &CEntity::SetXY)
            .def("SetScrXY", &CEntity::SetScrXY)
            .def("SetScale", &CEntity::SetScale)
            .def("GetScale", &CEntity::GetScale)
            .def("GetScaleX", &CEntity::GetScaleX)
            .def("GetScaleY", &CEntity::GetScaleY)
            .def("GetX", &CEntity::GetX)
            .def("GetY", &CEntity::GetY)
            .def("GetScrX", &CEntity::GetScrX)
            .def("GetScrY", &CEntity::GetScrY)
            .def("GetScrPosZ", &CEntity::GetScrPosZ)
            .def("GetPosition", &GetAutoRegisterPosition)
            .def("GetPos", &CEntity::GetPos)
            .def("SetName", &CEntity::SetName)
            .def("GetName", &CEntity::GetName)
            .def("SetAngle", &CEntity::SetAngle)
            .def("GetAngle", &CEntity::GetAngle)
            .def("IsVisible", &CEntity::IsVisible)
            .def("SetVisible", &CEntity::SetVisible)
            .def("Hide", &CEntity::Hide)
            .def("IsHidden", &CEntity::IsHidden)
            .def("Show", &CEntity::Show)
            .def("SetOpacity", &CEntity::SetOpacity)
            .def("GetOpacity", &CEntity::GetOpacity)
            .def("SetScaleX", &CEntity::SetScaleX)
            .def("SetScaleY", &CEntity::SetScaleY)
            .def("GetZ", &CEntity::GetZ)
            .def("SetZ", &CEntity::SetZ)
            .def("GetLayer", &CEntity::GetLayer)
            .def("SetLayer", &CEntity::SetLayer)
            .def("AttachTo", &CEntity::AttachTo)
            .def("Detach", &CEntity::Detach)
            .def("Go", &CEntity::Go)
            .def("Stop", &CEntity::Stop)
            .def("IsPaused", &CEntity::IsPaused)
            .def("SetActive", &CEntity::SetActive)
            .def("IsActive", &CEntity::IsActive),
        def("CreateAutoRegisterEntity", &CreateAutoRegisterEntity),
        class_<CAutoRegisterEntity, CEntity>("CAutoRegisterEntity")
    ];
}
