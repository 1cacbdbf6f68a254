/*
 * Builds a button from sprites or from an XML element and turns mouse events into listener calls.
 * Render records the sprite it drew in m_currentSprite, and HitTest reads that sprite's pixels, so
 * the last drawing decides where the button can be hit. MaySend gates the mouse calls, while the
 * hot key has its own, looser test in Update. m_rect is relative to the button, and
 * OnPositionChanged turns it into the absolute hit rectangle.
 */
#include "Entities/ButtonExEntity.h"

#include <cstdlib>

#include "Entities/ButtonListener.h"
#include "Entities/EntityColor.h"
#include "Entities/EntityOwner.h"
#include "Entities/TextEntity.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/Engine/hgeVector.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

using TessikFramework::CButtonListener;
using TessikFramework::CGUIEntity;

namespace {

HGE* EngineInterface() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    return engine ? engine->GetHGE() : nullptr;
}

hgeSprite* FindSprite(const std::string& name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    hgeSprite* sprite = resources ? resources->GetSprite(name.c_str()) : nullptr;
    if (!sprite) GetGameLog()->Warning("CButtonExEntity: there is no sprite \"" + name + "\"");
    return sprite;
}

// Cut toward zero; false where the value has no int (NaN, infinite, out of range).
bool CutToInt(float value, int* out) {
    // Negated so that NaN, which fails both comparisons, is refused too. The upper bound is 2 to
    // the power 31 because the largest int, 2147483647, has no exact float.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return false;
    *out = static_cast<int>(value);
    return true;
}

// Decimal text; a number ending in "d" is in degrees.
float ReadNumber(const std::string& text) {
    // strtof stops at the "d", so "90d" reads as 90 and comes back as about 1.5708 radians. Text
    // without a number gives 0.
    const float value = std::strtof(text.c_str(), nullptr);
    if (!text.empty() && text.back() == 'd') return value * 0.017453292f;
    return value;
}

float ReadNumber(const XMLDocument::XMLElement& element, const char* name) {
    const XMLDocument::XMLAttribute* attribute = element.GetAttribute(name);
    return attribute ? ReadNumber(attribute->value) : 0.0f;
}

}  // namespace

CButtonExEntity::CButtonExEntity(const std::string& upName, const std::string& overName, const std::string& downName,
                                 const std::string& message, CButtonListener* listener) {
    // A name that is not found is logged and gives a null sprite; the button is still built, but
    // Render draws nothing for it.
    Init(FindSprite(upName), FindSprite(overName), FindSprite(downName), message, listener);
}

CButtonExEntity::CButtonExEntity(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
                                 CButtonListener* listener) {
    Init(up, over, down, message, listener);
}

CButtonExEntity::CButtonExEntity(XMLDocument::XMLElement* element, CButtonListener* listener) : m_listener(listener) {
    // The defaults come before ReadElement so that the x, y and z attributes can replace them.
    SetXY(0, 0);
    SetZ(1);
    if (element) ReadElement(element);
    if (EntityManager* manager = GetEntityManager()) manager->AddEntity(this);
}

CButtonExEntity::~CButtonExEntity() = default;

void CButtonExEntity::Init(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
                           CButtonListener* listener) {
    m_listener = listener;
    SetName(message);
    m_rect = hgeRect(0, 0, 0, 0);
    SetXY(0, 0);
    SetZ(1);
    m_upSprite = up;
    m_overSprite = over;
    m_downSprite = down;

    EntityManager* manager = GetEntityManager();
    if (!manager) {
        // Nobody would own a caption; the button itself is the creator's then.
        GetGameLog()->Warning("CButtonExEntity \"" + message + "\": there is no entity manager yet");
        return;
    }
    CTextEntity* caption = new CTextEntity("", nullptr);
    m_caption = caption;
    caption->AttachTo(this);
    caption->SetXY(0, 0);
    caption->SetZ(1);
    manager->AddEntity(caption);
    manager->AddEntity(this);
}

