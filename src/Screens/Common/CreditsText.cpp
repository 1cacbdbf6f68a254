/*
 * Scrolls a fixed table of credit lines upward and draws it together with two logos. Update moves
 * a single vertical origin, and Render adds each line's offset to it, so the list travels as one
 * piece and no line keeps a position of its own. SetTextPosXY sets both that origin and the point
 * where each pass restarts. Render works on the engine's clip rectangle and a shared font, so it
 * puts both into a neutral state before it returns.
 */
#include "Screens/Common/CreditsText.h"

#include <cmath>

#include "Entities/EntityOwner.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/hgeFontEx.h"

namespace {

const float kScrollSpeed = 30.0f;
// Tied to the table: the last offset is 1695, so at -1700 that line stands at -5, which is 105
// pixels above the clip rectangle's top. A longer table needs a lower value.
const float kWrapBelow = -1700.0f;
const float kTracking = -7.0f;

const DWORD kHeadingRgb = 0xFFFF9B;
const DWORD kNameRgb = 0xB9FDEE;

// One line of the list: its offset below the list's origin, and whether it is a heading.
struct CreditsLine {
    float offset;
    bool heading;
    const char* text;
};

// The texts are Windows-1250, as all the game's data. The people are placeholders of our own.
const CreditsLine kLines[] = {
    {130, true, "Producenti"},
    {160, false, "ALMA VERNIKOVA"},
    {185, false, "OTAKAR PLESNIK"},
    {210, false, "RADIM KOUBEK"},
    {295, true, "Vedouc\xED projektu"},
    {330, false, "HEDVIKA TROUSILOVA"},
    {390, true, "Hlavn\xED v\xFDtvarn\xEDk"},
    {425, false, "BOHUMIL RYZNAR"},
    {485, true, "Hern\xED design"},
    {515, false, "IVETA LANGROVA"},
    {580, true, "Programov\xE1n\xED"},
    {610, false, "KAREL VODICKA"},
    {635, false, "LUBOS HANZLIK"},
    {660, false, "MARTINA ZEDNIKOVA"},
    {685, false, "PAVEL ONDRUSEK"},
    {710, false, "JITKA MALIKOVA"},
    {735, false, "VITEZSLAV KRUPA"},
    {760, false, "ROMAN STEHLIK"},
    {820, true, "V\xFDtvarn\xED" "ci"},
    {850, false, "DANA HOLUBOVA"},
    {875, false, "FILIP KRATOCHVIL"},
    {900, false, "GABRIELA NEMCOVA"},
    {925, false, "HUGO PASEK"},
    {950, false, "IRENA BARTAKOVA"},
    {975, false, "JAKUB SOUCEK"},
    {1000, false, "KLARA VOSTRA"},
    {1025, false, "LEOS HRUBY"},
    {1050, false, "MIROSLAVA KUBATOVA"},
    {1075, false, "NORBERT ZIKA"},
    {1100, false, "OLGA PROCHAZKOVA"},
    {1125, false, "PETR SKALICKY"},
    {1150, false, "RENATA HORAKOVA"},
    {1175, false, "STANISLAV BENES"},
    {1235, true, "Kontrola kvality"},
    {1265, false, "TOMAS JIRASEK"},
    {1295, false, "VERONIKA LISKOVA"},
    {1375, true, "Hudba a zvukov\xE9 efekty"},
    {1405, false, "Dalmor Quenby"},
    {1465, true, "Skladatel"},
    {1495, false, "ZDENEK MAREK"},
    {1555, true, "Zvl\xE1\x9Atn\xED pod\xECkov\xE1n\xED"},
    {1585, false, "ADELA RUZICKOVA"},
    {1615, false, "BORIS CERNY"},
    {1695, true, "V\x9A" "echny postavy a jm\xE9na jsou smy\x9Alen\xE1.\nD\xECkujeme za hran\xED!"},
};

// The colour must have its top byte clear, since the alpha is only or-ed in: 0x80 with 0xFFFF9B
// gives 0x80FFFF9B.
DWORD WithAlpha(DWORD alpha, DWORD rgb) { return (alpha << 24) | rgb; }

}  // namespace

