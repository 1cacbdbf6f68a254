// The bottom panel of a level: a screen built by the level screen that holds the task list, the
// Hint and Pause buttons, the hint cigar burning down while the hint is not available again, and
// the silhouette of a task object. Its look and buttons come from "data/lua/screens/panel.lua".
// It forwards its buttons to the scripts and to the level, and makes a held tool fail when it
// takes the focus away from the play field.
#pragma once

#include <string>

#include "Screens/Common/ScreenEx.h"
#include "Screens/Level/QuestionListener.h"

class CAnimExEntity;
class CGameObject;
class LevelScreen;
class PlayField;
class SpriteExEntity;
class hgeAnimation;
struct lua_State;

class CPanel : public CScreenEx, public CQuestionListener {
public:
    // The current screen and the top of the focus stack from here on; runs panel.lua and its
    // "PanelOnSceneLoad". Button input stays off until the panel first gains the focus.
    explicit CPanel(LevelScreen* levelScreen);
    ~CPanel() override;

    // The screen timer and the hint countdown; no fade.
    void Update(float dt) override;
    void Render() override;
    // Gives the play field its focus gain; the panel's own focused flag stays as it is.
    void GainFocus() override;
    // A tool the play field holds fails and is dropped.
    void LoseFocus() override;
    void OnButtonPress(const std::string& name) override;

    void ButtonPress(const std::string& name) override;
    void ButtonRelease(const std::string& name) override;
    void ButtonMouseEnter(const std::string& name) override;
    void ButtonMouseLeave(const std::string& name) override;

    void OnQuestion(const std::string& question, const std::string& text) override;
    void OnFlagQuestion(const std::string& question, bool flag) override;

    void SetHintDelay(float seconds) { m_hintDelay = seconds; }
    float GetHintDelay() const { return m_hintDelay; }
    // Shows the cigar, the ashes and the smolder.
    void SetCigarFiring();
    // The animation is borrowed; the silhouette fits into 60 pixels, dark and translucent.
    void ShowSilhouette(hgeAnimation* animation);
    void HideSilhouette();
    // The width of the resource sprite "Panel"; 0 without it. The play field asks it with or
    // without a level.
    static float GetPanelWidth();

    // Null once destroyed.
    CGameObject* GetBackground() const;
    SpriteExEntity* GetCigar() const { return m_cigar; }
    CGameObject* GetAshes() const;
    CGameObject* GetSmolder() const;
    CAnimExEntity* GetSilhouette() const { return m_silhouette; }
    LevelScreen* GetLevelScreen() const;

private:
    // The cigar burns down over the delay and the smolder follows its end; the delay used up
    // while the cigar shows ends the hint time.
    void UpdateHintCountdown(float dt);
    // The cigar, the ashes and the smolder shown or hidden.
    void SetCigarVisible(bool visible);
    bool IsCigarShown() const;
    // The play field of the level, while both live.
    PlayField* GetPlayField() const;

    // A script may destroy the panel's objects, the level or its play field (or move the panel
    // out of the level's tree): links. The cigar and the silhouette are the panel's children.
    TessikFramework::CEntityLink<CGameObject> m_background;
    SpriteExEntity* m_cigar = nullptr;
    TessikFramework::CEntityLink<CGameObject> m_ashes;
    TessikFramework::CEntityLink<CGameObject> m_smolder;
    float m_hintDelay = 0;
    TessikFramework::CEntityLink<LevelScreen> m_levelScreen;
    CAnimExEntity* m_silhouette = nullptr;
};

// The script class "Panel".
void RegisterPanel(lua_State* L);