void CButtonExEntity::ReadElement(XMLDocument::XMLElement* element) {
    for (const XMLDocument::XMLAttribute* attribute : element->GetAttributes()) {
        const std::string& name = attribute->name;
        const std::string& value = attribute->value;
        if (name == "sprite_up")
            m_upSprite = FindSprite(value);
        else if (name == "sprite_over")
            m_overSprite = FindSprite(value);
        else if (name == "sprite_down")
            m_downSprite = FindSprite(value);
        else if (name == "message")
            SetName(value);
        else if (name == "x")
            SetX(ReadNumber(value));
        else if (name == "y")
            SetY(ReadNumber(value));
        else if (name == "z")
            SetZ(ReadNumber(value));
    }
    // Children come after the attributes because the hit rectangle is built from the screen
    // position, which x and y affect.
    for (XMLDocument::XMLElement* child : element->GetElements()) {
        if (child->GetName() == "rect") {
            const float x = ReadNumber(*child, "x"), y = ReadNumber(*child, "y");
            const float w = ReadNumber(*child, "w"), h = ReadNumber(*child, "h");
            // The corners stay relative to the button: x = -50 and w = 100 give x1 = -50 and x2 =
            // 50. With the button at 400 the hit rectangle starts at 350 and is 100 wide.
            m_rect = hgeRect(x, y, x + w, y + h);
            SetHitRect(GetScrX() + x, GetScrY() + y, w, h);
        } else if (child->GetName() == "caption") {
            EntityManager* manager = GetEntityManager();
            // Without a manager the caption is left out, and the loop goes on to the other
            // children.
            if (!manager) continue;
            CTextEntity* caption = new CTextEntity(child, nullptr);
            // With several "caption" children each becomes a child entity, and m_caption refers to
            // the last.
            m_caption = caption;
            caption->AttachTo(this);
            manager->AddEntity(caption);
        }
    }
}

bool CButtonExEntity::MaySend() const {
    const CButtonListener* listener = m_listener.Get();
    return listener && listener->IsInputAllowed() && m_enabled;
}

void CButtonExEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    CButtonListener* listener = m_listener.Get();
    if (m_hotKey == 0 || !listener || !listener->IsInputAllowed()) return;
    HGE* hge = EngineInterface();
    // The press goes straight to the listener and not through OnLeftButton, so m_down is unchanged
    // and the down sprite does not appear.
    if (hge && hge->Input_KeyDown(m_hotKey)) listener->ButtonPress(GetName());
}

