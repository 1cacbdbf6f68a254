/*
 * Runs the scene of a level: it holds the scene objects, finds the one under the mouse and passes
 * presses, hovering and frames on to script functions. Objects are kept in a list for order and in
 * a map from name to list place, and both are changed together through CreateObject and
 * EraseObject. A script call may destroy or remove objects, so dead ones are dropped before the
 * lists or m_hover are used again. Found objects are taken out of the field first and then
 * reported to the level. Quick wrong presses add up to a short punishment, during which m_enabled
 * is false and input is ignored.
 */
#include "Screens/Level/PlayField/PlayField.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <boost/ref.hpp>

#include "Entities/AdditionalHinterEntity.h"
#include "Entities/AnimExEntity.h"
#include "Entities/AnimationEffector.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/CursorBlockerEntity.h"
#include "Entities/EntityOwner.h"
#include "Entities/ParticleSystemEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/Panel.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/Hint.h"
#include "Script/ScriptCall.h"

using TessikFramework::CEntity;

namespace {

const float kQuickPressGap = 0.85f;
const uint32_t kPunishAfter = 3;
const float kPunishTime = 1.0f;
const float kToolFadeTime = 0.3f;
const float kWrongObjectZ = 250.0f;
const float kParticleLineTime = 0.3f;
// Above every scene object.
const float kHintAboveObjects = 5.0f;

// Set once for the whole process; nothing turns it back on.
bool g_punishmentEnabled = true;
// The play field the scripts' "play_field" names, so that the last one going clears it.
PlayField* g_scriptPlayField = nullptr;

CScriptManager* Scripts() { return CScriptManager::GetInstance(); }

void PlaySound(const char* name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    if (AudioManager* audio = engine ? engine->GetAudioManager() : nullptr) audio->PlaySound(name, false);
}

hgeResourceManager* Resources() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    return engine ? engine->GetResourceManager() : nullptr;
}

}  // namespace

// The play field's own scene objects tell it when they are deleted, however they died (a
// script's obj:Destroy(), a parent's destruction), so it never keeps a freed pointer.
class PlayFieldObject : public CGameObject {
public:
    PlayFieldObject(PlayField* field, const std::string& name, hgeAnimation* animation, float x, float y, float z,
                    float angle, float scaleX, float scaleY)
        : CGameObject(name, animation, x, y, z, angle, scaleX, scaleY), m_field(field) {}
    // The base part is still whole at this point, so the field can compare the pointer and clear
    // the back link. Once the field has let the object go, m_field is null and nothing is called.
    ~PlayFieldObject() override {
        if (m_field) m_field->ForgetObject(this);
    }
    void SetField(PlayField* field) { m_field = field; }

private:
    PlayField* m_field;
};

// The hint, the cursor blocker and the extra hinter are created only when there is an entity
// manager, so code that uses them has to cope with their absence.
PlayField::PlayField(LevelScreen* levelScreen) : m_levelScreen(levelScreen) {
    EntityManager* manager = OwningEntityManager("PlayField");
    if (manager) manager->AddEntity(this);
    // The scene right of the panel.
    SetHitRect(128, 0, 896, 768);
    g_scriptPlayField = this;
    Scripts()->SetGlobal("play_field", this);
    if (manager) CreateEffectEntities();
}

PlayField::~PlayField() {
    if (Hint* hint = static_cast<Hint*>(FindLiveChild(m_hint))) hint->SetVisible(false);
    // Runs while the object lists and the "play_field" global are still in place, so the script
    // can still reach the scene.
    Scripts()->CallFunction("DefaultOnSceneFree");
    // The rebuilt script is discarded: nothing saves it.
    WriteSceneScript();
    GetGameLog()->Info("Play field destroy - " + GetName());
    // The objects are children and may be deleted after this body has run. With the back link cut,
    // their destructors do not call ForgetObject on a field whose lists are gone. The cast relies
    // on CreateObject filling the list with PlayFieldObject instances.
    for (CGameObject* object : m_objects) static_cast<PlayFieldObject*>(object)->SetField(nullptr);
    m_objects.clear();
    m_objectsByName.clear();
    // A new play field may have been built before this one goes; the global then names the new one
    // and must be left alone.
    if (g_scriptPlayField == this) {
        g_scriptPlayField = nullptr;
        Scripts()->SetGlobal<PlayField>("play_field", nullptr);
    }
}

