/*
 * Builds a window with a text and an OK button as a small entity tree under the screen, and draws
 * arrows from the window to the targets. The constructor picks the window's place once from the
 * targets; Render works the arrows out anew from the window's current position, so they follow it
 * when it is dragged. Pressing OK reports to the owner through a link that may have gone null,
 * then hides the screen and takes it off the focus stack.
 */
#include "Screens/Level/HintScreen.h"

#include <cmath>

#include "Entities/ButtonEntity.h"
#include "Entities/EntityColor.h"
#include "Entities/EntityOwner.h"
#include "Entities/TextEntity.h"
#include "Entities/WindowEntity.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/StringManager.h"
#include "Screens/Level/QuestionListener.h"

namespace {

// One nonzero coordinate is enough: (0, 300) is a real target, only exactly (0, 0) means none.
bool IsSet(const CHintScreen::Target& target) { return target.x != 0.0f || target.y != 0.0f; }

// Left squared, since the scores are only compared with each other.
float SquaredDistance(const CHintScreen::Target& a, const CHintScreen::Target& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void PlayOnce(const std::string& name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    if (AudioManager* audio = engine ? engine->GetAudioManager() : nullptr) audio->PlaySound(name, false);
}

// The arrow starts this far from the window centre; the head is this long.
constexpr float kArrowStart = 100.0f;
// Must equal the width of the head cut from the texture in the constructor, as kArrowShaftWidth
// must equal that of the shaft; otherwise the two pieces overlap or leave a gap.
constexpr float kArrowHeadLength = 28.0f;
constexpr float kArrowShaftWidth = 36.0f;

}  // namespace

// For a single target at (100, 100), the centre (400, 300) scores 90000 + 40000 = 130000 and (600,
// 450) scores 250000 + 122500 = 372500, the highest, so the window goes there. For one at (400,
// 300) the four corners tie at 62500 and (200, 150), the first of them, wins.
CHintScreen::Target CHintScreen::ChooseWindowCentre(Target target1, Target target2) {
    static const Target kCandidates[] = {{400, 300}, {200, 150}, {600, 150}, {200, 450}, {600, 450}};
    Target best = kCandidates[0];
    // Below any possible score, as sums of squares are never negative.
    float bestScore = -1.0f;
    for (const Target& candidate : kCandidates) {
        float score = SquaredDistance(candidate, target1);
        // An unset second target is left out; counted, its (0, 0) would push the window away from
        // the top left corner.
        if (IsSet(target2)) score += SquaredDistance(candidate, target2);
        // Strictly greater: the first candidate wins a tie.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

CHintScreen::CHintScreen(const std::string& name, CQuestionListener* owner, Target target1, Target target2)
    : CScreenEx(name), m_target1(target1), m_target2(target2), m_owner(owner) {
    EntityManager* manager = OwningEntityManager("CHintScreen");
    const Target centre = ChooseWindowCentre(target1, target2);

    m_window = new TessikFramework::CWindowEntity();
    m_window->SetSprite("Window04");
    m_window->AttachTo(this);
    m_window->SetXY(centre.x, centre.y);
    m_window->SetZ(0.6f);
    if (manager) manager->AddEntity(m_window);

    // ButtonPress compares against this name, so the two must stay the same.
    m_okButton = new TessikFramework::CButtonEntity("OK", this);
    m_okButton->SetSprites("ButtonYes", 0, 0, 67, 58);
    m_okButton->AttachTo(m_window);
    m_okButton->SetXY(0, 75);
    m_okButton->SetZ(1.0f);
    m_okButton->SetHitSize(51, 44);
    m_okButton->SetHotKey(HGEK_ENTER);
    if (manager) manager->AddEntity(m_okButton);

    // A texture of the resource script, which keeps it for the whole game.
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    const HTEXTURE arrows = resources ? resources->GetTexture("TutorialArrow") : 0;
    if (arrows) {
        m_arrowHead = new hgeSprite(arrows, 36, 0, 28, 32);
        // The hot spot is the middle of the right edge, the tip, so drawing the head at the target
        // puts the tip exactly there. The shaft has its hot spot at the left end and therefore
        // stretches away from the window.
        m_arrowHead->SetHotSpot(28, 16);
        m_arrowShaft = new hgeSprite(arrows, 0, 0, 36, 32);
        m_arrowShaft->SetHotSpot(0, 16);
    } else {
        // Both sprites stay null then, and RenderArrow draws nothing.
        GetGameLog()->Warning("CHintScreen: there is no texture \"TutorialArrow\"");
    }

    m_text = new CTextEntity("", nullptr);
    m_text->SetBorderSize(300, 280);
    // Not a registered font: the text keeps "Main", as the game always showed it.
    m_text->SetFont("Default14");
    m_text->AttachTo(m_window);
    // Half the text's width of 300 to the left, which centres it across the window.
    m_text->SetXY(-150, -100);
    if (manager) manager->AddEntity(m_text);

    SetOpacity(0.0f);
    Show();
}

// The sprites are not entities, so the screen deletes them itself. The window, the button and the
// text were handed to the entity manager and are not touched here.
CHintScreen::~CHintScreen() {
    delete m_arrowHead;
    delete m_arrowShaft;
    m_arrowHead = m_arrowShaft = nullptr;
}

void CHintScreen::Update(float dt) { CScreenEx::Update(dt); }

void CHintScreen::Render() {
    if (IsSet(m_target1)) RenderArrow(m_target1);
    if (IsSet(m_target2)) RenderArrow(m_target2);
}

// With the window at (400, 300) and a target at (700, 700) the distance is 500. The arrow starts
// at (460, 380), the shaft is 500 - 100 - 28 = 372 long, a stretch of about 10.3, and the head
// ends on the target.
void CHintScreen::RenderArrow(const Target& target) {
    if (!m_window || !m_arrowHead || !m_arrowShaft) return;
    const float fromX = m_window->GetScrX();
    const float fromY = m_window->GetScrY();
    float dx = target.x - fromX;
    float dy = target.y - fromY;
    // Keeps both arguments of atan2 away from zero; the shift is far too small to see.
    if (dx == 0.0f) dx = 0.0001f;
    if (dy == 0.0f) dy = 0.0001f;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A target inside the start circle has nothing to point at.
    if (distance <= kArrowStart) return;
    const float angle = std::atan2(dy, dx);
    const float startX = fromX + kArrowStart * std::cos(angle);
    const float startY = fromY + kArrowStart * std::sin(angle);
    const DWORD color = FadeColor(0xFFFFFFFF, GetScrOpacity());
    const float shaft = distance - kArrowStart - kArrowHeadLength;
    // Between 100 and 128 from the window there is no room for a shaft, and the head is drawn
    // alone.
    if (shaft > 0.0f) {
        m_arrowShaft->SetColor(color);
        m_arrowShaft->RenderEx(startX, startY, angle, shaft / kArrowShaftWidth, 1.0f);
    }
    m_arrowHead->SetColor(color);
    m_arrowHead->RenderEx(target.x, target.y, angle, 1.0f, 1.0f);
}

// Not reached for the focus gained during construction, when only the base part of the screen
// exists.
void CHintScreen::GainFocus() {
    if (m_window) m_window->Go();
}

void CHintScreen::LoseFocus() {
    if (m_window) m_window->Stop();
}

void CHintScreen::ButtonMouseEnter(const std::string&) { PlayOnce("MouseOver"); }

void CHintScreen::ButtonPress(const std::string& name) {
    PlayOnce("OnButtonPress");
    if (name != "OK") return;
    // The owner may have died while the hint was open; the link then gives null and the hint
    // closes without telling anyone.
    if (CQuestionListener* owner = m_owner.Get()) owner->OnQuestion("TutorialShown", "");
    Hide();
    if (EntityManager* manager = GetEntityManager()) manager->RemoveScreen(this);
}

void CHintScreen::SetText(const std::string& key) {
    if (m_text) m_text->SetText(StringManager::Instance()->GetString(key));
}
