/*
 * Turns engine events into calls of fixed Lua callback names and keeps track of the hovered object
 * and the held tool between them. Each update moves the tool to the mouse, compares the mouse
 * position with the last one to find enter and leave events, then polls the buttons and hands them
 * to the left and right handlers. Scripts answer through the same object, so a callback can change
 * the tool or delete objects in the middle of an update. Hence the hovered pointer is checked
 * before it is used, and the tool is held by a link that turns null when it dies.
 */
#include "Screens/Common/ScriptedScreen.h"

#include <algorithm>

#include "Entities/AnimationEffector.h"
#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/EntityOwner.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/EntityManager.h"
#include "Screens/Common/CreditsScreen.h"
#include "Screens/Common/GameAppQueries.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/ScriptCall.h"

using TessikFramework::CEntity;

namespace {

// Serves both as the length of the fade and as the delay before a dropped tool goes home, so the
// tool moves only when it can no longer be seen.
const float kToolFadeTime = 0.3f;
const float kToolZ = 300.0f;

CScriptManager* Scripts() { return CScriptManager::GetInstance(); }

// Case-sensitive, and matches anywhere in the path, a folder name included.
bool IsCreditsScript(const std::string& path) { return path.find("Credits") != std::string::npos; }

CScriptedScreen* NewCreditsScreen(const std::string& path) { return new CCreditsScreen(path); }

}  // namespace

// The file must run first: it defines the OnSceneLoad called next. The focus was gained inside the
// base constructor, so OnGainFocus is not called for this first time.
CScriptedScreen::CScriptedScreen(const std::string& scriptPath) : CScreenEx(scriptPath) {
    Scripts()->DoFile(scriptPath);
    Scripts()->CallFunction("OnSceneLoad", this);
    // Input comes with the end of the fade-in.
    SetAllowInput(false);
}

CScriptedScreen::~CScriptedScreen() = default;

void CScriptedScreen::Update(float dt) {
    CScreenEx::Update(dt);
    ForgetDeadObjects();

    const hgeVector mouse = GetEngineMousePos();
    if (CGameObject* tool = m_tool.Get()) tool->SetScrXY(mouse.x, mouse.y);

    // Hover changes are looked for only when the mouse has moved. An object that slides under a
    // resting mouse is noticed at the next move or click.
    if (mouse.x != m_lastMouseX || mouse.y != m_lastMouseY) {
        Scripts()->CallFunction("OnMouseMove", hgeVector(m_lastMouseX, m_lastMouseY), mouse);
        // The callback may have destroyed the hovered object.
        ForgetDeadObjects();
        CGameObject* previous = m_hovered;
        CGameObject* found = FindObjectByPos(mouse);
        m_hovered = found;
        // From object A to B the script gets leave(A), then enter(B); from A to empty ground only
        // leave(A). Coming from empty ground, enter is sent only while the custom cursor is
        // visible.
        if (previous && previous != found) {
            Scripts()->CallFunction("OnObjectMouseLeave", previous);
            if (found) Scripts()->CallFunction("OnObjectMouseEnter", found);
        } else if (!previous && found && IsGameCustomCursorVisible()) {
            Scripts()->CallFunction("OnObjectMouseEnter", found);
        }
        // Stored after the callbacks, because OnMouseMove is given the old position together with
        // the new one.
        m_lastMouseX = mouse.x;
        m_lastMouseY = mouse.y;
    }

    // Only OnUpdate is held back here while input is off; the button handlers test it themselves,
    // and mouse moves are reported regardless.
    if (IsInputAllowed()) Scripts()->CallFunction("OnUpdate", dt);

    // hgeCreate adds a reference to the engine interface, which the Release below gives back.
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        if (hge->Input_KeyDown(HGEK_LBUTTON)) OnLeftButton(true);
        if (hge->Input_KeyUp(HGEK_LBUTTON)) OnLeftButton(false);
        if (hge->Input_KeyDown(HGEK_RBUTTON)) OnRightButton(true);
        if (hge->Input_KeyUp(HGEK_RBUTTON)) OnRightButton(false);
        hge->Release();
    }

    m_toolTimer.Update(dt);
}

void CScriptedScreen::GainFocus() {
    CScreenEntity::GainFocus();
    // The scripts share one set of names: this screen's callbacks become the live ones again.
    Scripts()->DoFile(GetName());
    // At opacity 0 the screen is not visible yet, so input is left for OnScreenShown to switch on.
    if (GetScrOpacity() != 0.0f) SetAllowInput(true);
    Scripts()->CallFunction("OnGainFocus");
}

void CScriptedScreen::LoseFocus() {
    CScreenEntity::LoseFocus();
    SetAllowInput(false);
    Scripts()->CallFunction("OnLostFocus");
}

void CScriptedScreen::OnScreenDestroy() { SetAllowInput(false); }

void CScriptedScreen::OnScreenShown() {
    // A screen covered by another during its fade-in must not start taking input; GainFocus turns
    // it on when the focus returns.
    if (!IsFocused()) return;
    SetAllowInput(true);
    Scripts()->CallFunction("OnScreenShown");
}

void CScriptedScreen::OnButtonPress(const std::string& name) { Scripts()->CallFunction("OnButtonPress", name); }

// Goes through the virtual OnButtonPress, so a derived screen can handle presses by overriding
// that alone.
void CScriptedScreen::ButtonPress(const std::string& name) { OnButtonPress(name); }

void CScriptedScreen::ButtonMouseEnter(const std::string& name) {
    Scripts()->CallFunction("OnButtonMouseEnter", name);
}

void CScriptedScreen::ButtonMouseLeave(const std::string& name) {
    Scripts()->CallFunction("OnButtonMouseLeave", name);
}