void PlayField::CreateEffectEntities() {
    // Hidden until the first hint.
    m_hint = new Hint();
    m_hint->Hide();
    m_hint->AttachTo(this);
    m_cursorBlocker = new CursorBlockerEntity();
    m_cursorBlocker->AttachTo(this);
    m_extraHinter = new AdditionalHinterEntity();
    m_extraHinter->AttachTo(this);
    // The hinter is a child: it never outlives the play field.
    m_extraHinter->SetPredicate([this] { return HasNoFindableObjects(); });
}

void PlayField::Update(float dt) {
    CGUIEntity::Update(dt);
    // Also while disabled, so that a punishment ends.
    m_timer.Update(dt);
    if (!m_enabled) return;

    ForgetDeadObjects();
    const hgeVector mouse = GetGameMousePos();
    // The tool follows the pointer, and FindObjectByPos skips it, so it does not hide the object
    // it is held over.
    if (CGameObject* tool = GetTool()) tool->SetScrXY(mouse.x, mouse.y);

    Scripts()->CallFunction("OnMouseMove", hgeVector(m_lastMouseX, m_lastMouseY), mouse);

    ForgetDeadObjects();
    // Taken after the dead objects are dropped: EraseObject clears m_hover when its object goes,
    // so old is either null or still in the list.
    CGameObject* old = m_hover;
    m_hover = FindObjectByPos(mouse.x, mouse.y);
    const bool cursorVisible = IsGameCustomCursorVisible();
    if (old && old != m_hover) {
        if (cursorVisible) Scripts()->CallFunction("OnObjectMouseLeave", old);
        // The leave callback may have destroyed the newly hovered object. m_hover is then cleared
        // here and the enter call below is skipped.
        ForgetDeadObjects();
        if (m_hover && cursorVisible) Scripts()->CallFunction("OnObjectMouseEnter", m_hover);
    } else if (!old && m_hover && mouse.x != 0.0f) {
        if (cursorVisible) Scripts()->CallFunction("OnObjectMouseEnter", m_hover);
    }
    m_lastMouseX = mouse.x;
    m_lastMouseY = mouse.y;

    ForgetDeadObjects();
    // Sent every enabled frame while something is hovered, whether or not the cursor is visible,
    // whereas OnObjectMouseEnter is sent on a change.
    if (m_hover) Scripts()->CallFunction("DefaultOnObjectMouseEnter", m_hover);
    Scripts()->CallFunction("OnUpdate", dt);

    // A timer's callback may hand out another timer: it is ticked from the next frame on.
    size_t count = m_scriptTimers.size();
    for (auto at = m_scriptTimers.begin(); count > 0; ++at, --count) (*at)->Update(dt);

    // Placed after the m_enabled check, so the time spent in a punishment does not count towards
    // the gap between presses.
    m_timeSinceLastPress += dt;
}

void PlayField::Render() {}

void PlayField::Stop() {
    CEntity::Stop();
    // A punishment never outlasts the input it punishes: the pointer is free under an overlay.
    if (CEntity* blocker = FindLiveChild(m_cursorBlocker)) blocker->Stop();
}

void PlayField::Go() {
    CEntity::Go();
    if (CEntity* blocker = FindLiveChild(m_cursorBlocker)) blocker->Go();
}

// Load stores the script's path as the name, so this runs the scene file again; a name changed
// since then would run a different file.
void PlayField::GainFocus() { Scripts()->DoFile(GetName()); }