void CButtonExEntity::Render() {
    hgeSprite* up = m_upSprite.Get();
    hgeSprite* over = m_overSprite.Get();
    hgeSprite* down = m_downSprite.Get();
    // Returning here leaves m_currentSprite as it was, so hit tests go on with the sprite drawn
    // last while it exists.
    if (!up || !over || !down) return;
    hgeSprite* current = m_down ? down : m_over ? over : up;
    m_currentSprite = current;
    // Set at every drawing, because other users of a shared sprite may have left their own colour
    // on it.
    current->SetColor(FadeColor(0xFFFFFFFF, GetScrOpacity()));
    current->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

void CButtonExEntity::OnPositionChanged() {
    CGUIEntity::OnPositionChanged();
    SetHitRect(GetScrX() + m_rect.x1, GetScrY() + m_rect.y1, m_rect.x2 - m_rect.x1, m_rect.y2 - m_rect.y1);
}

void CButtonExEntity::OnMouseOver(bool entered) {
    // Leaving always drops the over state, even when nobody may be told.
    if (!entered) m_over = false;
    // An entry that may not be sent is not remembered either: m_over stays false until the next
    // entry, even if input is allowed meanwhile.
    if (!MaySend()) return;
    m_over = entered;
    if (entered)
        m_listener.Get()->ButtonMouseEnter(GetName());
    else
        m_listener.Get()->ButtonMouseLeave(GetName());
}

void CButtonExEntity::OnLeftButton(bool down) {
    // Cleared before the gate, so a button disabled while held down is not drawn as pressed after
    // the release. The listener does not hear of that release.
    if (!down) m_down = false;
    if (!MaySend()) return;
    m_down = down;
    if (down)
        m_listener.Get()->ButtonPress(GetName());
    else
        m_listener.Get()->ButtonRelease(GetName());
}

bool CButtonExEntity::HitTest(float x, float y) {
    // The default rectangle of zeros is not reversed (0 - 0 is not above 0), so the pixels decide
    // once the button has been drawn.
    if (!m_currentSprite.Get() || m_rect.x1 - m_rect.x2 > 0) return CGUIEntity::HitTest(x, y);
    return PixelHit(x, y);
}

// Undoes the drawing step by step to find which sprite pixel lies under the point, then tests its
// alpha. HitTest must have checked that m_currentSprite is there, since it is used here without a
// test.
bool CButtonExEntity::PixelHit(float x, float y) const {
    HGE* hge = EngineInterface();
    const hgeSprite* sprite = m_currentSprite.Get();
    const HTEXTURE texture = sprite->GetTexture();
    if (!hge || !texture) return false;

    float tx, ty, tw, th;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    int left, top, width, height;
    if (!CutToInt(tx, &left) || !CutToInt(ty, &top) || !CutToInt(tw, &width) || !CutToInt(th, &height)) return false;
    // A lock of width or height 0 would be the whole texture.
    if (width <= 0 || height <= 0) return false;

    const float scaleX = GetScrScaleX(), scaleY = GetScrScaleY();
    if (scaleX == 0.0f || scaleY == 0.0f) return false;
    // Position, rotation and scale are undone in that order, the reverse of drawing, and the hot
    // spot then moves the origin to the sprite's corner. Unrotated at (400, 300) with scale 2 and
    // hot spot (50, 20), the point (420, 310) becomes (20, 10), then (10, 5), then pixel (60, 25).
    hgeVector local(x - GetScrX(), y - GetScrY());
    local.Rotate(-GetScrAngle());
    float hotX, hotY;
    sprite->GetHotSpot(&hotX, &hotY);
    const float lx = local.x * (1.0f / scaleX) + hotX;
    const float ly = local.y * (1.0f / scaleY) + hotY;
    // Cut toward zero, (-1, width) is the columns 0 to width - 1; only the locked rectangle
    // may be read, so a fractional sprite size does not reach past it. NaN fails here too.
    if (!(lx > -1.0f && lx < float(width) && ly > -1.0f && ly < float(height))) return false;
    const int px = static_cast<int>(lx), py = static_cast<int>(ly);
    if (px >= width || py >= height) return false;

    // A read-only lock of just the sprite's part of the texture. The pixels start at its corner,
    // so left and top are not added to px and py again.
    const DWORD* pixels = hge->Texture_Lock(texture, true, left, top, width, height);
    if (!pixels) return false;
    // Rows of the locked pixels are as long as the texture surface, not the image.
    const int pitch = hge->Texture_GetWidth(texture);
    // The top byte is the alpha, so 0x01FFFFFF is a hit and 0x00FFFFFF is not. With a pitch of
    // 256, pixel (60, 25) has index 25 * 256 + 60 = 6460. It must be read before the unlock ends
    // access to the pixels.
    const bool hit = (pixels[size_t(py) * size_t(pitch) + size_t(px)] >> 24) != 0;
    hge->Texture_Unlock(texture);
    return hit;
}

void CButtonExEntity::SetEnabled(bool enabled) { m_enabled = enabled; }

void CButtonExEntity::SetRect(float x, float y, float width, float height) {
    m_rect = hgeRect(x, y, x + width, y + height);
}

CButtonExEntity* CreateButton(hgeSprite* up, hgeSprite* over, hgeSprite* down, const std::string& message,
                              CButtonListener* listener) {
    // The constructor also runs without a manager but leaves the button unregistered, so the check
    // comes first.
    if (!OwningEntityManager("CreateButton")) return nullptr;
    return new CButtonExEntity(up, over, down, message, listener);
}
