/*
 * Runs a screen's fades from its update: show and hide requests only set flags, and each update
 * moves the opacity until a limit is reached. The two fade flags exclude each other, so a new
 * request turns a running fade round from its current opacity.
 */
#include "Entities/ScreenEntity.h"

#include "Framework/GameLog.h"

CScreenEntity::CScreenEntity(const std::string& name) { SetName(name); }

CScreenEntity::~CScreenEntity() = default;

void CScreenEntity::Update(float dt) {
    // The screen opacity is written back as the own one, so a parent's fade is taken in.
    float opacity = GetScrOpacity();
    if (m_fadingIn && opacity < 1.0f) {
        // At rate 2 a step of 0.1 s adds 0.2, so a full fade takes half a second.
        opacity += kFadeRate * dt;
        SetOpacity(opacity);
        if (opacity >= 1.0f) {
            // Cleared before the hook, so a hide or show requested inside it is not overwritten.
            m_fadingIn = false;
            OnScreenShown();
        }
    }
    if (m_fadingOut && opacity >= 0.0f) {
        opacity -= kFadeRate * dt;
        SetOpacity(opacity);
        if (opacity <= 0.0f) {
            m_fadingOut = false;
            CEntity::Hide();
            if (m_destroyAfterFadeOut) {
                GetGameLog()->Info(GetName() + "Screen entity destroy");
                Destroy();
            }
        }
    }
}

void CScreenEntity::GainFocus() { m_focused = true; }

void CScreenEntity::LoseFocus() { m_focused = false; }

void CScreenEntity::OnScreenDestroy() {}

void CScreenEntity::OnScreenShown() {}

void CScreenEntity::ScreenDestroy() {
    m_destroyAfterFadeOut = true;
    ScreenHide();
    // Runs as the fade-out begins, while the entity still exists.
    OnScreenDestroy();
}

bool CScreenEntity::IsFocused() { return m_focused; }

void CScreenEntity::ScreenShow() {
    m_fadingIn = true;
    m_fadingOut = false;
    CEntity::Show();
}

void CScreenEntity::ScreenHide() {
    m_fadingOut = true;
    m_fadingIn = false;
}
