// The overlay a level opens for its pause button: the level dimmed under a full-screen shield
// that takes the mouse from everything below, the word for "pause" in red, and the end of it at
// the next key or mouse button. Being a screen, it holds the focus (and with it the level's
// input) until it has faded out; a screen opened on top of it ends it too.
#pragma once

#include "Screens/Common/ScreenEx.h"

class CQuestionListener;

class CPauseScreen : public CScreenEx {
public:
    // The creator gives the screen its layer; the owner is not owned and may be null.
    explicit CPauseScreen(CQuestionListener* owner);
    ~CPauseScreen() override;

    // The fade, then a key or button of this frame tells the owner and starts the fade-out.
    void Update(float dt) override;
    // The text only: the dim layer and the shield draw themselves.
    void Render() override;
    void GainFocus() override;
    // Another screen above ends the pause, without telling the owner.
    void LoseFocus() override;

    bool IsInputBlocked() const { return m_inputBlocked; }

private:
    bool m_inputBlocked = false;
    // Cleared when the owner is deleted first (a script destroyed the level under the pause):
    // the pause then ends without telling anyone.
    TessikFramework::CLifeLink<CQuestionListener> m_owner;
};
