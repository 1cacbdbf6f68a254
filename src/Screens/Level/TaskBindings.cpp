// The script classes "Task" (a value: scripts build and copy tasks) and "TaskList" (an entity
// owned by the entity manager: scripts hold plain references).
#include <luabind/dependency_policy.hpp>
#include "Script/TrackedHolder.h"

#include "Entities/ScriptClassCheck.h"
#include "Screens/Level/Task.h"
#include "Screens/Level/TaskList.h"

namespace {

// Virtual, through the entity.
void Update(TaskList& list, float dt) { list.Update(dt); }
void Render(TaskList& list) { list.Render(); }

}  // namespace

void RegisterTask(lua_State* L) {
    using luabind::class_;
    using luabind::constructor;

    luabind::module(L)[
        class_<CTask>("Task")
            .def(constructor<const std::string&>())
            .def(constructor<const std::string&, const std::string&>())
            .def("AddObject", &CTask::AddObject)
            .def("HasObject", &CTask::HasObject)
            .def("GetTextSingular", &CTask::GetTextSingular)
            .def("GetTextPlural", &CTask::GetTextPlural)
            .def("GetNumberOfObjects", &CTask::GetNumberOfObjects)
            .def("OnObjectFound", &CTask::OnObjectFound)
            // The list lives in the task: the task stays alive while a script holds the list.
            .def("GetObjectNames", &CTask::GetObjectNames, luabind::dependency(luabind::result, _1))
    ];
}

void RegisterTaskList(lua_State* L) {
    using luabind::class_;

    RequireScriptClass<CAutoRegisterEntity>(L, "CAutoRegisterEntity");
    luabind::module(L)[
        class_<TaskList, CAutoRegisterEntity>("TaskList")
            .def("SetPhoneVisible", &TaskList::SetPhoneVisible)
            .def("SetTaskListVisible", &TaskList::SetTaskListVisible)
            .def("IsTaskListVisible", &TaskList::IsTaskListVisible)
            .def("Update", &Update)
            .def("Render", &Render)
            .def("FillTaskList", &TaskList::FillTaskList)
            .def("SetExtraTaskText", &TaskList::SetExtraTaskText)
            .def("GetExtraTaskText", &TaskList::GetExtraTaskText)
            .def("CenterExtraTask", &TaskList::CenterExtraTask)
    ];
}
