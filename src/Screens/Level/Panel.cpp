/*
 * Runs a level's bottom panel: the constructor lets the panel script build its objects and then
 * looks them up by name, and button events go out to Lua functions or to the level. A granted hint
 * shows the cigar with its ashes and smolder, and the updates shorten it with the remaining hint
 * delay until it is hidden and the script is told. The level, the play field and the script's
 * objects are fetched through links at each use, since a script call may destroy them.
 */
#include "Screens/Level/Panel.h"

#include <algorithm>
#include <cmath>

#include "Entities/AnimExEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Script/ScriptCall.h"

namespace {

const char* const kPanelScript = "data/lua/screens/panel.lua";
// The silhouette is fitted into a square this wide.
const float kSilhouetteSize = 60;

CScriptManager* Scripts() { return CScriptManager::GetInstance(); }

// Cut to a whole number; a delay a script set far too high still gives a width that fits.
int WholePixels(float value) {
    // The negated comparison catches NaN too; casting NaN or a value outside int's range would be
    // undefined.
    if (!(value > -1e9f)) return -1000000000;
    if (value > 1e9f) return 1000000000;
    return static_cast<int>(value);
}

void PlayOnce(const std::string& name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    if (AudioManager* audio = engine ? engine->GetAudioManager() : nullptr) audio->PlaySound(name, false);
}

}  // namespace

CPanel::CPanel(LevelScreen* levelScreen) : CScreenEx(""), m_levelScreen(levelScreen) {
    // The script has to run before the lookups by name below, which find only objects already
    // registered with this screen.
    Scripts()->DoFile(kPanelScript);
    Scripts()->CallFunction("PanelOnSceneLoad", this);

    m_background = FindRegisteredObject("PanelBackground");

    EntityManager* manager = GetEntityManager();
    m_cigar = new SpriteExEntity();
    m_cigar->AttachTo(this);
    m_cigar->SetScrXY(113, 591);
    CGameObject* cigarUp = FindRegisteredObject("CigarUp");
    if (cigarUp && cigarUp->GetAnimationPtr()) m_cigar->SetSpriteCopy(*cigarUp->GetAnimationPtr());
    m_cigar->SetZ(105);
    if (manager) manager->AddEntity(m_cigar);
    // Hidden until a hint is granted: with the delay still 0, a visible cigar would make the first
    // update report HintTimeEnded.
    m_cigar->SetVisible(false);

    m_smolder = FindRegisteredObject("smolder");
    m_ashes = FindRegisteredObject("ashes");

    // Owned by the entity manager, so it goes with the panel; never updated, since the animation
    // it shows is borrowed from a scene object that advances it.
    m_silhouette = new CAnimExEntity();
    m_silhouette->AttachTo(this);
    m_silhouette->SetXY(75, 665);
    m_silhouette->SetZ(100);
    m_silhouette->SetActive(false);
    if (manager) manager->AddEntity(m_silhouette);

    SetAllowInput(false);
}

CPanel::~CPanel() { GetTimer().Clear(); }

void CPanel::Update(float dt) {
    // The timer goes first, so a hint delay set by a timed action already counts down in this
    // update.
    GetTimer().Update(dt);
    UpdateHintCountdown(dt);
}

void CPanel::Render() {}

CGameObject* CPanel::GetBackground() const { return m_background.Get(); }

CGameObject* CPanel::GetAshes() const { return m_ashes.Get(); }

CGameObject* CPanel::GetSmolder() const { return m_smolder.Get(); }

LevelScreen* CPanel::GetLevelScreen() const { return m_levelScreen.Get(); }

PlayField* CPanel::GetPlayField() const {
    LevelScreen* level = GetLevelScreen();
    return level ? level->GetPlayField() : nullptr;
}

void CPanel::GainFocus() {
    SetAllowInput(true);
    if (PlayField* playField = GetPlayField()) playField->GainFocus();
}

void CPanel::LoseFocus() {
    PlayField* playField = GetPlayField();
    CGameObject* tool = playField ? playField->GetTool() : nullptr;
    if (!tool) return;
    Scripts()->CallFunction("ToolFail", tool);
    // The script may have destroyed the play field.
    if ((playField = GetPlayField())) playField->SetTool(nullptr);
}

void CPanel::OnButtonPress(const std::string& name) { Scripts()->CallFunction("PanelButtonPress", name); }