void PlayField::LoseFocus() {}

void PlayField::OnMouseOver(bool) {}

void PlayField::OnRightButton(bool) {}

void PlayField::OnLeftButton(bool down) {
    if (!m_enabled) return;
    ForgetDeadObjects();
    const hgeVector mouse = GetGameMousePos();
    // Searched again instead of trusting the hover from the last Update, since the pointer or the
    // objects may have changed in between.
    m_hover = FindObjectByPos(mouse.x, mouse.y);
    CGameObject* object = m_hover;
    if (!down) {
        if (object) Scripts()->CallFunction("OnObjectMouseUp", object);
        return;
    }

    // Stays true for a press on empty ground and for an applied tool; only the script's answer to
    // OnObjectMouseDown can clear it.
    bool wrong = true;
    if (object) {
        if (CGameObject* tool = GetTool()) {
            // Applying a tool is never a right press: the script decides what it does.
            SetTool(nullptr);
            // The old tool was put down before this call, so a tool that the script picks in the
            // callback stays in hand. The local pointer still names the one being applied.
            Scripts()->CallFunction("OnToolApply", tool, object);
        } else {
            wrong = Scripts()->CallFunction<bool>("OnObjectMouseDown", object);
            // The player got it right: the smoke has done its work.
            if (!wrong) {
                if (Hint* hint = static_cast<Hint*>(FindLiveChild(m_hint))) hint->Stop();
            }
        }
    }

    // The first press after a pause sets the count to 0, and quick wrong ones then raise it. Wrong
    // presses at 0, 0.5, 1.0 and 1.5 s give 0, 1, 2 and 3, so the fourth one punishes. A quick
    // right press does not itself clear the count, but OnObjectFound and SetTool do.
    if (m_timeSinceLastPress < kQuickPressGap) {
        if (wrong && ++m_wrongClicks >= kPunishAfter) {
            if (g_punishmentEnabled) Punish();
            m_wrongClicks = 0;
        }
    } else {
        m_wrongClicks = 0;
    }
    m_timeSinceLastPress = 0;
    if (wrong) PlaySound("WrongClick");
}

void PlayField::Load(const std::string& path) {
    GetGameLog()->Info("Play field loading - " + path);
    SetName(path);
    // The file runs first, so that an OnScenePreLoad it defines is the one called next.
    Scripts()->DoFile(path);
    Scripts()->CallFunction("OnScenePreLoad", this);
    GetGameLog()->Info("Play field loaded - " + path);
}

CGameObject* PlayField::FindObjectByPos(float x, float y) {
    CGameObject* best = nullptr;
    float bestZ = 0;
    for (CGameObject* object : m_objects) {
        if (object == m_tool.Get() || !object->IsVisible() || !(object->GetOpacity() > 0.0f)) continue;
        const hgeAnimation* animation = object->GetAnimationPtr();
        if (!animation) continue;
        const float w = animation->GetWidth(), h = animation->GetHeight();
        const float dx = x - object->GetX(), dy = y - object->GetY();
        // A cheap test before the texture is read: the point must lie within the full diagonal of
        // the frame, scaled. A frame of 60 by 80 at scale 1 gives a reach of 100. The negated
        // comparison below also rejects an object at exactly that distance.
        const float reach = object->GetScrScale() * std::sqrt(w * w + h * h);
        if (!(std::sqrt(dx * dx + dy * dy) < reach) || IsIgnoredOnTestPoint(object)) continue;
        if (!object->IsOpaqueAt(x, y, object->GetX(), object->GetY())) continue;
        // The highest own z wins, among equal z the later object.
        const float z = object->GetZ();
        if (!best || !(z < bestZ)) {
            best = object;
            bestZ = z;
        }
    }
    return best;
}

