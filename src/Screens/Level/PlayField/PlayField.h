// The clickable scene of one hidden-object level. It owns the level's scene objects by name,
// finds the object under the mouse pixel-exactly, turns mouse movement and presses into script
// calls, counts quick wrong clicks and punishes them by dragging the cursor, carries the tool the
// player has picked up, and reports found objects to its level screen. It runs the level's scene
// script and is the scripts' global "play_field".
//
// The objects are entities owned by the entity manager. One that dies in any way (a script's
// own Destroy included) leaves the play field's list, names, hover and tool at once.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Entities/GUIEntity.h"
#include "Extended/Timer/Timer.h"

class AdditionalHinterEntity;
class CGameObject;
class CParticleSystemEntity;
class CursorBlockerEntity;
class Hint;
class LevelScreen;
class hgeAnimation;
struct lua_State;

class PlayField : public TessikFramework::CGUIEntity {
public:
    typedef std::list<CGameObject*> ObjectList;

    // Disabled until the level has faded in. Adds itself to the entity manager and becomes the
    // scripts' "play_field". The level screen may be null (a scene without a level).
    explicit PlayField(LevelScreen* levelScreen);
    ~PlayField() override;

    void Update(float dt) override;
    void Render() override;
    void Stop() override;
    void Go() override;
    // Runs the scene script again, so that its callbacks are the live ones.
    void GainFocus() override;
    void LoseFocus() override;
    void OnMouseOver(bool entered) override;
    void OnLeftButton(bool down) override;
    void OnRightButton(bool down) override;

    // Runs the scene script and its "OnScenePreLoad"; the path becomes the play field's name.
    void Load(const std::string& path);

    // The topmost registered object whose texel under the point is not transparent: the highest
    // own z wins, among equal z the one created later.
    CGameObject* FindObjectByPos(float x, float y);

    // The angle is in degrees. A second object of a name takes the name; the first stays listed.
    CGameObject* CreateObject(const std::string& name, hgeAnimation* animation, float x, float y, float z,
                              float angle, float scaleX, float scaleY);
    CGameObject* GetObject(const std::string& name);
    bool HasObject(const std::string& name);
    // Out of the tree and the play field; not destroyed.
    void RemoveObject(const std::string& name);
    // As RemoveObject, then destroyed.
    void DeleteObject(const std::string& name);
    // A copy, in creation order.
    std::vector<CGameObject*> GetObjects();

    // Null puts the carried tool down: it fades out and goes home.
    void SetTool(CGameObject* tool);
    CGameObject* GetTool();
    std::string GetToolName();
    float GetOldToolX() const { return m_toolHomeX; }
    float GetOldToolY() const { return m_toolHomeY; }

    // The scripts' reports: a task object, an object of no task, a tool applied to its object.
    void OnObjectFound(CGameObject* object);
    void OnMetaObjectFound(CGameObject* object);
    void OnToolFound(CGameObject* tool, CGameObject* object);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void ResetWrongClicksCount();
    // Input off for a second while the cursor is dragged away.
    void Punish();
    // For the rest of the process nothing punishes.
    void DisablePunishment();
    static bool IsPunishmentEnabled();

    void IgnoreOnTestPoint(const std::string& name);
    void DoNotIgnoreOnTestPoint(const std::string& name);
    bool IsIgnoredOnTestPoint(const CGameObject* object) const;

    // The silhouette object is hidden; the panel shows its animation for the object.
    void RegisterObjectSilhouette(const std::string& objectName, const std::string& silhouetteName);
    // The registered silhouette's animation, else the object's own; null for an unknown object.
    hgeAnimation* GetSilhouetteAnimation(const std::string& objectName);

    // The largest own z of the objects, at least 0, plus 0.01.
    float GetMaxObjectsZ();
    // A new timer that lives and is ticked as long as the play field.
    Timer* GetTimer();
    // Null once the level is destroyed.
    LevelScreen* GetLevelScreen() const;

    // Sends the smoke to one of the objects the scene script lets be hinted, chosen with the
    // engine's random numbers; with none findable, to one of its additional ones. False when
    // there is nothing to hint.
    bool ShowHint();
    // The objects the scene script says may be hinted now, in the order it named them.
    std::vector<CGameObject*> GetFindableObjects();
    // Asks the scene script every time.
    bool HasNoFindableObjects();
    // The wrong-object animation at the mouse, unless the mouse is over the panel; it is gone
    // once it has played.
    void ShowWrongObjectEffect();
    // Sparks that fly from the first point to the second in 0.3 s; the entity is the caller's
    // to end.
    CParticleSystemEntity* ShowParticleLine(float x0, float y0, float x1, float y1, float z);

    // State the tests and the level read.
    CGameObject* GetHoverObject();
    uint32_t GetWrongClicksCount() const { return m_wrongClicks; }
    float GetTimeSinceLastPress() const { return m_timeSinceLastPress; }
    Timer& GetOwnTimer() { return m_timer; }
    CursorBlockerEntity* GetCursorBlocker() const { return m_cursorBlocker; }
    AdditionalHinterEntity* GetExtraHinter() const { return m_extraHinter; }
    Hint* GetHint() const { return m_hint; }

    // Called by a registered object that is being deleted.
    void ForgetObject(CGameObject* object);

    // The scene script (the play field's name) with its editor block replaced by one rebuilt
    // from the objects; the lines stay in memory, nothing is saved.
    std::vector<std::string> WriteSceneScript();
    // The editor block the objects give now, from its begin marker through its end marker.
    std::vector<std::string> BuildSceneBlock();

private:
    typedef std::map<std::string, ObjectList::iterator> ObjectNames;

    // The hint smoke, the cursor blocker and the extra hinter, as children.
    void CreateEffectEntities();
    // Out of the tree and of the play field: this very object, whatever its name maps to.
    void Remove(CGameObject* object);
    void EraseObject(ObjectList::iterator at);
    // Drops the objects destroyed since the last look, and a tool that has died.
    void ForgetDeadObjects();
    ObjectList::iterator Find(const CGameObject* object);
    void ReportFound(CGameObject* object, bool meta);
    void StartCursorBlocker();
    void OnPunishEnd();

    ObjectList m_objects;
    ObjectNames m_objectsByName;
    // The level may go first: a script's PlayField(level), or the play field moved elsewhere.
    TessikFramework::CEntityLink<LevelScreen> m_levelScreen;
    CGameObject* m_hover = nullptr;
    float m_lastMouseX = 0;
    float m_lastMouseY = 0;
    // Need not be one of the objects (removed, or another screen's).
    TessikFramework::CEntityLink<CGameObject> m_tool;
    Hint* m_hint = nullptr;
    std::set<std::string> m_ignored;
    Timer m_timer;
    std::list<std::unique_ptr<Timer>> m_scriptTimers;
    float m_toolHomeX = 0;
    float m_toolHomeY = 0;
    float m_toolHomeZ = 0;
    bool m_enabled = false;
    float m_timeSinceLastPress = 0;
    uint32_t m_wrongClicks = 0;
    CursorBlockerEntity* m_cursorBlocker = nullptr;
    AdditionalHinterEntity* m_extraHinter = nullptr;
    std::map<std::string, std::string> m_silhouettes;
};

// The script classes "vector_object" and "PlayField".
void RegisterPlayField(lua_State* L);
