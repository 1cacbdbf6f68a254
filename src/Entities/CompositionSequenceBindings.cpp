// The script class "CompositionSequence" and "CreateCompositionSequence", and the end action's
// call into the scripts. A new sequence is the garbage collector's until it is attached (the
// entity manager owns it then) or added to another sequence.
#include "Script/TrackedHolder.h"

#include "Entities/CompositionSequence.h"
#include "Entities/ScriptClassCheck.h"
#include "Script/ScriptCall.h"

template <class T>
void CScriptInvocationArg<T>::Invoke(T argument) {
    CScriptManager::GetInstance()->CallFunction(m_functionName, argument);
}

template class CScriptInvocationArg<CCompositionSequence*>;

namespace {

// The script gets no answer; a refusal is in the log.
void AddElement(CCompositionSequence& sequence, CCompositionElement* element) { sequence.AddElement(element); }

// The collector's until it is attached (the entity manager takes it) or added to a sequence.
luabind::object ScriptCreateCompositionSequence(lua_State* L) {
    return ScriptTracking::GiveToScript(L, CreateCompositionSequence());
}

}  // namespace

void RegisterCompositionSequence(lua_State* L) {
    using namespace luabind;

    RequireScriptClass<CCompositionElement>(L, "CompositionElement");
    RequireScriptClass<CRenderClipper>(L, "CRenderClipper");
    module(L)[
        class_<CCompositionSequence, bases<CCompositionElement, CRenderClipper>>("CompositionSequence")
            .def("Play", &CCompositionSequence::Play)
            .def("PlayAt", &CCompositionSequence::PlayAt)
            .def("AddElement", &AddElement)
            .def("RemoveElement", &CCompositionSequence::RemoveElement)
            .def("RegisterParentInfo", &CCompositionSequence::RegisterParentInfo)
            .def("GetDuration", &CCompositionSequence::GetDuration)
            .def("SetDuration", &CCompositionSequence::SetDuration)
            .def("GetSpeed", &CCompositionSequence::GetSpeed)
            .def("SetSpeed", &CCompositionSequence::SetSpeed)
            .def("IsCyclic", &CCompositionSequence::IsCyclic)
            .def("SetCyclic", &CCompositionSequence::SetCyclic)
            .def("Rewind", &CCompositionSequence::Rewind)
            .def("DestroysOnEnd", &CCompositionSequence::DestroysOnEnd)
            .def("SetDestroysOnEnd", &CCompositionSequence::SetDestroysOnEnd)
            .def("Pause", &CCompositionSequence::Pause)
            .def("Resume", &CCompositionSequence::Resume)
            .def("SetConsiderParentOpacity", &CCompositionSequence::SetConsiderParentOpacity)
            .def("GetCurrentTime", &CCompositionSequence::GetCurrentTime)
            .def("SetEndAction", &CCompositionSequence::SetEndAction)
            .def("GetElementByName", &CCompositionSequence::GetElementByName),
        def("CreateCompositionSequence", &ScriptCreateCompositionSequence)
    ];
}
