#include "Screens/Level/PauseScreen.h"

#include "Entities/EntityColor.h"
#include "Entities/EntityOwner.h"
#include "Entities/GUIEntity.h"
#include "Entities/SpriteEntity.h"
#include "Framework/Engine/hge.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Framework/hgeFontEx.h"
#include "Screens/Level/QuestionListener.h"

CPauseScreen::CPauseScreen(CQuestionListener* owner) : CScreenEx("PauseScreen") {
    SetOpacity(0.0f);
    m_owner = owner;
    EntityManager* manager = OwningEntityManager("CPauseScreen");

    TessikFramework::CSpriteEntity* dim = new TessikFramework::CSpriteEntity();
    dim->AttachTo(this);
    dim->SetTexture("");
    dim->SetZ(-10.0f);
    dim->SetScaleX(1024.0f);
    dim->OnScaleChanged();
    dim->SetColor(0x99000000);
    dim->SetScaleY(768.0f);
    dim->OnScaleChanged();
    if (manager) manager->AddEntity(dim);

    TessikFramework::CGUIEntity* shield = new TessikFramework::CGUIEntity();
    shield->AttachTo(this);
    shield->SetHitRect(0, 0, 1024, 768);
    if (manager) manager->AddEntity(shield);

    ScreenShow();
    m_inputBlocked = false;
}

CPauseScreen::~CPauseScreen() = default;

void CPauseScreen::Update(float dt) {
    CScreenEx::Update(dt);
    HGE* hge = hgeCreate(HGE_VERSION);
    const int key = hge->Input_GetKey();
    hge->Release();
    // Not blocked during the fade-out either: a second key there tells the owner again.
    if (key == 0 || m_inputBlocked) return;
    if (CQuestionListener* owner = m_owner.Get()) owner->OnFlagQuestion("SetPaused", false);
    ScreenDestroy();
}

void CPauseScreen::Render() {
    hgeFontEx* font = FontRegistry::Find("Options");
    if (!font) return;
    // The font is shared and text entities take their colour from it: it gets its colour back,
    // or the menu's captions would come out in the fade-out's transparent red.
    const DWORD own = font->GetColor();
    // The fade-out may take the opacity below zero for a frame; FadeColor keeps it in range.
    font->SetColor(FadeColor(0xFFFF0000, GetScrOpacity()));
    const std::string text = StringManager::Instance()->GetString("PAUSE");
    font->Render(512, 284, HGETEXT_CENTER, text.c_str());
    font->SetColor(own);
}

void CPauseScreen::GainFocus() {
    CScreenEntity::GainFocus();
    m_inputBlocked = false;
}

void CPauseScreen::LoseFocus() {
    CScreenEntity::LoseFocus();
    m_inputBlocked = true;
    ScreenDestroy();
}
