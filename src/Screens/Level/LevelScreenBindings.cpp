// The script classes "QuestionListener", "list_task" and "LevelScreen", and the function
// "load_level". Levels belong to the entity manager: scripts hold plain references, also to
// the one their constructor makes.
#include <iterator>
#include <stdexcept>

#include "Script/TrackedHolder.h"

#include "Entities/EntityOwner.h"
#include "Entities/ScriptClassCheck.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/TaskList.h"

namespace {

typedef LevelScreen::Tasks Tasks;

// Checked before a level is built, because the entity manager is what will own it; without one the
// exception names the script function and no ownerless screen is made.
void RequireEntityManager(const char* function) {
    if (!CurrentEntityManager()) throw std::runtime_error(std::string(function) + ": no entity manager yet");
}

// A plain function, as std::list::push_back is overloaded and its bare address would be ambiguous
// to def().
void PushBack(Tasks& tasks, const CTask& task) { tasks.push_back(task); }

// A copy; nil at or past the end.
luabind::object Get(lua_State* L, const Tasks& tasks, int index) {
    // Indices count from 0, unlike Lua's own arrays: with 3 tasks, 0 to 2 give a task and 3 gives
    // nil, as does a negative index. The sign is tested first, since the cast would turn -1 into a
    // huge number.
    if (index < 0 || static_cast<size_t>(index) >= tasks.size()) return luabind::object();
    // A list has no random access, so each call walks from the front.
    return luabind::object(L, *std::next(tasks.begin(), index));
}

int Size(const Tasks& tasks) { return static_cast<int>(tasks.size()); }

void ConstructLevelScreen(const luabind::argument& self, const std::string& path) {
    RequireEntityManager("LevelScreen");
    ScriptTracking::ConstructForProgram<LevelScreen>(self, path);
}

void LoadLevel(const std::string& path) {
    RequireEntityManager("load_level");
    LevelScreen* level = new LevelScreen(path);
    // The fade-in starts from 0.2.
    level->SetOpacity(0.2f);
    level->ScreenShow();
}

}  // namespace

void RegisterLevelScreen(lua_State* L) {
    using luabind::class_;
    using luabind::def;

    // Base classes must be registered before a class derived from them. These two come from
    // elsewhere; CQuestionListener is added by the first module call, ahead of LevelScreen in the
    // second.
    RequireScriptClass<CScreenEx>(L, "CScreenEx");
    RequireScriptClass<TessikFramework::CButtonListener>(L, "ButtonListener");
    luabind::module(L)[
        class_<CQuestionListener>("QuestionListener"),
        class_<Tasks>("list_task")
            .def("push_back", &PushBack)
            .def("get", &Get)
            .def("size", &Size)
    ];
    luabind::module(L)[
        class_<LevelScreen, luabind::bases<CScreenEx, TessikFramework::CButtonListener, CQuestionListener>>(
            "LevelScreen")
            .def("__init", &ConstructLevelScreen)
            .def("AddTask", &LevelScreen::AddTask)
            .def("IsTaskObject", &LevelScreen::IsTaskObject)
            .def("GetPanel", &LevelScreen::GetPanel)
            .def("GetTaskList", &LevelScreen::GetTaskList)
            .def("GetTask", &LevelScreen::GetTask)
            .def("HasTask", &LevelScreen::HasTask)
            .def("GetTasks", &LevelScreen::GetTasks)
            .def("ClearTasks", &LevelScreen::ClearTasks)
            .def("HasTaskObjects", &LevelScreen::HasTaskObjects),
        def("load_level", &LoadLevel)
    ];
}