CCreditsText::CCreditsText() = default;

CCreditsText::~CCreditsText() = default;

void CCreditsText::SetTextPosXY(float x, float y) {
    m_textX = x;
    m_textY = y;
    m_startY = y;
}

void CCreditsText::Update(float dt) {
    CEntity::Update(dt);
    m_textY -= kScrollSpeed * dt;
    // The overshoot is dropped, so each pass begins exactly at the start. From 330 a pass covers
    // 2030 pixels, about 68 seconds. A start already below the limit would hold the list still.
    if (m_textY < kWrapBelow) m_textY = m_startY;
}

void CCreditsText::Render() {
    const float x = GetScrX() + m_textX;
    const float y = GetScrY() + m_textY;
    const DWORD alpha = static_cast<DWORD>(255.0f * GetScrOpacity()) & 0xFF;
    const DWORD headingColor = WithAlpha(alpha, kHeadingRgb);
    const DWORD nameColor = WithAlpha(alpha, kNameRgb);
    const DWORD white = WithAlpha(alpha, 0xFFFFFF);

    TessikFramework::CEngine* engine = GetEngine();
    HGE* hge = engine ? engine->GetHGE() : nullptr;
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;

    hgeFontEx* font = FontRegistry::Find("Main");
    // The font is shared: what this list sets must not reach the captions drawn after it.
    const float savedTracking = font ? font->GetTracking() : 0.0f;
    if (font) {
        font->SetTracking(kTracking);
        font->SetColor(nameColor);
    }

    // A position from a script may be anything. A corner no int holds (infinite, NaN or past
    // 2^31) leaves the whole list far off the screen: nothing there to clip.
    const float clipX = GetScrX() + m_textX - 350.0f, clipY = GetScrY() + 100.0f;
    // This is 2^31, which a float holds exactly; the largest int would round up to it, hence the
    // strict comparison below.
    const float intLimit = 2147483648.0f;
    const bool clipFits = std::fabs(clipX) < intLimit && std::fabs(clipY) < intLimit;
    // The rectangle follows the horizontal centre but not the scroll, so the lines pass through a
    // standing window from 100 to 510 below the entity. With a start of 330 the first heading, at
    // 460, is already inside.
    if (m_clippingEnabled && hge && clipFits)
        hge->Gfx_SetClipping(static_cast<int>(clipX), static_cast<int>(clipY), 1024, 410);

    // Both logos sit above the origin at negative offsets, so they lead the text upward and leave
    // the window first.
    if (hgeSprite* maker = resources ? resources->GetSprite("DalmorLogoMini") : nullptr) {
        maker->SetColor(white);
        maker->RenderEx(x, y - 300.0f, 0.0f, 0.7f);
    }
    if (hgeAnimation* logo = m_logoMini.Get()) {
        logo->SetColor(white);
        logo->RenderEx(x, y - 70.0f, 0.0f, 0.5f);
    }

    if (font) {
        for (const CreditsLine& line : kLines) {
            // The name colour is the resting state of the loop: a heading switches away and back,
            // and a name line needs no colour call.
            if (line.heading) font->SetColor(headingColor);
            font->Render(x, y + line.offset, HGETEXT_CENTER, line.text);
            if (line.heading) font->SetColor(nameColor);
        }
    }

    // Zero width and height give HGE its full-screen clipping back; without this, later drawing
    // would stay cut to the list's window.
    if (hge) hge->Gfx_SetClipping(0, 0, 0, 0);
    if (font) {
        // Colour and scale go to fixed defaults, not to what they were before; only the tracking
        // is saved and restored.
        font->SetColor(0xFFFFFFFF);
        font->SetScale(1.0f);
        font->SetTracking(savedTracking);
    }
}

// The manager is looked up before anything is allocated, so the early return leaves nothing to
// free. The new list scrolls from (0, 0) until SetTextPosXY is called.
CCreditsText* CreateCreditsText(hgeAnimation* logo) {
    EntityManager* manager = OwningEntityManager("CreateCreditsText");
    if (!manager) return nullptr;
    CCreditsText* text = new CCreditsText();
    text->SetLogoMini(logo);
    manager->AddEntity(text);
    return text;
}