// A press on empty ground keeps the tool. With a tool in hand, a press sends OnToolApply in place
// of OnObjectMouseDown; a release sends OnObjectMouseUp either way.
void CScriptedScreen::OnLeftButton(bool down) {
    if (!IsInputAllowed()) return;
    ForgetDeadObjects();
    CGameObject* object = FindObjectByPos(GetEngineMousePos());
    m_hovered = object;
    if (!object) return;
    if (!down) {
        Scripts()->CallFunction("OnObjectMouseUp", object);
    } else if (CGameObject* tool = m_tool.Get()) {
        // Dropped before the callback runs, so that a tool the script takes inside OnToolApply
        // stays held.
        SetTool(nullptr);
        Scripts()->CallFunction("OnToolApply", tool, object);
    } else {
        Scripts()->CallFunction("OnObjectMouseDown", object);
    }
}

void CScriptedScreen::OnRightButton(bool down) {
    if (!IsInputAllowed()) return;
    ForgetDeadObjects();
    CGameObject* object = FindObjectByPos(GetEngineMousePos());
    m_hovered = object;
    if (!object) return;
    Scripts()->CallFunction(down ? "OnObjectRightMouseDown" : "OnObjectRightMouseUp", object);
}

void CScriptedScreen::SetTool(CGameObject* tool) {
    ForgetDeadObjects();
    CGameObject* old = m_tool.Get();
    // The fade starts from full opacity, so a tool that is already invisible is left out; it would
    // flash up otherwise.
    if (old && old->GetOpacity() != 0.0f) FadeOpacity(old, 1.0f, 0.0f, kToolFadeTime);

    if (tool) {
        m_toolHomeX = tool->GetX();
        m_toolHomeY = tool->GetY();
        m_toolHomeZ = tool->GetZ();
    } else if (old) {
        // Home once it has faded out. The tool may die meanwhile.
        const float x = m_toolHomeX, y = m_toolHomeY, z = m_toolHomeZ;
        const TessikFramework::CEntityLink<CGameObject> home(old);
        // The actions carry their own copies of the home position, since taking another tool
        // within the 0.3 seconds overwrites the members.
        m_toolTimer.AddAction(
            [home, x, y] {
                if (CGameObject* object = home.Get()) object->SetXY(x, y);
            },
            kToolFadeTime, ACTION_LABEL);
        // The z needs restoring too, because taking the tool raised it to kToolZ.
        m_toolTimer.AddAction(
            [home, z] {
                if (CGameObject* object = home.Get()) object->SetZ(z);
            },
            kToolFadeTime, ACTION_LABEL);
    }

    // Set before OnSetTool is called, so a script callback already finds the new tool in place.
    m_tool = tool;
    if (tool) {
        tool->SetZ(kToolZ);
        tool->SetVisible(true);
        tool->UpdateVisibility();
    }
    if (tool && tool->GetOpacity() != 1.0f) FadeOpacity(tool, 0.0f, 1.0f, kToolFadeTime);
    if (tool) Scripts()->CallFunction("OnSetTool", tool);
}

CGameObject* CScriptedScreen::GetTool() { return m_tool.Get(); }

CGameObject* CScriptedScreen::GetHoveredObject() {
    ForgetDeadObjects();
    return m_hovered;
}

// The held tool gets no special treatment: if it is a created object and opaque at the point, it
// competes by its z like the others unless its name is ignored.
CGameObject* CScriptedScreen::FindObjectByPos(const hgeVector& point) {
    CGameObject* best = nullptr;
    float bestZ = 0;
    for (CGameObject* object : GetCreatedObjects()) {
        if (object->IsDead() || !(object->GetOpacity() > 0.0f) || IsIgnoredOnTestPoint(object)) continue;
        if (!object->IsOpaqueAt(point.x, point.y, object->GetScrX(), object->GetScrY())) continue;
        // Later objects win ties.
        const float z = object->GetScrPosZ();
        // With z values 5, 7, 7 in creation order the third object is returned. The test for no
        // best yet lets the first hit in even when its z is negative.
        if (!best || !(z < bestZ)) {
            best = object;
            bestZ = z;
        }
    }
    return best;
}

// Works by name, so it covers every object of that name, including ones created later. Names are
// kept in a set: one DoNotIgnoreOnTestPoint undoes repeated calls.
void CScriptedScreen::IgnoreOnTestPoint(const std::string& name) { m_ignored.insert(name); }

void CScriptedScreen::DoNotIgnoreOnTestPoint(const std::string& name) { m_ignored.erase(name); }

bool CScriptedScreen::IsIgnoredOnTestPoint(const CGameObject* object) const {
    return object && m_ignored.count(object->GetName()) != 0;
}

void CScriptedScreen::ForgetDeadObjects() {
    // Membership first: only then is the object known to exist and may be asked.
    if (m_hovered && (!IsCreatedObject(m_hovered) || m_hovered->IsDead())) m_hovered = nullptr;
}

// Compares addresses only and never reads the object, so it can be asked about a pointer whose
// object is already deleted. The search is linear in the number of created objects.
bool CScriptedScreen::IsCreatedObject(const CGameObject* object) const {
    const ObjectList& created = GetCreatedObjects();
    return std::find(created.begin(), created.end(), object) != created.end();
}

CScriptedScreen* LoadScreen(const std::string& scriptPath) {
    // Checked before anything is built, because the constructor already runs the script.
    if (!OwningEntityManager("load_screen")) return nullptr;
    CScriptedScreen* screen = IsCreditsScript(scriptPath) ? NewCreditsScreen(scriptPath) : new CScriptedScreen(scriptPath);
    // Must come before ScreenShow, which fades in from the opacity set here.
    screen->SetOpacity(0.2f);
    screen->ScreenShow();
    return screen;
}
