// The screen of one hidden-object level. It builds the level's panel, the task list on the panel
// and the play field, holds the level's tasks with an index from object name to task, and flies
// each found object from the scene onto its task line. It answers the questions of the panel,
// the task list and the pause overlay. The panel, the task list, the play field and the flying
// objects are entities owned by the entity manager; the screen keeps links only, as a script
// may destroy any of them (or move it out of the level's tree) before the level goes.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/QuestionListener.h"
#include "Screens/Level/Task.h"

class CGameObject;
class CPanel;
class PlayField;
class TaskList;
struct lua_State;

class LevelScreen : public CScreenEx, public CQuestionListener {
public:
    // A list, so that the index can point at its elements.
    typedef std::list<CTask> Tasks;

    // The scene script's path is the screen's name and the play field's; the script runs here.
    explicit LevelScreen(const std::string& scenePath);
    // Objects still in flight die with the level.
    ~LevelScreen() override;

    void Update(float dt) override;
    void Render() override;
    void GainFocus() override;
    void LoseFocus() override;
    void OnScreenDestroy() override;
    void OnScreenShown() override;

    void ButtonPress(const std::string& name) override;
    void ButtonRelease(const std::string& name) override;
    void ButtonMouseEnter(const std::string& name) override;
    void ButtonMouseLeave(const std::string& name) override;

    void OnQuestion(const std::string& question, const std::string& text) override;
    void OnFlagQuestion(const std::string& question, bool flag) override;

    // A later task listing an object already listed takes the object over in the index.
    void AddTask(const CTask& task);
    void ClearTasks();
    // By singular key.
    bool HasTask(const CTask& task) const;
    bool IsTaskObject(const std::string& name) const;
    // Null when no task lists the object.
    CTask* GetTask(const std::string& name);
    const Tasks& GetTasks() const { return m_tasks; }
    // Some task still lists an object. Logged on every call.
    bool HasTaskObjects();

    // Null once destroyed.
    CPanel* GetPanel() const;
    TaskList* GetTaskList() const;
    PlayField* GetPlayField() const;

    // Reported by the play field: the object pulses, then flies onto its task line (a meta
    // object onto the cigar box) and fades out.
    void OnObjectFound(CGameObject* object);
    void OnMetaObjectFound(CGameObject* object);
    // Run by timed actions when a flight reaches the panel.
    void OnObjectAddToPanel(CGameObject* object);
    void OnMetaObjectWasFound(CGameObject* object);

    // Found task objects whose flight has not reached the panel yet.
    int GetFlyingCount() const { return m_flyingCount; }

private:
    typedef std::map<std::string, CTask*> TaskIndex;

    // The flight's effector and the object's place above the panel.
    void StartFlight(CGameObject* object, float targetX, float targetY);
    // Fade out, then destroyed by a timed action.
    void FadeAndDestroy(CGameObject* object);

    TessikFramework::CEntityLink<PlayField> m_playField;
    TessikFramework::CEntityLink<CPanel> m_panel;
    TessikFramework::CEntityLink<TaskList> m_taskList;
    Tasks m_tasks;
    TaskIndex m_taskOfObject;
    int32_t m_flyingCount = 0;
    // From the find on; whatever still lives dies with the level.
    std::vector<TessikFramework::CEntityLink<CGameObject>> m_flyingObjects;
};

// The script classes "QuestionListener", "list_task" and "LevelScreen", and the function
// "load_level".
void RegisterLevelScreen(lua_State* L);
