/*
 * Hangs a scrolling credits list under a scripted screen and lends it the logo object's animation.
 * The constructor does the placing and the lending, and each update takes the logo back once its
 * object is gone.
 */
#include "Screens/Common/CreditsScreen.h"

#include "Entities/EntityOwner.h"
#include "Framework/EntityManager.h"
#include "Screens/Common/CreditsText.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Script/ScriptCall.h"

CCreditsScreen::CCreditsScreen(const std::string& path) : CScriptedScreen(path) {
    SetY(100);

    EntityManager* manager = CurrentEntityManager();
    if (!manager) return;
    m_text = new CCreditsText();
    m_text->AttachTo(this);
    manager->AddEntity(m_text);

    // The window's screen position decides where the list scrolls.
    if (CGameObject* window = CScriptManager::GetInstance()->CallFunction<CGameObject*>("GetWindow"))
        m_text->SetTextPosXY(window->GetScrX(), window->GetScrY() + 330.0f);

    if (CGameObject* logo = FindRegisteredObject("LogoMini")) {
        m_logoObject = logo;
        m_text->SetLogoMini(logo->GetAnimationPtr());
    }
}

CCreditsScreen::~CCreditsScreen() = default;

void CCreditsScreen::Update(float dt) {
    CScriptedScreen::Update(dt);
    ForgetDeadLogo();
}

void CCreditsScreen::ForgetDeadLogo() {
    // A screen that never found a logo comes here every frame as well; setting null again changes
    // nothing.
    if (m_text && !m_logoObject.Get()) m_text->SetLogoMini(nullptr);
}
