/*
 * Builds and stacks the level's list of things to find, with an extra text and its separator
 * below. FillTaskList makes a text line for each distinct singular key that has a string and keeps
 * it in two maps: by key for lookups, by text for the order down the screen. OnTaskObjectArrived
 * later rewrites one line and stacks them all again. Hovering a line sends silhouette questions to
 * the owner, which may be null.
 */
#include "Screens/Level/TaskList.h"

#include <algorithm>

#include "Entities/SpriteExEntity.h"
#include "Entities/TextEntity.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/GameLog.h"
#include "Framework/StringManager.h"
#include "Framework/hgeFontEx.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Task.h"
#include "Script/ScriptCall.h"

namespace {

const float kTopY = 147;
const float kLineX = 45;
const float kLineWidth = 145;
const float kLineScale = 0.9f;
const float kHitHeight = 13;
const float kExtraTextY = 555;
const float kExtraTextWidth = 140;

}  // namespace

// Both children are made even without an entity manager; they are then only attached. The
// separator stays transparent until SetExtraTaskText gets a text.
TaskList::TaskList(LevelScreen* owner) : m_owner(owner) {
    EntityManager* manager = GetEntityManager();

    m_extraText = new CTextEntity("", nullptr);
    m_extraText->SetFont("Bookman18Blue");
    m_extraText->SetBorderSize(kExtraTextWidth, 0);
    m_extraText->SetTextAlignment(HGETEXT_LEFT | HGETEXT_BOTTOM);
    m_extraText->AttachTo(this);
    m_extraText->SetZ(10);
    m_extraText->SetXY(35, kExtraTextY);
    if (manager) manager->AddEntity(m_extraText);

    m_separator = new SpriteExEntity();
    m_separator->SetTexture("");
    m_separator->SetColor(0xFF000000);
    m_separator->SetScaleX(kExtraTextWidth);
    m_separator->AttachTo(this);
    m_separator->SetZ(10);
    m_separator->SetXY(35, 545);
    m_separator->SetOpacity(0);
    if (manager) manager->AddEntity(m_separator);
}

TaskList::~TaskList() = default;

void TaskList::Update(float dt) { m_timer.Update(dt); }

void TaskList::Render() {}

void TaskList::GainFocus() {}

void TaskList::LoseFocus() {}

void TaskList::ButtonMouseEnter(const std::string& name) {
    if (!m_linesByKey.count(name)) return;
    m_hoveredKey = name;
    if (LevelScreen* owner = m_owner.Get()) owner->OnQuestion("ShowSilhouette", name);
}

void TaskList::ButtonMouseLeave(const std::string& name) {
    // If the mouse enters line B before the leave of line A arrives, m_hoveredKey is already B and
    // the late leave is dropped; otherwise it would hide the silhouette just asked for.
    if (!m_linesByKey.count(name) || name != m_hoveredKey) return;
    if (LevelScreen* owner = m_owner.Get()) owner->OnQuestion("HideSilhouette", name);
}

void TaskList::FillTaskList() {
    // Must come before the maps are cleared, since the lines are reached through them. Without an
    // owner the list then stays empty.
    for (auto& entry : m_linesByKey) entry.second->Destroy();
    m_linesByKey.clear();
    m_linesByText.clear();
    LevelScreen* owner = m_owner.Get();
    if (!owner) return;

    StringManager* strings = StringManager::Instance();
    for (const CTask& task : owner->GetTasks()) {
        const std::string& key = task.GetTextSingular();
        // A task repeating a key would get a line no map reaches.
        if (!strings->HasString(key) || m_linesByKey.count(key)) continue;
        CTextEntity* line = new CTextEntity(key, this);
        m_linesByKey[key] = line;
        // The key is part of the map key so that two tasks whose texts read the same keep a line
        // each.
        m_linesByText[TextKey(strings->GetString(key), key)] = line;
    }

    EntityManager* manager = GetEntityManager();
    float y = kTopY;
    for (auto& entry : m_linesByText) {
        CTextEntity* line = entry.second;
        if (m_listVisible)
            line->Show();
        else
            line->Hide();
        // The first task with the key is the one that made the line, as repeats were skipped
        // above. The text must be set before LayOutLine, which counts its wrapped lines.
        for (const CTask& task : owner->GetTasks()) {
            if (task.GetTextSingular() != entry.first.second) continue;
            UpdateTaskText(task, line);
            break;
        }
        y = LayOutLine(line, y);

        auto* marker = new TessikFramework::CSpriteEntity();
        marker->SetTexture("Marker");
        marker->AttachTo(line);
        marker->SetZ(1);
        marker->SetXY(-6, 2);
        if (manager) {
            manager->AddEntity(marker);
            manager->AddEntity(line);
        }
    }
}

void TaskList::Relayout() {
    float y = kTopY;
    for (auto& entry : m_linesByText) y = LayOutLine(entry.second, y);
}