// The angle comes in degrees and is turned into the radians CGameObject expects: 90 becomes about
// 1.5708.
CGameObject* PlayField::CreateObject(const std::string& name, hgeAnimation* animation, float x, float y, float z,
                                     float angle, float scaleX, float scaleY) {
    PlayFieldObject* object =
        new PlayFieldObject(this, name, animation, x, y, z, angle * 3.1415927f / 180.0f, scaleX, scaleY);
    object->AttachTo(this);
    m_objects.push_back(object);
    // A name used twice now leads to the newer object. The older one stays in the list, still
    // drawn and hit, but GetObject no longer finds it.
    m_objectsByName[name] = std::prev(m_objects.end());
    return object;
}

CGameObject* PlayField::GetObject(const std::string& name) {
    ForgetDeadObjects();
    auto at = m_objectsByName.find(name);
    return at == m_objectsByName.end() ? nullptr : *at->second;
}

bool PlayField::HasObject(const std::string& name) { return GetObject(name) != nullptr; }

void PlayField::RemoveObject(const std::string& name) {
    if (CGameObject* object = GetObject(name)) Remove(object);
}

// Takes the object out of the field but does not destroy it, so the caller decides what becomes of
// it. The hover is cleared before the script hears of the leave, so a callback that removes the
// same object again does not cause a second call.
void PlayField::Remove(CGameObject* object) {
    if (object == m_hover) {
        m_hover = nullptr;
        if (IsGameCustomCursorVisible()) Scripts()->CallFunction("OnObjectMouseLeave", object);
    }
    // The callback may have taken it out already.
    auto at = Find(object);
    if (at == m_objects.end()) return;
    object->Detach();
    EraseObject(at);
}

void PlayField::DeleteObject(const std::string& name) {
    CGameObject* object = GetObject(name);
    if (!object) return;
    Remove(object);
    // By now the object has left the lists and its back link is cut, so its destructor will not
    // call ForgetObject.
    object->Destroy();
}

std::vector<CGameObject*> PlayField::GetObjects() {
    ForgetDeadObjects();
    return std::vector<CGameObject*>(m_objects.begin(), m_objects.end());
}

void PlayField::EraseObject(ObjectList::iterator at) {
    // Every name entry that leads to it.
    for (auto entry = m_objectsByName.begin(); entry != m_objectsByName.end();) {
        // Compared by place in the list and not by name: with a duplicate name the entry may
        // belong to a newer object, which must keep it.
        if (entry->second == at)
            entry = m_objectsByName.erase(entry);
        else
            ++entry;
    }
    CGameObject* object = *at;
    static_cast<PlayFieldObject*>(object)->SetField(nullptr);
    if (m_hover == object) m_hover = nullptr;
    m_objects.erase(at);
}

// Called from the object's destructor, so unlike Remove it makes no script call: the script would
// be handed an object that is half gone.
void PlayField::ForgetObject(CGameObject* object) {
    if (m_tool.Get() == object) m_tool = nullptr;
    auto at = Find(object);
    if (at != m_objects.end()) EraseObject(at);
}

void PlayField::ForgetDeadObjects() {
    for (auto at = m_objects.begin(); at != m_objects.end();) {
        // Taken before the erase, which makes the current iterator invalid.
        auto next = std::next(at);
        if ((*at)->IsDead()) EraseObject(at);
        at = next;
    }
}

PlayField::ObjectList::iterator PlayField::Find(const CGameObject* object) {
    return std::find(m_objects.begin(), m_objects.end(), object);
}

CGameObject* PlayField::GetHoverObject() {
    ForgetDeadObjects();
    return m_hover;
}

