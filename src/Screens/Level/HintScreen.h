// A tutorial message: a draggable window with a text and an OK button, and up to two arrows from
// the window to places on the screen. The window goes where it covers the targets least. OK tells
// the owner "TutorialShown" and puts the window away; the screen stays alive for its creator.
#pragma once

#include <string>

#include "Screens/Common/ScreenEx.h"

class CQuestionListener;
class CTextEntity;
class hgeSprite;

namespace TessikFramework {
class CButtonEntity;
class CWindowEntity;
}  // namespace TessikFramework

class CHintScreen : public CScreenEx {
public:
    struct Target {
        float x;
        float y;
    };

    // A target at (0, 0) has no arrow. The owner is not owned and may be null.
    CHintScreen(const std::string& name, CQuestionListener* owner, Target target1, Target target2);
    ~CHintScreen() override;

    void Update(float dt) override;
    // The arrows; the window, its text and its button draw themselves.
    void Render() override;
    // The window goes on and stops with the focus; the focused flag stays as it is.
    void GainFocus() override;
    void LoseFocus() override;

    void ButtonPress(const std::string& name) override;
    void ButtonMouseEnter(const std::string& name) override;

    // The string-table text of the key.
    void SetText(const std::string& key);

    // Of the fixed candidate centres, the one farthest (summed squares) from the targets.
    static Target ChooseWindowCentre(Target target1, Target target2);

    TessikFramework::CWindowEntity* GetWindow() const { return m_window; }
    TessikFramework::CButtonEntity* GetOkButton() const { return m_okButton; }
    CTextEntity* GetTextEntity() const { return m_text; }

private:
    void RenderArrow(const Target& target);

    Target m_target1;
    Target m_target2;
    TessikFramework::CWindowEntity* m_window = nullptr;
    TessikFramework::CButtonEntity* m_okButton = nullptr;
    CTextEntity* m_text = nullptr;
    // The head and the shaft, cut from "TutorialArrow".
    hgeSprite* m_arrowHead = nullptr;
    hgeSprite* m_arrowShaft = nullptr;
    TessikFramework::CLifeLink<CQuestionListener> m_owner;
};