void CPanel::ButtonPress(const std::string& name) {
    PlayOnce("OnButtonPress");
    if (name == "Pause") {
        if (LevelScreen* level = GetLevelScreen()) level->OnQuestion("Pause", "");
        return;
    }
    // A refused hint ends here with just the click sound. A granted one also goes on to
    // OnButtonPress, so the script gets PanelOnCigarClicked and then PanelButtonPress with "Hint".
    if (name == "Hint") {
        PlayField* playField = GetPlayField();
        if (!playField || !playField->ShowHint()) return;
        // The delay must be above 0 by the next update, or the countdown hides the cigar again
        // there.
        SetCigarFiring();
        Scripts()->CallFunction("PanelOnCigarClicked");
    }
    OnButtonPress(name);
}

void CPanel::ButtonRelease(const std::string&) {}

void CPanel::ButtonMouseEnter(const std::string& name) {
    PlayOnce("MouseOver");
    Scripts()->CallFunction("PanelButtonEnter", name);
}

void CPanel::ButtonMouseLeave(const std::string& name) { Scripts()->CallFunction("PanelButtonLeave", name); }

void CPanel::OnQuestion(const std::string&, const std::string&) {}

void CPanel::OnFlagQuestion(const std::string&, bool) {}

void CPanel::SetCigarFiring() { SetCigarVisible(true); }

void CPanel::SetCigarVisible(bool visible) {
    m_cigar->SetVisible(visible);
    if (CGameObject* ashes = GetAshes()) ashes->SetVisible(visible);
    if (CGameObject* smolder = GetSmolder()) smolder->SetVisible(visible);
}

bool CPanel::IsCigarShown() const { return m_cigar->IsVisible() && !m_cigar->IsHidden(); }

void CPanel::UpdateHintCountdown(float dt) {
    if (m_hintDelay > 0) {
        // This may take the delay below 0; the end is then handled by the other branch on the next
        // update.
        m_hintDelay -= dt;
        hgeSprite* sprite = m_cigar->GetSprite();
        float w = 0, h = 0, hx = 0, hy = 0;
        if (sprite) {
            w = sprite->GetWidth();
            h = sprite->GetHeight();
            sprite->GetHotSpot(&hx, &hy);
        }
        const float left = m_cigar->GetX() - hx;
        // Runs from the full width at 60 seconds left to three quarters at 0: a sprite 160 wide
        // gives 160, then 140 at 30 seconds and 120 at the end. The clip is 12 pixels narrower
        // than that.
        const float burnt = 0.75f * w + m_hintDelay * w / 240.0f;
        m_cigar->SetClipRect(WholePixels(left), WholePixels(m_cigar->GetY() - hy), WholePixels(burnt - 12.0f),
                             WholePixels(h));
        if (CGameObject* smolder = GetSmolder()) smolder->SetScrXY(left + burnt - 24.0f, m_cigar->GetScrY());
    } else if (IsCigarShown()) {
        // Hiding the cigar keeps the next update from reporting the end again. The delay is
        // cleared before the script call, so a new one set by HintTimeEnded stays.
        SetCigarVisible(false);
        m_hintDelay = 0;
        Scripts()->CallFunction("HintTimeEnded");
    }
}

void CPanel::ShowSilhouette(hgeAnimation* animation) {
    m_silhouette->SetAnimation(animation);
    if (animation) {
        animation->SetBlendMode(BLEND_DEFAULT);
        m_silhouette->SetColor(0x77000000);
        // The longer side decides and the picture is only ever shrunk: 120 by 90 gives s = 2 and
        // scale 0.5, while 30 by 20 gives s = 0.5 and keeps scale 1.
        const float s = std::max(animation->GetWidth(), animation->GetHeight()) / kSilhouetteSize;
        const float scale = s > 1.0f ? 1.0f / s : 1.0f;
        m_silhouette->SetScaleX(scale);
        m_silhouette->SetScaleY(scale);
        m_silhouette->OnScaleChanged();
    }
    m_silhouette->Show();
}

void CPanel::HideSilhouette() {
    m_silhouette->Hide();
    // ShowSilhouette leaves the scale alone when given null, so the last object's scale is undone
    // here.
    m_silhouette->SetScaleX(1);
    m_silhouette->SetScaleY(1);
    m_silhouette->OnScaleChanged();
}

float CPanel::GetPanelWidth() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    hgeSprite* sprite = resources ? resources->GetSprite("Panel") : nullptr;
    return sprite ? sprite->GetWidth() : 0.0f;
}