// Null puts the tool in hand down. The new tool's own position is recorded before it is raised, so
// that it can be sent back there later.
void PlayField::SetTool(CGameObject* tool) {
    ResetWrongClicksCount();
    CGameObject* old = GetTool();
    if (old && old->GetOpacity() != 0.0f) FadeOpacity(old, 1.0f, 0.0f, kToolFadeTime);

    if (tool) {
        m_toolHomeX = tool->GetX();
        m_toolHomeY = tool->GetY();
        m_toolHomeZ = tool->GetZ();
        PlaySound("ToolSet");
    } else if (old) {
        // Home once it has faded out; it may die meanwhile.
        const float x = m_toolHomeX, y = m_toolHomeY, z = m_toolHomeZ;
        // The callbacks keep copies of the position, because the m_toolHome fields are overwritten
        // as soon as another tool is picked, which can happen within the 0.3 s of the fade.
        const TessikFramework::CEntityLink<CGameObject> home(old);
        m_timer.AddAction(
            [home, x, y] {
                if (CGameObject* object = home.Get()) object->SetXY(x, y);
            },
            kToolFadeTime, ACTION_LABEL);
        m_timer.AddAction(
            [home, z] {
                if (CGameObject* object = home.Get()) object->SetZ(z);
            },
            kToolFadeTime, ACTION_LABEL);
    }

    m_tool = tool;
    if (tool) {
        // A tool still in the list is measured along with the other objects, so it ends up 0.01
        // above the highest z, its own included.
        tool->SetZ(GetMaxObjectsZ());
        tool->SetVisible(true);
        tool->UpdateVisibility();
        if (tool->GetOpacity() != 1.0f) FadeOpacity(tool, 0.0f, 1.0f, kToolFadeTime);
        Scripts()->CallFunction("OnSetTool", tool);
    }
}

CGameObject* PlayField::GetTool() { return m_tool.Get(); }

std::string PlayField::GetToolName() {
    CGameObject* tool = GetTool();
    return tool ? tool->GetName() : std::string();
}

void PlayField::OnObjectFound(CGameObject* object) {
    if (!object) return;
    ResetWrongClicksCount();
    Scripts()->CallFunction("OnObjectMouseLeave", object);
    // Raised while the object is still in the list, so its own z counts too: with a highest z of 5
    // it goes to 6.01.
    object->SetZ(GetMaxObjectsZ() + 1.0f);
    object->SetLayer(1.0f);
    Remove(object);
    ReportFound(object, false);
}

// Unlike OnObjectFound, this keeps the object's layer and makes no leave call of its own; Remove
// still sends one if the object was hovered and the cursor is visible.
void PlayField::OnMetaObjectFound(CGameObject* object) {
    if (!object) return;
    ResetWrongClicksCount();
    object->SetZ(GetMaxObjectsZ() + 1.0f);
    Remove(object);
    ReportFound(object, true);
}

// Expects an object already removed from the field, so the level receives one that is detached and
// no longer hit by the mouse. Without a level nothing is reported.
void PlayField::ReportFound(CGameObject* object, bool meta) {
    LevelScreen* level = GetLevelScreen();
    if (!level) return;
    if (meta)
        level->OnMetaObjectFound(object);
    else
        level->OnObjectFound(object);
}

// Either argument may be null; the script function is called all the same.
void PlayField::OnToolFound(CGameObject* tool, CGameObject* object) {
    if (tool) Remove(tool);
    if (object) Remove(object);
    Scripts()->CallFunction("OnToolFound", tool);
}

void PlayField::ResetWrongClicksCount() {
    m_wrongClicks = 0;
    // The time goes to 0 as well, so a press within the next 0.85 s counts as a quick one, though
    // it starts from an empty count.
    m_timeSinceLastPress = 0;
}

void PlayField::Punish() {
    // Stops the hit tests, presses and script updates. m_timer is ticked ahead of the m_enabled
    // check in Update, which is why the action below still fires.
    m_enabled = false;
    StartCursorBlocker();
    m_timer.AddAction([this] { OnPunishEnd(); }, kPunishTime, ACTION_LABEL);
    PlaySound("Penalty");
}

void PlayField::StartCursorBlocker() {
    if (m_cursorBlocker && FindLiveChild(m_cursorBlocker)) m_cursorBlocker->Start();
}

