#include "Screens/Level/LevelScreen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimationEffector.h"
#include "Entities/EntityOwner.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/Utils.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PauseScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Screens/Level/TaskList.h"
#include "Script/ScriptCall.h"

using TessikFramework::CAnimationEffector;
using TessikFramework::CEntity;

namespace {

const float kPanelZ = 97.4f;
const float kPanelLayer = 1.0f;
const float kTaskListZ = 99.5f;
// The pulse in place, then the flight onto the panel; the object shrinks to this size.
const float kFlightStart = 1.0f;
const float kFlightEnd = 2.0f;
const int kFlightSteps = 20;
const float kArrivedSize = 20.0f;
const float kFadeOutTime = 0.3f;

CScriptManager* Scripts() { return CScriptManager::GetInstance(); }

AudioManager* Audio() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    return engine ? engine->GetAudioManager() : nullptr;
}

void PlaySound(const char* name) {
    if (AudioManager* audio = Audio()) audio->PlaySound(name, false);
}

// The engine's generator, so that a seeded test can predict the curve.
float RandomFloat(float min, float max) {
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return min;
    const float value = hge->Random_Float(min, max);
    hge->Release();
    return value;
}

// A key-frame effector on the object, owned by the entity manager; null without a manager.
CAnimationEffector* NewEffector(CGameObject* object) {
    EntityManager* manager = OwningEntityManager("LevelScreen");
    if (!manager) return nullptr;
    CAnimationEffector* effector = new CAnimationEffector();
    effector->AttachTo(object);
    manager->AddEntity(effector);
    return effector;
}

}  // namespace

LevelScreen::LevelScreen(const std::string& scenePath) : CScreenEx(scenePath) {
    // The panel is a screen too: it takes the focus from the level. Until the first update
    // nothing is deleted, so the three stay reachable here whatever the scripts do.
    CPanel* panel = new CPanel(this);
    m_panel = panel;
    panel->AttachTo(this);
    panel->SetZ(kPanelZ);
    panel->SetLayer(kPanelLayer);

    TaskList* taskList = new TaskList(this);
    m_taskList = taskList;
    taskList->AttachTo(panel);
    taskList->SetZ(kTaskListZ);

    // The scene script makes the objects and the tasks before the list is filled.
    PlayField* playField = new PlayField(this);
    m_playField = playField;
    playField->Load(scenePath);
    playField->AttachTo(this);

    taskList->FillTaskList();

    AudioManager* audio = Audio();
    if (audio)
        GetGameLog()->Debug("Engine->AudioManager->GetMusicVolume() = " + ToString(audio->GetMusicVolume()));
    static const char* const kMusic[] = {"music1", "music2", "music3", "music4"};
    const std::string music = kMusic[std::rand() % 4];
    if (audio) audio->PlayMusic(music, true);
    GameManager::GetInstance()->SetMusicName(music);
}

LevelScreen::~LevelScreen() {
    // Their timed actions die with the level's timers, so nothing else would end them.
    for (const TessikFramework::CEntityLink<CGameObject>& flying : m_flyingObjects)
        if (CGameObject* object = flying.Get()) object->Destroy();
}

CPanel* LevelScreen::GetPanel() const { return m_panel.Get(); }

TaskList* LevelScreen::GetTaskList() const { return m_taskList.Get(); }

PlayField* LevelScreen::GetPlayField() const { return m_playField.Get(); }

void LevelScreen::Update(float dt) { CScreenEx::Update(dt); }

void LevelScreen::Render() {}

void LevelScreen::GainFocus() {
    CScreenEx::GainFocus();
    if (CPanel* panel = GetPanel()) panel->Go();
    if (PlayField* playField = GetPlayField()) playField->Go();
}

void LevelScreen::LoseFocus() {
    CScreenEx::LoseFocus();
    if (PlayField* playField = GetPlayField()) playField->Stop();
}

void LevelScreen::OnScreenDestroy() {
    if (PlayField* playField = GetPlayField()) playField->SetEnabled(false);
}

void LevelScreen::OnScreenShown() {
    if (PlayField* playField = GetPlayField()) playField->SetEnabled(true);
    Scripts()->CallFunction("DefaultOnScreenShown");
    if (CPanel* panel = GetPanel()) panel->SetAllowInput(true);
}

