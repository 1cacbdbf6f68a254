/*
 * Runs the loading screen as a small state machine driven by Update: the bar fills, the prompt
 * appears, then a key press leaves for a script screen. The constructor creates the prompt with
 * its first text and starts the music; OnLoadingDone later changes that text and adds the pulse.
 * Render reads the same progress counter that Update advances. The prompt is a separate entity, so
 * Render leaves it out.
 */
#include "Screens/LoadScreen/LoadScreen.h"

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimationEffector.h"
#include "Entities/EntityColor.h"
#include "Entities/EntityOwner.h"
#include "Entities/TextEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/StringManager.h"
#include "Framework/XMLDocument.h"
#include "Screens/Common/ScriptedScreen.h"
#include "Script/ScriptCall.h"
#include "Script/ScriptManager.h"

using TessikFramework::CAnimationEffector;
using TessikFramework::GetEngine;

namespace {

const char* const kDescriptionPath = "data/Screens/LoadScreen.xml";

// Null when the engine, its resource manager or the sprite is not there; Render then leaves out
// that one layer and still draws the others.
hgeSprite* FindSprite(const char* name) {
    TessikFramework::CEngine* engine = GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    return resources ? resources->GetSprite(name) : nullptr;
}

}  // namespace

CLoadScreen::CLoadScreen(const std::string& name) : CScreenEx(name) {
    SetOpacity(1.0f);
    ScreenShow();
    m_resourceList = ReadDescription(kDescriptionPath);

    m_prompt = new CTextEntity("Press any key", nullptr);
    m_prompt->SetScale(0.95f);
    m_prompt->OnScaleChanged();
    m_prompt->SetXY(512, 725);
    m_prompt->OnPositionChanged();
    m_prompt->SetFont("Bookman24Orange");
    m_prompt->AttachTo(this);
    // Owned by the manager so it dies with the screen, but never updated: it only draws.
    m_prompt->SetActive(false);
    if (EntityManager* manager = OwningEntityManager("CLoadScreen")) manager->AddEntity(m_prompt);

    TessikFramework::CEngine* engine = GetEngine();
    if (AudioManager* audio = engine ? engine->GetAudioManager() : nullptr) audio->PlayMusic("music2", true);
    GameManager::GetInstance()->SetMusicName("music2");
}

CLoadScreen::~CLoadScreen() = default;

std::vector<std::string> CLoadScreen::ReadDescription(const std::string& path) {
    std::vector<std::string> list;
    XMLDocument document("LoadScreen");
    if (!document.Load(path) || !document.GetRootElement()) return list;
    for (const auto& child : document.GetRootElement()->GetElementList())
        if (child && child->GetName() == "ResourceToCache") list.push_back(child->GetText());
    return list;
}

void CLoadScreen::PrecacheMenuResources() { CScriptManager::GetInstance()->CallFunction("PrecacheMenuResources"); }

// Update calls this once, on the first update after the bar is full. Without an entity manager the
// new text still shows, but it does not pulse and m_pulse stays null.
void CLoadScreen::OnLoadingDone() {
    // Start-up measurements take the prompt as the end of loading.
    GetGameLog()->Debug("Loading done");
    m_prompt->SetText(StringManager::Instance()->GetString("PRESS_ANY_KEY"));
    EntityManager* manager = OwningEntityManager("CLoadScreen");
    if (!manager) return;
    m_pulse = new CAnimationEffector();
    m_pulse->AttachTo(m_prompt);
    m_pulse->SetMode(TessikFramework::EM_LOOP);
    // Pairs of time and scale: the prompt rests at 0.95, swells to 1.0 at 0.5 and is back at 0.95
    // by 0.75. The first and last scales are equal, so the loop restarts without a jump.
    const float keys[][2] = {{0, 0.95f}, {0.25f, 0.95f}, {0.5f, 1.0f}, {0.75f, 0.95f}, {1.0f, 0.95f}};
    for (const auto& key : keys) m_pulse->SetKey(TessikFramework::ET_SCALE, key[0], key[1]);
    m_pulse->Play();
    manager->AddEntity(m_pulse);
}

void CLoadScreen::Update(float dt) {
    CScreenEx::Update(dt);
    if (IsDestroyAfterFadeOut()) return;
    // Counted in updates, not time: the bar takes the same number of frames on any machine.
    if (m_progress < kFullProgress) {
        // The equality holds for one update only, and only because 600 is a multiple of the step
        // of 5: 120 updates bring the counter there and the 121st runs the precache. With a step
        // of 7 the counter would pass 600 and the precache would never run.
        if (m_progress == kPrecacheProgress) PrecacheMenuResources();
        m_progress += kProgressStep;
        return;
    }
    if (!m_loadingDone) {
        // The key is read in this same update, so a key already reported now leaves the screen at
        // once.
        m_loadingDone = true;
        OnLoadingDone();
    }
    // hgeCreate takes a reference on the engine object, so both ways out below must release it.
    HGE* hge = hgeCreate(HGE_VERSION);
    const int key = hge->Input_GetKey();
    if (key == 0) {
        hge->Release();
        return;
    }
    TessikFramework::g_ExitConfirmation = true;
    const bool openMenu = CScriptManager::GetInstance()->CallFunction<bool>("IsIntroMustBeShown");
    LoadScreen(openMenu ? "data/Lua/Screens/Menu.lua" : "data/Lua/Screens/Intro.lua");
    hge->System_SetStateBool(HGE_DONTSUSPEND, false);
    hge->Release();
    Destroy();
}

void CLoadScreen::Render() {
    const DWORD color = FadeColor(0xFFFFFFFF, GetScrOpacity());
    if (hgeSprite* background = FindSprite("LoadBackground")) {
        background->SetColor(color);
        background->Render(0, 0);
    }
    if (hgeSprite* part = FindSprite("LoadPart")) {
        part->SetColor(color);
        const float width = part->GetWidth();
        // The counter is the number of copies drawn side by side: at progress 10, ten copies start
        // at x = 85, 85 + width and so on.
        for (unsigned i = 0; i < m_progress; ++i) part->Render(85 + i * width, 745);
    }
    if (hgeSprite* border = FindSprite("LoadBorder")) {
        border->SetColor(color);
        border->Render(80, 740);
    }
}
