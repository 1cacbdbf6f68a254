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

// What cutting a text into lines and pages measures with: the entity's font at its screen scale,
// the box and the line height.
struct WrapMetrics {
    WrapMetrics(const hgeFontEx* font, float screenScale, float boxWidth, float boxHeight)
        : font(font), scale(screenScale), w(boxWidth), h(boxHeight) {
        lineHeight = font ? font->GetScale() * font->GetHeight() * font->GetSpacing() * screenScale : 0.0f;
        for (int c = 0; c < 256; ++c) advance[c] = font ? font->GetCharAdvance(static_cast<unsigned char>(c)) : 0.0f;
    }
    // As CTextEntity::GetWidth of a line with that unscaled width, narrower than the box.
    bool Fits(float raw) const { return (font ? font->LineWidthOfRaw(raw, scale) * scale : 0.0f) < w; }
    // Whether the next line starts a new page, with that many lines on the present one.
    bool StartsPage(size_t linesOnPage) const { return static_cast<float>(linesOnPage) * lineHeight >= h; }

    const hgeFontEx* font;
    float scale, w, h, lineHeight;
    float advance[256];
};

// A line's unscaled width as the font sums it: character by character, in order, up to the first
// line feed (or a zero byte, where the font's C string would end).
struct RunningWidth {
    void Add(char c, const float* advance) {
        if (ended) return;
        if (c == '\n' || c == '\0')
            ended = true;
        else
            raw += advance[static_cast<unsigned char>(c)];
    }
    float raw = 0.0f;
    bool ended = false;
};

struct Span {
    size_t begin, end;
};

// The greedy line breaking of CTextEntity::WrapToPages over a text fed piece by piece: a word
// joins the line while the line, a blank and the word are narrower than the box; the first word
// of a line is taken whatever its width. Blanks count as NormalizeSpaces leaves them (none before
// the first word or after the last, one between words). Widths run on as characters come, so each
// character is measured once. The last word stays undecided, as more text may lengthen it.
class LineBreaker {
public:
    // The text starts at begin; the lines made are added to lines when one is given.
    LineBreaker(const WrapMetrics& metrics, size_t begin, std::vector<Span>* lines = nullptr)
        : m_metrics(&metrics), m_lines(lines), m_firstStart(begin), m_lineStart(begin), m_lineEnd(begin),
          m_wordStart(begin), m_wordEnd(begin) {
        if (metrics.StartsPage(0)) m_breakLine = 0;
    }

    // text[from, to) follows what was fed so far.
    void Feed(const std::string& text, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const char c = text[i];
            if (c == ' ') {
                m_blank = m_started;
                continue;
            }
            if (!m_started) {
                m_started = true;
                m_firstStart = m_lineStart = m_lineEnd = m_wordStart = i;
            } else if (m_blank) {
                DecideWord();
                m_wordStart = i;
            }
            m_blank = false;
            m_join.Add(c, m_metrics->advance);
            m_alone.Add(c, m_metrics->advance);
            m_wordEnd = i + 1;
        }
    }

    // The text as fed so far needs more than one page.
    bool NeedsSecondPage() const {
        return m_breakLine != kNone || (LastWordStartsLine() && m_metrics->StartsPage(m_closed + 1));
    }
    // With NeedsSecondPage: the first page as WrapToPages gives it, and where the second begins.
    std::string FirstPage(const std::string& text) const {
        if (m_breakLine == 0) return std::string();
        const size_t end = m_breakLine != kNone ? m_breakPrevEnd : m_lineEnd;
        return text.substr(m_firstStart, end - m_firstStart);
    }
    size_t SecondPageStart() const {
        if (m_breakLine == 0) return m_firstStart;
        return m_breakLine != kNone ? m_breakStart : m_wordStart;
    }

    // Decides the last word and adds the last line (the text has ended).
    void Finish() {
        DecideWord();
        if (m_lines) m_lines->push_back(Span{m_lineStart, m_lineEnd});
    }