void LevelScreen::ButtonPress(const std::string& name) { Scripts()->CallFunction("OnButtonPress", name); }

void LevelScreen::ButtonRelease(const std::string&) {}

void LevelScreen::ButtonMouseEnter(const std::string&) {}

void LevelScreen::ButtonMouseLeave(const std::string&) {}

void LevelScreen::OnQuestion(const std::string& question, const std::string& text) {
    if (!IsInputAllowed()) return;
    if (question == "ShowSilhouette") {
        if (!GetPlayField() || !GetPanel()) return;
        // The script asked may change the tasks, delete objects or destroy the panel or the
        // play field: walk copies, and take them and the animation again once it has answered.
        std::vector<std::vector<std::string>> matching;
        for (const CTask& task : m_tasks)
            if (task.GetTextSingular() == text) matching.push_back(task.GetObjectNames());
        for (const std::vector<std::string>& names : matching) {
            for (const std::string& name : names) {
                PlayField* playField = GetPlayField();
                if (!playField) return;
                if (!playField->GetSilhouetteAnimation(name)) continue;
                if (Scripts()->CallFunction<bool>("CanSilhouetteBeShown")) {
                    playField = GetPlayField();
                    CPanel* panel = GetPanel();
                    if (playField && panel)
                        if (hgeAnimation* animation = playField->GetSilhouetteAnimation(name))
                            panel->ShowSilhouette(animation);
                }
                break;
            }
        }
    } else if (question == "HideSilhouette") {
        if (CPanel* panel = GetPanel()) panel->HideSilhouette();
    } else if (question == "Pause") {
        // Above everything of the level; the entity manager owns it.
        CPauseScreen* pause = new CPauseScreen(this);
        pause->SetLayer(50000);
    }
}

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
    GetGameLog()->Debug("Calling HasTaskObjects");
    bool has = false;
    for (const CTask& task : m_tasks)
        if (!task.GetObjectNames().empty()) {
            has = true;
            break;
        }
    GetGameLog()->Debug(std::string("has_task_objects = ") + (has ? "1" : "0"));
    return has;
}

void LevelScreen::OnObjectFound(CGameObject* object) {
    if (!object) return;
    const std::string name = object->GetName();
    GetGameLog()->Debug("Object found: " + name);

    // The target is the line while the task still lists the object.
    hgeVector target(0, 0);
    if (TaskList* taskList = GetTaskList()) target = taskList->GetTaskTargetPosition(name);
    CTask* task = GetTask(name);
    if (task) {
        task->OnObjectFound(name);
        object->SetTask(*task);
        m_taskOfObject.erase(name);
    }

    Scripts()->CallFunction("DefaultOnObjectWillBeFound", object);
    StartFlight(object, target.x, target.y);
    ++m_flyingCount;

    // The arrival goes on the panel's timer, or on the level's own once a script has destroyed
    // the panel, so that the find still ends. The panel's timer may outlive the level (a script
    // moved the panel away), the level's the task list: the actions hold links.
    const TessikFramework::CEntityLink<CGameObject> flying(object);
    const TessikFramework::CEntityLink<LevelScreen> level(this);
    CPanel* panel = GetPanel();
    (panel ? panel->GetTimer() : GetTimer())
        .AddAction(
            [level, flying] {
                if (LevelScreen* self = level.Get()) self->OnObjectAddToPanel(flying.Get());
            },
            kFlightEnd, ACTION_LABEL);
    // An object of no task has no line to refresh.
    if (task && GetTaskList()) {
        const CTask arrived = object->GetTask();
        GetTimer().AddAction(
            [taskList = m_taskList, arrived] {
                if (TaskList* list = taskList.Get()) list->OnTaskObjectArrived(arrived);
            },
            kFlightEnd, ACTION_LABEL);
    }
    PlaySound("ObjectFound");
}

