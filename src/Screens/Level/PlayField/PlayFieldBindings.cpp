// The script classes "vector_object" and "PlayField". The play field and its objects belong to
// the entity manager: scripts hold plain references.
#include <stdexcept>
#include <string>
#include <vector>

#include "Script/TrackedHolder.h"

#include "Entities/ScriptClassCheck.h"
#include "Extended/Timer/Timer.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeVector.h"
#include "Framework/EntityManager.h"
#include "Entities/EntityOwner.h"
#include "Entities/ParticleSystemEntity.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"

namespace {

// The script's copy of an object list. The objects may be deleted while a script keeps the
// copy, so it holds weak links: one whose object is gone is the script's error when it is read.
typedef TessikFramework::CLifeLink<CGameObject, TessikFramework::CEntity> ObjectLink;
typedef std::vector<ObjectLink> ObjectVector;

bool InRange(const ObjectVector& list, int index) { return index >= 0 && static_cast<size_t>(index) < list.size(); }
void PushBack(ObjectVector& list, CGameObject* object) { list.push_back(ObjectLink(object)); }
// Past the end: nil.
CGameObject* Get(const ObjectVector& list, int index) {
    if (!InRange(list, index)) return nullptr;
    const ObjectLink& link = list[static_cast<size_t>(index)];
    if (link.IsGone()) throw ScriptTracking::ScriptObjectDestroyed("CGameObject");
    return link.Get();
}
int Size(const ObjectVector& list) { return static_cast<int>(list.size()); }
bool Empty(const ObjectVector& list) { return list.empty(); }
void Erase(ObjectVector& list, int index) {
    if (InRange(list, index)) list.erase(list.begin() + index);
}
ObjectVector GetObjects(PlayField& field) {
    const std::vector<CGameObject*> objects = field.GetObjects();
    return ObjectVector(objects.begin(), objects.end());
}
CGameObject* FindObjectByPos(PlayField& field, const hgeVector& point) { return field.FindObjectByPos(point.x, point.y); }
// The script's value is a plain reference: the entity manager owns the play field, and without a
// manager there would be no owner at all.
void Construct(const luabind::argument& self, LevelScreen* level) {
    if (!CurrentEntityManager()) throw std::runtime_error("PlayField: no entity manager yet");
    ScriptTracking::ConstructForProgram<PlayField>(self, level);
}

void Go(PlayField& field) { field.Go(); }
void Stop(PlayField& field) { field.Stop(); }
void GainFocus(PlayField& field) { field.GainFocus(); }

}  // namespace

void RegisterPlayField(lua_State* L) {
    using luabind::class_;

    RequireScriptClass<TessikFramework::CEntity>(L, "CEntity");
    RequireScriptClass<CGameObject>(L, "CGameObject");
    luabind::module(L)[
        class_<ObjectVector>("vector_object")
            .def("push_back", &PushBack)
            .def("get", &Get)
            .def("size", &Size)
            .def("empty", &Empty)
            .def("erase", &Erase),
        class_<PlayField, TessikFramework::CEntity>("PlayField")
            .def("__init", &Construct)
            .def("CreateObject", &PlayField::CreateObject)
            .def("HasObject", &PlayField::HasObject)
            .def("GetObject", &PlayField::GetObject)
            .def("DeleteObject", &PlayField::DeleteObject)
            .def("FindObjectByPos", &FindObjectByPos)
            .def("GetLevelScreen", &PlayField::GetLevelScreen)
            .def("SetTool", &PlayField::SetTool)
            .def("GetTool", &PlayField::GetTool)
            .def("OnObjectFound", &PlayField::OnObjectFound)
            .def("OnMetaObjectFound", &PlayField::OnMetaObjectFound)
            .def("OnToolFound", &PlayField::OnToolFound)
            .def("IgnoreOnTestPoint", &PlayField::IgnoreOnTestPoint)
            .def("DoNotIgnoreOnTestPoint", &PlayField::DoNotIgnoreOnTestPoint)
            .def("IsIgnoredOnTestPoint", &PlayField::IsIgnoredOnTestPoint)
            .def("Go", &Go)
            .def("Stop", &Stop)
            .def("ShowWrongObjectEffect", &PlayField::ShowWrongObjectEffect)
            .def("GetTimer", &PlayField::GetTimer)
            .def("GetToolName", &PlayField::GetToolName)
            .def("ShowParticleLine", &PlayField::ShowParticleLine)
            .def("GetOldToolX", &PlayField::GetOldToolX)
            .def("GetOldToolY", &PlayField::GetOldToolY)
            .def("GainFocus", &GainFocus)
            .def("GetMaxObjectsZ", &PlayField::GetMaxObjectsZ)
            .def("SetEnabled", &PlayField::SetEnabled)
            .def("GetObjects", &GetObjects)
            .def("ResetWrongClicksCount", &PlayField::ResetWrongClicksCount)
            .def("RegisterObjectSilhouette", &PlayField::RegisterObjectSilhouette)
            .def("DisablePunishment", &PlayField::DisablePunishment)
    ];
}