void PlayField::OnPunishEnd() {
    // A level on its way out has switched input off for good.
    LevelScreen* level = GetLevelScreen();
    if (!level || level->IsDestroyAfterFadeOut()) return;
    // The panel stays focused for its whole life, so input comes back under an overlay too.
    CPanel* panel = level->GetPanel();
    if (panel && panel->IsFocused()) m_enabled = true;
}

LevelScreen* PlayField::GetLevelScreen() const { return m_levelScreen.Get(); }

void PlayField::DisablePunishment() { g_punishmentEnabled = false; }

bool PlayField::IsPunishmentEnabled() { return g_punishmentEnabled; }

void PlayField::IgnoreOnTestPoint(const std::string& name) { m_ignored.insert(name); }

void PlayField::DoNotIgnoreOnTestPoint(const std::string& name) { m_ignored.erase(name); }

bool PlayField::IsIgnoredOnTestPoint(const CGameObject* object) const {
    return object && m_ignored.count(object->GetName()) != 0;
}

// The silhouette is hidden only if it already exists; one created later under this name has to be
// hidden by its creator.
void PlayField::RegisterObjectSilhouette(const std::string& objectName, const std::string& silhouetteName) {
    m_silhouettes[objectName] = silhouetteName;
    if (CGameObject* silhouette = GetObject(silhouetteName)) silhouette->Hide();
}

// Falls back to the object's own animation when no silhouette is registered or the registered one
// is gone. If the object itself is gone the result is null, even when its silhouette still exists.
hgeAnimation* PlayField::GetSilhouetteAnimation(const std::string& objectName) {
    CGameObject* object = GetObject(objectName);
    if (!object) return nullptr;
    auto pair = m_silhouettes.find(objectName);
    if (pair != m_silhouettes.end()) {
        if (CGameObject* silhouette = GetObject(pair->second)) return silhouette->GetAnimationPtr();
    }
    return object->GetAnimationPtr();
}

// A little above the highest object, but never below 0.01: a highest z of 3.5 gives 3.51, while an
// empty scene or one with only negative z gives 0.01.
float PlayField::GetMaxObjectsZ() {
    ForgetDeadObjects();
    float z = 0;
    for (const CGameObject* object : m_objects)
        if (object->GetZ() > z) z = object->GetZ();
    return z + 0.01f;
}

// Each call makes a new timer. The field owns it, so the caller must not delete the pointer or use
// it after the field is gone. These timers stand still while the field is disabled.
Timer* PlayField::GetTimer() {
    m_scriptTimers.push_back(std::make_unique<Timer>());
    return m_scriptTimers.back().get();
}

bool PlayField::ShowHint() {
    std::vector<CGameObject*> candidates = GetFindableObjects();
    // Asked every time, though its names count only when nothing findable is left.
    std::vector<std::string> additional;
    // Passed by reference so that the script fills this vector and not a copy of it.
    Scripts()->CallFunction("GetAdditionalHintObjects", boost::ref(additional));
    if (candidates.empty()) {
        // The set drops repeated names, so an object listed twice is no more likely to be chosen.
        const std::set<std::string> names(additional.begin(), additional.end());
        for (const std::string& name : names)
            if (CGameObject* object = GetObject(name)) candidates.push_back(object);
    }
    Hint* hint = static_cast<Hint*>(FindLiveChild(m_hint));
    if (candidates.empty() || !hint) return false;

    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    HGE* hge = engine ? engine->GetHGE() : nullptr;
    // Both ends of Random_Int are included, hence the minus one: three candidates give 0, 1 or 2.
    // Without the engine the first candidate is taken.
    const int index = hge ? hge->Random_Int(0, static_cast<int>(candidates.size()) - 1) : 0;
    CGameObject* target = candidates[static_cast<size_t>(index)];
    hint->SetZ(GetMaxObjectsZ() + kHintAboveObjects);
    hint->Launch(target);
    return true;
}

