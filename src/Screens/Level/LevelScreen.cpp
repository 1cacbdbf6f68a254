#include "Screens/Level/LevelScreen.h"

LevelScreen::LevelScreen(const std::string& scenePath) : CScreenEx(scenePath) {}

LevelScreen::~LevelScreen() = default;

void LevelScreen::Update(float dt) { CScreenEx::Update(dt); }

void LevelScreen::Render() {}

void LevelScreen::GainFocus() { CScreenEx::GainFocus(); }

void LevelScreen::LoseFocus() { CScreenEx::LoseFocus(); }

void LevelScreen::OnScreenDestroy() {}

void LevelScreen::OnScreenShown() {}

void LevelScreen::ButtonPress(const std::string&) {}

void LevelScreen::ButtonRelease(const std::string&) {}

void LevelScreen::ButtonMouseEnter(const std::string&) {}

void LevelScreen::ButtonMouseLeave(const std::string&) {}

void LevelScreen::OnQuestion(const std::string&, const std::string&) {}

void LevelScreen::OnFlagQuestion(const std::string&, bool) {}

void LevelScreen::AddTask(const CTask& task) {
    m_tasks.push_back(task);
    for (const std::string& name : m_tasks.back().GetObjectNames()) m_taskOfObject[name] = &m_tasks.back();
}

void LevelScreen::ClearTasks() {
    m_taskOfObject.clear();
    m_tasks.clear();
}

bool LevelScreen::HasTask(const CTask& task) const {
    for (const CTask& own : m_tasks)
        if (own.GetTextSingular() == task.GetTextSingular()) return true;
    return false;
}

bool LevelScreen::IsTaskObject(const std::string& name) const { return m_taskOfObject.count(name) != 0; }

CTask* LevelScreen::GetTask(const std::string& name) {
    auto at = m_taskOfObject.find(name);
    return at == m_taskOfObject.end() ? nullptr : at->second;
}

bool LevelScreen::HasTaskObjects() {
    for (const CTask& task : m_tasks)
        if (!task.GetObjectNames().empty()) return true;
    return false;
}

void LevelScreen::OnObjectFound(CGameObject*) {}

void LevelScreen::OnMetaObjectFound(CGameObject*) {}

void LevelScreen::OnObjectAddToPanel(CGameObject*) {}

void LevelScreen::OnMetaObjectWasFound(CGameObject*) {}

void LevelScreen::StartFlight(CGameObject*, float, float) {}

void LevelScreen::FadeAndDestroy(CGameObject*) {}

bool LevelScreen::IsFlying(CGameObject* object) const { return m_flyingObjects.count(object) != 0; }
