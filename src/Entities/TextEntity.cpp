#include "Entities/TextEntity.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "Entities/Animation.h"
#include "Entities/ButtonListener.h"
#include "Entities/EntityColor.h"
#include "Entities/EntityOwner.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/StringManager.h"
#include "Framework/Utils.h"
#include "Framework/hgeFontEx.h"

using TessikFramework::CButtonListener;
using TessikFramework::CEntity;

namespace {

const float kDegreesToRadians = 0.017453292f;

// Decimal text as the game's XML writes numbers; a trailing "d" means degrees. Text that starts
// with no number reads as 0.
float ReadNumber(const std::string& text) {
    std::string digits = text;
    const bool degrees = !digits.empty() && digits.back() == 'd';
    if (degrees) digits.pop_back();
    std::istringstream in(digits);
    in.imbue(std::locale::classic());
    float value = 0;
    if (!(in >> value)) value = 0;
    return degrees ? value * kDegreesToRadians : value;
}

int ReadInteger(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int value = 0;
    if (!(in >> value)) value = 0;
    return value;
}

float NumberAttribute(const XMLDocument::XMLElement* element, const char* name) {
    const XMLDocument::XMLAttribute* attribute = element->GetAttribute(name);
    return attribute ? ReadNumber(attribute->value) : 0.0f;
}

// A clip value from a script may be anything; the conversion must stay in range.
int ClipValue(float value) {
    if (!(value == value)) return 0;
    const float limit = 1000000.0f;
    if (value > limit) value = limit;
    if (value < -limit) value = -limit;
    return static_cast<int>(value);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += ' ';
        joined += lines[i];
    }
    return joined;
}

}  // namespace

CTextEntity::CTextEntity(const std::string& name, CButtonListener* listener) : m_listener(listener) {
    SetFontObject(FontRegistry::Find("Main"));
    SetName(name);
}

CTextEntity::CTextEntity(XMLDocument::XMLElement* element, CButtonListener* listener)
    : CTextEntity(std::string(), listener) {
    SetXY(0, 0);
    SetZ(1);
    if (element) ReadElement(element);
}

CTextEntity::~CTextEntity() {}

void CTextEntity::ReadElement(XMLDocument::XMLElement* element) {
    for (const XMLDocument::XMLAttribute* attribute : element->GetAttributes()) {
        const std::string& name = attribute->name;
        const std::string& value = attribute->value;
        if (name == "message")
            SetName(value);
        else if (name == "x")
            SetX(ReadNumber(value));
        else if (name == "y")
            SetY(ReadNumber(value));
        else if (name == "z")
            SetZ(ReadNumber(value));
        else if (name == "angle")
            SetAngle(ReadNumber(value));
        else if (name == "scale")
            SetScale(ReadNumber(value));
        else if (name == "font")
            SetFont(value);
        else if (name == "text_alias")
            SetText(StringManager::Instance()->GetString(value));
        else if (name == "text")
            SetText(value);
        else if (name == "alignment")
            SetTextAlignment(ReadInteger(value));
        else if (name == "color")
            SetColor(value);
        else if (name == "tracking")
            SetTracking(ReadNumber(value));
    }
    for (XMLDocument::XMLElement* child : element->GetElements()) {
        const std::string& name = child->GetName();
        if (name == "border")
            SetBorderSize(NumberAttribute(child, "w"), NumberAttribute(child, "h"));
        else if (name == "clipping")
            EnableClipping(NumberAttribute(child, "x"), NumberAttribute(child, "y"), NumberAttribute(child, "w"),
                           NumberAttribute(child, "h"));
        else if (name == "rect")
            SetRelativeHitRect(NumberAttribute(child, "x"), NumberAttribute(child, "y"), NumberAttribute(child, "w"),
                               NumberAttribute(child, "h"));
    }
}

void CTextEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    SetHitRect(GetScrX() + m_relativeHitRect.x1, GetScrY() + m_relativeHitRect.y1,
               m_relativeHitRect.x2 - m_relativeHitRect.x1, m_relativeHitRect.y2 - m_relativeHitRect.y1);
}

void CTextEntity::Render() {
    if (m_text.empty() || !m_font) return;

    const float savedScale = m_font->GetScale();
    const float savedRotation = m_font->GetRotation();
    const DWORD savedColor = m_font->GetColor();
    const int savedBlend = m_font->GetBlendMode();
    const float savedTracking = m_font->GetTracking();
    const float savedSpacing = m_font->GetSpacing();

    m_font->SetScale(GetScrScale());
    m_font->SetRotation(GetScrAngle());
    if (m_trackingOn) m_font->SetTracking(m_tracking);
    if (m_spacingOn) m_font->SetSpacing(m_spacing);
    m_font->SetColor(FadeColor(m_color, GetScrOpacity()));
    m_font->SetBlendMode(m_blendMode);

    HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr;
    if (m_clipping && hge)
        hge->Gfx_SetClipping(ClipValue(m_clipX), ClipValue(m_clipY), ClipValue(m_clipW), ClipValue(m_clipH));

    // The text is data: it goes through "%s", never as the format (the font's buffer also keeps
    // its 1023-character limit this way).
    if (!HasBorder())
        m_font->printf(GetScrX(), GetScrY(), m_alignment, "%s", m_text.c_str());
    else
        m_font->printfb(GetScrX(), GetScrY(), m_borderWidth * GetScrScaleX(), m_borderHeight * GetScrScaleY(),
                        m_alignment, "%s", m_text.c_str());

    if (m_clipping && hge) hge->Gfx_SetClipping(0, 0, 1024, 768);

    m_font->SetBlendMode(savedBlend);
    m_font->SetRotation(savedRotation);
    m_font->SetScale(savedScale);
    m_font->SetColor(savedColor);
    m_font->SetTracking(savedTracking);
    m_font->SetSpacing(savedSpacing);
}

