// The task lines on a level's panel: one text line per task, laid out in the byte order of the
// displayed texts with a marker each, updated when a found object arrives; an extra text line
// with a separator above it; and the mouse entering and leaving a line asked of the level as
// "ShowSilhouette" and "HideSilhouette". The lines, the extra text and the separator are
// children owned by the entity manager.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Entities/AutoRegisterEntity.h"
#include "Entities/ButtonListener.h"
#include "Extended/Timer/Timer.h"
#include "Framework/Engine/hgeVector.h"

class CTask;
class CTextEntity;
class LevelScreen;
class SpriteExEntity;
struct lua_State;

class TaskList : public CAutoRegisterEntity, public TessikFramework::CButtonListener {
public:
    // Under the current screen and handed to the entity manager, as every auto-registering
    // entity; the level then attaches it to its panel.
    explicit TaskList(LevelScreen* owner);
    ~TaskList() override;

    // The own timer only.
    void Update(float dt) override;
    void Render() override;
    void GainFocus() override;
    void LoseFocus() override;

    void ButtonMouseEnter(const std::string& name) override;
    void ButtonMouseLeave(const std::string& name) override;

    // New lines for the owner's tasks that have a text, laid out from the top.
    void FillTaskList();
    // The lines placed again in text order, keeping their texts and visibility.
    void Relayout();
    // The line's text from the task's count: "<count> <plural>", the singular text, or the
    // singular text faded to 0.4 once nothing is left to find.
    void UpdateTaskText(const CTask& task, CTextEntity* line);

    // The screen position of the line of the task that lists the object; (0, 0) without one.
    hgeVector GetTaskTargetPosition(const std::string& objectName);
    // A found object of the task reached the panel: its line and the layout are refreshed.
    void OnTaskObjectArrived(const CTask& task);

    // The task list itself shown or hidden, then its lines.
    void SetPhoneVisible(bool visible);
    void SetTaskListVisible(bool visible);
    bool IsTaskListVisible() const { return m_listVisible; }

    void SetExtraTaskText(const std::string& text);
    std::string GetExtraTaskText() const;
    // The extra text moves to the top of the list, left-aligned, without its separator.
    void CenterExtraTask();

    // Null when the task has no line.
    CTextEntity* GetLine(const std::string& key) const;
    CTextEntity* GetExtraText() const { return m_extraText; }
    SpriteExEntity* GetSeparator() const { return m_separator; }
    Timer& GetTimer() { return m_timer; }

private:
    // Text first, then key, so two tasks showing the same text keep a line each.
    typedef std::pair<std::string, std::string> TextKey;

    // Hit area, depth, scale, font, box and parent of a line; then its place from y on. Returns
    // the y of the next line.
    float LayOutLine(CTextEntity* line, float y);

    // A script may destroy the level while the list lives on elsewhere in the tree.
    TessikFramework::CEntityLink<LevelScreen> m_owner;
    std::map<std::string, CTextEntity*> m_linesByKey;
    std::map<TextKey, CTextEntity*> m_linesByText;
    bool m_listVisible = true;
    Timer m_timer;
    std::string m_hoveredKey;
    CTextEntity* m_extraText = nullptr;
    SpriteExEntity* m_separator = nullptr;
};

// The script class "TaskList".
void RegisterTaskList(lua_State* L);