// The script receives the names of all objects in the field and picks from them. Names that no
// longer lead to an object are dropped, so the result can be shorter than the script's list.
std::vector<CGameObject*> PlayField::GetFindableObjects() {
    ForgetDeadObjects();
    std::vector<std::string> names;
    for (const CGameObject* object : m_objects) names.push_back(object->GetName());
    std::vector<std::string> chosen;
    Scripts()->CallFunction("GetFindableObjects", names, boost::ref(chosen));
    std::vector<CGameObject*> found;
    for (const std::string& name : chosen)
        if (CGameObject* object = GetObject(name)) found.push_back(object);
    return found;
}

bool PlayField::HasNoFindableObjects() { return GetFindableObjects().empty(); }

void PlayField::ShowWrongObjectEffect() {
    const hgeVector mouse = GetGameMousePos();
    // A press over the panel is no press on the scene.
    if (!(mouse.x > CPanel::GetPanelWidth())) return;
    EntityManager* manager = OwningEntityManager("ShowWrongObjectEffect");
    hgeResourceManager* resources = Resources();
    hgeAnimation* animation = resources ? resources->GetAnimation("WrongObject") : nullptr;
    if (!manager) return;
    if (!animation) {
        GetGameLog()->Warning("ShowWrongObjectEffect - no animation WrongObject");
        return;
    }

    CAnimExEntity* effect = new CAnimExEntity();
    // The effect plays its own copy, so the mode set below does not change the shared animation
    // held by the resource manager.
    effect->SetAnimationCopy(*animation);
    effect->GetAnimation()->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    effect->SetZ(kWrongObjectZ);
    effect->AttachTo(this);
    effect->SetScrXY(mouse.x, mouse.y);
    effect->Play();
    manager->AddEntity(effect);

    // A frame rate of 0 would never end it: such an animation goes at once.
    const float fps = animation->GetSpeed();
    // The time of one run: 10 frames at 20 frames per second last 0.5 s, after which the callback
    // destroys the effect. It holds a link, since the effect may have gone earlier with the play
    // field.
    const float length = fps > 0.0f ? static_cast<float>(animation->GetFrames()) / fps : 0.0f;
    // Without a level the play field's own timer ends it.
    LevelScreen* level = GetLevelScreen();
    Timer& timer = level ? level->GetTimer() : m_timer;
    timer.AddAction(
        [effect = TessikFramework::CEntityLink<CAnimExEntity>(effect)] {
            if (CAnimExEntity* shown = effect.Get()) shown->Destroy();
        },
        length, ACTION_LABEL);
}

// Moves a particle emitter from the first point to the second within 0.3 s, so that its trail
// draws the line. Returns null without an entity manager; otherwise the manager is given the
// entity and the caller must not delete it.
CParticleSystemEntity* PlayField::ShowParticleLine(float x0, float y0, float x1, float y1, float z) {
    EntityManager* manager = OwningEntityManager("ShowParticleLine");
    if (!manager) return nullptr;
    hgeResourceManager* resources = Resources();
    CParticleSystemEntity* line = new CParticleSystemEntity();
    line->Load("data\\ParticleSystem\\Tail.psi", resources ? resources->GetSprite("ObjectPickParticle") : nullptr);
    if (CAutoRegisterAnimationEffector* effector = CreateAnimationEffector()) {
        effector->AttachTo(line);
        effector->SetKey(TessikFramework::ET_X, 0.0f, x0);
        effector->SetKey(TessikFramework::ET_X, kParticleLineTime, x1);
        effector->SetKey(TessikFramework::ET_Y, 0.0f, y0);
        effector->SetKey(TessikFramework::ET_Y, kParticleLineTime, y1);
        effector->Play();
    }
    line->AttachTo(this);
    line->SetZ(z);
    manager->AddEntity(line);
    return line;
}