private:
    static const size_t kNone = static_cast<size_t>(-1);

    bool LastWordStartsLine() const { return m_words > 0 && !m_metrics->Fits(m_join.raw); }

    void DecideWord() {
        if (LastWordStartsLine()) {
            if (m_lines) m_lines->push_back(Span{m_lineStart, m_lineEnd});
            ++m_closed;
            if (m_breakLine == kNone && m_metrics->StartsPage(m_closed)) {
                m_breakLine = m_closed;
                m_breakStart = m_wordStart;
                m_breakPrevEnd = m_lineEnd;
            }
            m_lineStart = m_wordStart;
            m_words = 0;
        }
        m_line = m_words == 0 ? m_alone : m_join;
        ++m_words;
        m_lineEnd = m_wordEnd;
        m_join = m_line;
        m_join.Add(' ', m_metrics->advance);
        m_alone = RunningWidth();
    }

    const WrapMetrics* m_metrics;
    std::vector<Span>* m_lines;
    bool m_started = false;
    bool m_blank = false;
    size_t m_firstStart;
    size_t m_closed = 0;  // lines before the open one
    size_t m_words = 0;   // decided words on the open line
    size_t m_lineStart, m_lineEnd;
    RunningWidth m_line;
    size_t m_wordStart, m_wordEnd;
    RunningWidth m_join;   // the open line, a blank and the last word
    RunningWidth m_alone;  // the last word alone
    // The first line that begins a second page, where it begins and where the line before it ends.
    size_t m_breakLine = kNone;
    size_t m_breakStart = 0, m_breakPrevEnd = 0;
};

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
    const std::string normal = NormalizeSpaces(text);
    const WrapMetrics metrics(m_font, GetScrScale(), w, h);
    std::vector<Span> lines;
    LineBreaker breaker(metrics, 0, &lines);
    breaker.Feed(normal, 0, normal.size());
    breaker.Finish();

    // A page holds lines [first, first + count), joined with the blanks between them.
    const auto page = [&](size_t first, size_t count) {
        if (count == 0) return std::string();
        return normal.substr(lines[first].begin, lines[first + count - 1].end - lines[first].begin);
    };
    std::vector<std::string> pages;
    size_t first = 0, count = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (metrics.StartsPage(count)) {
            pages.push_back(page(first, count));
            first = i;
            count = 0;
        }
        ++count;
    }
    pages.push_back(page(first, count));
    return pages;
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float w, float h) {
    const std::vector<std::string> sentences = SplitString(text, {".", "!", "?", "..."});
    std::string joined;
    for (const std::string& sentence : sentences) joined += sentence;
    const WrapMetrics metrics(m_font, GetScrScale(), w, h);

    // The pending text is joined[pendingStart, at); its lines so far are kept, so trying one
    // sentence more measures only that sentence.
    std::vector<std::string> result;
    size_t pendingStart = 0, at = 0;
    LineBreaker pending(metrics, 0);
    for (size_t i = 0; i < sentences.size();) {
        const size_t end = at + sentences[i].size();
        LineBreaker tried = pending;
        tried.Feed(joined, at, end);
        if (!tried.NeedsSecondPage()) {
            pending = tried;
            at = end;
            ++i;
        } else if (pendingStart == at) {
            // This sentence alone needs more than one page: its first page goes out, the rest is pending.
            result.push_back(tried.FirstPage(joined));
            pendingStart = tried.SecondPageStart();
            pending = LineBreaker(metrics, pendingStart);
            pending.Feed(joined, pendingStart, end);
            at = end;
            ++i;
        } else {
            // The same sentence is tried again on a fresh page.
            result.push_back(joined.substr(pendingStart, at - pendingStart));
            pendingStart = at;
            pending = LineBreaker(metrics, at);
        }
    }
    if (pendingStart < at)
        for (const std::string& page : WrapToPages(joined.substr(pendingStart, at - pendingStart), w, h))
            result.push_back(page);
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