void LevelScreen::OnMetaObjectFound(CGameObject* object) {
    if (!object) return;
    GetGameLog()->Debug("Meta object found: " + object->GetName());
    Scripts()->CallFunction("DefaultOnMetaObjectWillBeFound", object);

    hgeVector target(0, 0);
    if (CPanel* panel = GetPanel())
        if (CGameObject* box = panel->GetObject("CigarBoxUp")) target = hgeVector(box->GetX(), box->GetY());
    StartFlight(object, target.x, target.y);
    PlaySound("ObjectFound");
    const TessikFramework::CEntityLink<CGameObject> flying(object);
    GetTimer().AddAction([this, flying] { OnMetaObjectWasFound(flying.Get()); }, kFlightEnd, ACTION_LABEL);
}

void LevelScreen::OnObjectAddToPanel(CGameObject* object) {
    --m_flyingCount;
    if (object) {
        FadeAndDestroy(object);
        Scripts()->CallFunction("OnObjectWasFound", object);
    }
    if (m_flyingCount == 0 && !HasTaskObjects()) Scripts()->CallFunction("OnAllItemsFound");
}

void LevelScreen::OnMetaObjectWasFound(CGameObject* object) {
    if (!object) return;
    GetGameLog()->Debug("Meta object was found: " + object->GetName());
    GetGameLog()->Debug("nflying_objects_ = " + std::to_string(m_flyingCount));
    FadeAndDestroy(object);
    Scripts()->CallFunction("DefaultMetaObjectWasFound", object);
}

void LevelScreen::StartFlight(CGameObject* object, float targetX, float targetY) {
    // Those that are gone make room.
    m_flyingObjects.erase(std::remove_if(m_flyingObjects.begin(), m_flyingObjects.end(),
                                         [](const TessikFramework::CEntityLink<CGameObject>& flying) {
                                             return !flying.Get();
                                         }),
                          m_flyingObjects.end());
    m_flyingObjects.emplace_back(object);
    if (CAnimationEffector* effector = NewEffector(object)) {
        const float s = std::max(object->GetScaleX(), object->GetScaleY());
        float m = 0;
        if (hgeAnimation* animation = object->GetAnimationPtr())
            m = std::max(animation->GetWidth(), animation->GetHeight());
        effector->SetKey(TessikFramework::ET_SCALE, 0.0f, s);
        effector->SetKey(TessikFramework::ET_SCALE, 0.3f, 1.5f * s);
        effector->SetKey(TessikFramework::ET_SCALE, 0.6f, s);
        effector->SetKey(TessikFramework::ET_SCALE, 0.9f, 1.5f * s);
        // An empty frame has no size to shrink from: it keeps its scale.
        effector->SetKey(TessikFramework::ET_SCALE, kFlightEnd, m > 0 ? kArrivedSize / m : s);

        const float o = object->GetOpacity();
        effector->SetKey(TessikFramework::ET_OPACITY, kFlightStart, o);
        effector->SetKey(TessikFramework::ET_OPACITY, kFlightEnd, o);
        effector->SetKey(TessikFramework::ET_OPACITY, kFlightEnd + 0.1f, 0.0f);

        // The draws in this order: the curve of a seeded run is fixed.
        const float a = RandomFloat(0, 768);
        const float b = RandomFloat(0, 1024);
        const float c = RandomFloat(0, 768);
        const float d = RandomFloat(0, 1024);
        const hgeVector p0(object->GetX(), object->GetY());
        const hgeVector p1(d, c), p2(b, a), p3(targetX, targetY);
        AddBezierKeys(effector, p0, p1, p3, p2, kFlightSteps, kFlightEnd - kFlightStart, kFlightStart);
        effector->Play();
    }

    // Above the panel.
    if (CPanel* panel = GetPanel()) {
        object->SetZ(panel->GetZ() + 100.0f);
        object->SetLayer(panel->GetLayer());
    }
}

void LevelScreen::FadeAndDestroy(CGameObject* object) {
    if (CAnimationEffector* effector = NewEffector(object)) {
        effector->SetKey(TessikFramework::ET_OPACITY, 0.0f, object->GetOpacity());
        effector->SetKey(TessikFramework::ET_OPACITY, kFadeOutTime, 0.0f);
        effector->Play();
    }
    GetTimer().AddAction(
        [flying = TessikFramework::CEntityLink<CGameObject>(object)] {
            if (CGameObject* gone = flying.Get()) gone->Destroy();
        },
        kFadeOutTime, ACTION_LABEL);
}

