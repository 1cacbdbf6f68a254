// The credits: a scripted screen whose script draws the frame (a window object, the game's small
// logo as the object "LogoMini") and whose scrolling list is a CCreditsText placed under the
// window that the script's "GetWindow" answers.
#pragma once

#include <string>

#include "Screens/Common/ScriptedScreen.h"

class CCreditsText;

class CCreditsScreen : public CScriptedScreen {
public:
    explicit CCreditsScreen(const std::string& path);
    ~CCreditsScreen() override;

    void Update(float dt) override;

    // Null while there is no entity manager to own the text.
    CCreditsText* GetCreditsText() const { return m_text; }

private:
    // The text draws the logo object's animation: not from the object's destruction on.
    void ForgetDeadLogo();

    CCreditsText* m_text = nullptr;
    TessikFramework::CEntityLink<CGameObject> m_logoObject;
};