void CTextEntity::OnMouseOver(bool entered) {
    TessikFramework::CButtonListener* listener = m_listener.Get();
    if (IsPaused() || !listener) return;
    if (entered)
        listener->ButtonMouseEnter(GetName());
    else
        listener->ButtonMouseLeave(GetName());
}

void CTextEntity::SetText(const std::string& text) { m_text = text; }

void CTextEntity::SetFont(const std::string& fontName) { SetFontObject(FontRegistry::Find(fontName)); }

void CTextEntity::SetFontObject(hgeFontEx* font) {
    if (!font) return;
    m_font = font;
    m_color = font->GetColor();
}

void CTextEntity::SetColor(const std::string& color) { m_color = ParseColor(color); }

void CTextEntity::SetBorderSize(float w, float h) {
    m_borderWidth = w;
    m_borderHeight = h;
}

bool CTextEntity::HasBorder() const { return m_borderWidth != -1.0f && m_borderHeight != -1.0f; }

void CTextEntity::SetTracking(float tracking) {
    m_tracking = tracking;
    m_trackingOn = true;
}

void CTextEntity::SetSpacing(float spacing) {
    m_spacing = spacing;
    m_spacingOn = true;
}

void CTextEntity::EnableClipping(float x, float y, float w, float h) {
    if (CEntity* parent = GetParent()) {
        x += parent->GetScrX();
        y += parent->GetScrY();
    }
    m_clipX = x;
    m_clipY = y;
    m_clipW = w;
    m_clipH = h;
    m_clipping = true;
}

void CTextEntity::SetRelativeHitRect(float x, float y, float w, float h) {
    m_relativeHitRect = hgeRect(x, y, x + w, y + h);
    SetHitRect(GetScrX() + x, GetScrY() + y, w, h);
}

float CTextEntity::GetWidth(const std::string& text) {
    if (!m_font) return 0.0f;
    const float scale = GetScrScale();
    const float savedScale = m_font->GetScale();
    m_font->SetScale(scale);
    const float width = m_font->GetLineWidth(text.c_str());
    m_font->SetScale(savedScale);
    return width * scale;
}

float CTextEntity::GetWidth() { return HasBorder() ? m_borderWidth : GetWidth(m_text); }

std::vector<std::string> CTextEntity::WrapToPages(const std::string& text, float w, float h) {
    const std::vector<std::string> words = ExplodeString(text, " ");
    const float lineHeight =
        m_font ? m_font->GetScale() * m_font->GetHeight() * m_font->GetSpacing() * GetScrScale() : 0.0f;

    std::vector<std::string> pages;
    std::vector<std::string> pageLines;
    size_t next = 0;
    while (next < words.size()) {
        // The first word is taken even when it is wider than the box, so every line ends.
        std::string line = words[next++];
        while (next < words.size()) {
            std::string longer = line + " " + words[next];
            if (!(GetWidth(longer) < w)) break;
            line.swap(longer);
            ++next;
        }
        if (static_cast<float>(pageLines.size()) * lineHeight >= h) {
            pages.push_back(JoinLines(pageLines));
            pageLines.clear();
        }
        pageLines.push_back(line);
    }
    pages.push_back(JoinLines(pageLines));
    return pages;
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float w, float h) {
    const std::vector<std::string> sentences = SplitString(text, {".", "!", "?", "..."});
    std::vector<std::string> result;
    std::string pending;
    for (size_t i = 0; i < sentences.size();) {
        const std::string& sentence = sentences[i];
        std::vector<std::string> pages = WrapToPages(pending + sentence, w, h);
        if (pages.size() < 2) {
            pending += sentence;
            ++i;
        } else if (pending.empty()) {
            result.push_back(pages.front());
            pages.erase(pages.begin());
            pending = JoinLines(pages);
            ++i;
        } else {
            // The same sentence is tried again on a fresh page.
            result.push_back(pending);
            pending.clear();
        }
    }
    if (!pending.empty())
        for (const std::string& page : WrapToPages(pending, w, h)) result.push_back(page);
    return result;
}

CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& text) {
    EntityManager* manager = OwningEntityManager("CreateTextEntity");
    if (!manager) return nullptr;
    CTextEntity* entity = new CTextEntity(std::string(), nullptr);
    entity->SetFont(fontName);
    entity->SetText(text);
    manager->AddEntity(entity);
    return entity;
}