// Places one line at y and returns the y of the next. Each row of text takes 14 and the gap 3:
// from 147, an unwrapped task puts the next at 164, one wrapped to two rows at 178.
float TaskList::LayOutLine(CTextEntity* line, float y) {
    line->SetRelativeHitRect(-15, -4, kLineWidth, kHitHeight);
    line->SetZ(10);
    line->SetScaleX(kLineScale);
    line->SetScaleY(kLineScale);
    line->SetFontObject(FontRegistry::Find("Bookman18"));
    line->SetBorderSize(kLineWidth, 0);
    line->SetTextAlignment(HGETEXT_LEFT);
    line->AttachTo(this);

    int count = 1;
    if (hgeFontEx* font = line->GetFont()) {
        // Counted at the scale the line is drawn with; the font is shared.
        const float saved = font->GetScale();
        const TessikFramework::CEntity* parent = line->GetParent();
        const float parentScaleX = parent ? parent->GetScrScaleX() : 1.0f;
        const float parentScaleY = parent ? parent->GetScrScaleY() : 1.0f;
        font->SetScale(std::max(parentScaleX * kLineScale, parentScaleY * kLineScale));
        count = font->GetWrappedLineCount(line->GetText().c_str(),
                                          kLineWidth * std::max(line->GetScaleX(), line->GetScaleY()));
        font->SetScale(saved);
    }
    // Two rows give 2 * 13 + 14 / 3, about 30.7 instead of 13, so that the lower row reacts to the
    // mouse too.
    if (count > 1) line->SetRelativeHitRect(-15, -4, kLineWidth, count * kHitHeight + 14.0f / 3.0f);

    line->SetXY(kLineX, y);
    y += 14;
    if (count > 1) y += (count - 1) * 14;
    return y + 3;
}

// Three objects left give "3" and the plural text, one gives the singular text alone, and none
// keeps the singular text but fades it to 0.4.
void TaskList::UpdateTaskText(const CTask& task, CTextEntity* line) {
    if (!line) return;
    StringManager* strings = StringManager::Instance();
    const int count = task.GetNumberOfObjects();
    if (count >= 2) {
        line->SetText(std::to_string(count) + " " + strings->GetString(task.GetTextPlural()));
    } else {
        line->SetText(strings->GetString(task.GetTextSingular()));
        if (count == 0) line->SetOpacity(0.4f);
    }
    if (line->GetText().empty()) GetGameLog()->Warning("Task text is empty for " + task.GetTextSingular());
}

// Gives the line's screen position, or (0, 0) when the owner, task or line is missing. The name
// must still be listed in the task, so ask before CTask::OnObjectFound removes it.
hgeVector TaskList::GetTaskTargetPosition(const std::string& objectName) {
    LevelScreen* owner = m_owner.Get();
    CTask* task = owner ? owner->GetTask(objectName) : nullptr;
    if (!task || !task->HasObject(objectName)) return hgeVector(0, 0);
    CTextEntity* line = GetLine(task->GetTextSingular());
    if (!line) return hgeVector(0, 0);
    return hgeVector(line->GetScrX(), line->GetScrY());
}

void TaskList::OnTaskObjectArrived(const CTask& task) {
    CTextEntity* line = GetLine(task.GetTextSingular());
    if (!line) return;
    UpdateTaskText(task, line);
    // The new text may wrap to fewer rows, which moves the lines below it.
    Relayout();
}

void TaskList::SetPhoneVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
    SetTaskListVisible(visible);
}

void TaskList::SetTaskListVisible(bool visible) {
    // Kept because FillTaskList shows or hides the lines it makes later by this flag.
    m_listVisible = visible;
    for (auto& entry : m_linesByKey) {
        if (visible)
            entry.second->Show();
        else
            entry.second->Hide();
    }
    CScriptManager::GetInstance()->CallFunction("HideMMSCover");
}

void TaskList::SetExtraTaskText(const std::string& text) {
    if (!text.empty()) {
        m_separator->SetOpacity(1);
        hgeFontEx* blue = FontRegistry::Find("Bookman18Blue");
        hgeFontEx* lines = FontRegistry::Find("Bookman18");
        const float lineHeight = blue ? blue->GetHeight() * m_separator->GetScrScaleY() * blue->GetSpacing() : 0.0f;
        size_t pages = 0;
        if (lineHeight > 0) pages = m_extraText->ExplodeText(text, kExtraTextWidth, lineHeight).size();
        const float spacing = lines ? lines->GetSpacing() : 1.0f;
        // The text grows upwards from 555, so the separator goes above it by its pages, each one
        // row high, plus one spaced row. With lineHeight 20, two pages and spacing 1 it lands at
        // 555 - 40 - 20 = 495.
        m_separator->SetY(kExtraTextY - lineHeight * static_cast<float>(pages) - spacing * lineHeight);
    } else {
        m_separator->SetOpacity(0);
    }
    m_extraText->SetText(text);
}

std::string TaskList::GetExtraTaskText() const { return m_extraText->GetText(); }

void TaskList::CenterExtraTask() {
    m_separator->SetOpacity(0);
    m_extraText->SetY(kTopY);
    // Dropping HGETEXT_BOTTOM makes the text run down from its y instead of up, so it starts where
    // the first task line would.
    m_extraText->SetTextAlignment(HGETEXT_LEFT);
}

CTextEntity* TaskList::GetLine(const std::string& key) const {
    auto at = m_linesByKey.find(key);
    return at == m_linesByKey.end() ? nullptr : at->second;
}
