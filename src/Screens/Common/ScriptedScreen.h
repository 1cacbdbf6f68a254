// A screen whose behaviour lives in a Lua script: menus, dialogs, the intro. Its name is the path
// of its script, which it runs when it is built and again whenever it regains the focus, so that
// the focused screen's callbacks are the live ones (all scripts share one set of global names).
// It calls the scripts by fixed callback names when it is loaded, shown, focused, when its
// buttons are used, when the mouse moves over its scene objects or clicks them, every frame, and
// when a tool is taken or applied.
//
// The tool mechanic of the puzzle screens: one scene object may be held as a tool. It follows the
// mouse, fades in when taken and, when dropped, fades out and goes back to where it was taken.
// A left press on an object applies it.
#pragma once

#include <set>
#include <string>

#include "Extended/Timer/Timer.h"
#include "Framework/Engine/hgeVector.h"
#include "Screens/Common/ScreenEx.h"

class CGameObject;
struct lua_State;

class CScriptedScreen : public CScreenEx {
public:
    // Runs the script and its "OnSceneLoad"; input stays off until the screen has faded in.
    explicit CScriptedScreen(const std::string& scriptPath);
    ~CScriptedScreen() override;

    void Update(float dt) override;
    void GainFocus() override;
    void LoseFocus() override;
    void OnScreenDestroy() override;
    void OnScreenShown() override;
    void OnButtonPress(const std::string& name) override;

    void ButtonPress(const std::string& name) override;
    void ButtonMouseEnter(const std::string& name) override;
    void ButtonMouseLeave(const std::string& name) override;

    // The left or right button went down (true) or up over whatever object is under the mouse.
    void OnLeftButton(bool down);
    void OnRightButton(bool down);

    // Null drops the held tool, which then goes home.
    void SetTool(CGameObject* tool);
    CGameObject* GetTool();

    // The topmost created object whose texel under the point is not fully transparent: the
    // greatest summed z wins, among equal z the one created later. Objects with opacity 0,
    // ignored names and objects already destroyed are never found.
    CGameObject* FindObjectByPos(const hgeVector& point);
    void IgnoreOnTestPoint(const std::string& name);
    void DoNotIgnoreOnTestPoint(const std::string& name);
    bool IsIgnoredOnTestPoint(const CGameObject* object) const;

    // The object found under the mouse at the last test, while it lives.
    CGameObject* GetHoveredObject();
    // Puts dropped tools back.
    Timer& GetToolTimer() { return m_toolTimer; }

private:
    // The hovered object and the held tool are let go once they have died (destroyed, deleted,
    // or, for the hovered object, no longer one of this screen's created objects).
    void ForgetDeadObjects();
    bool IsCreatedObject(const CGameObject* object) const;

    CGameObject* m_hovered = nullptr;
    std::set<std::string> m_ignored;
    float m_lastMouseX = 0;
    float m_lastMouseY = 0;
    // Need not be one of the screen's objects.
    TessikFramework::CEntityLink<CGameObject> m_tool;
    float m_toolHomeX = 0;
    float m_toolHomeY = 0;
    float m_toolHomeZ = 0;
    Timer m_toolTimer;
};

// The screen for a script path, as the script function "load_screen" opens it: made current and
// focused, faded in from opacity 0.2. Null, with a Warning row, while there is no entity manager
// to own it.
CScriptedScreen* LoadScreen(const std::string& scriptPath);

// The script class "ScriptedScreen" and the functions "load_screen", "GetMouseX" and "GetMouseY".
void RegisterScriptedScreen(lua_State* L);
