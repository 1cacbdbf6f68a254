#include "Framework/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

namespace {

// The cosine and sine of the last angle asked for: the entities of a tree, and most entities of
// a screen, turn by one angle (0 above all), and the position walks take them at every level.
// Matched by bit pattern, so -0 and NaN get their own.
struct AngleTrig {
    uint32_t bits = 0;  // +0
    float c = 1.0f;
    float s = 0.0f;
};
thread_local AngleTrig t_lastAngle;

void CosSin(float angle, float& c, float& s) {
    uint32_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    AngleTrig& last = t_lastAngle;
    if (bits != last.bits) {
        last.bits = bits;
        last.c = std::cos(angle);
        last.s = std::sin(angle);
    }
    c = last.c;
    s = last.s;
}

}  // namespace

namespace TessikFramework {

// The global engine, not the member accessor of the same name.
CEntity::CEntity() : m_engine(TessikFramework::GetEngine()) {}

CEntity::~CEntity() {
    // An entity the manager does not own (one Lua's collector frees) may still sit in its lists.
    if (EntityManager* manager = GetEntityManager()) manager->ForgetEntity(this);
    Detach();
    // The children live on as roots.
    for (CEntity* child : m_children) child->m_parent = nullptr;
    m_children.clear();
}

CEntity* CEntity::FindLiveChild(const CEntity* entity) const {
    if (!entity) return nullptr;
    for (CEntity* child : m_children)
        if (child == entity) return child->IsDead() ? nullptr : child;
    return nullptr;
}

void CEntity::Update(float) {}

void CEntity::Render() {}

bool CEntity::IsAlive() { return !m_dead; }

void CEntity::Hide() {
    m_hidden = true;
    UpdateVisibility();
}

void CEntity::Show() {
    m_hidden = false;
    UpdateVisibility();
}

void CEntity::Stop() { m_paused = true; }

void CEntity::Go() { m_paused = false; }

void CEntity::GainFocus() {}

void CEntity::LoseFocus() {}

void CEntity::OnAdded() {}

void CEntity::OnAttached() {}

void CEntity::OnPositionChanged() {
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->OnPositionChanged();
}

void CEntity::OnScaleChanged() {
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->OnScaleChanged();
}

bool CEntity::IsHidden() const { return m_hidden || (m_parent && m_parent->IsHidden()); }

bool CEntity::IsPaused() const { return m_paused || (m_parent && m_parent->IsPaused()); }

bool CEntity::IsVisible() const { return m_visible && !m_dead && !IsHidden(); }

bool CEntity::IsActive() const { return m_active && !m_dead && !IsPaused(); }

void CEntity::SetX(float x) {
    m_x = x;
    OnPositionChanged();
}

void CEntity::SetY(float y) {
    m_y = y;
    OnPositionChanged();
}

void CEntity::SetXY(float x, float y) {
    m_x = x;
    m_y = y;
    OnPositionChanged();
}

void CEntity::SetZ(float z) {
    m_z = z;
    if (EntityManager* manager = GetEntityManager()) manager->SetResortFlag();
}

void CEntity::SetLayer(float layer) {
    m_layer = layer;
    if (EntityManager* manager = GetEntityManager()) manager->SetResortFlag();
}

void CEntity::SetAngle(float angle) { m_angle = angle; }

void CEntity::SetOpacity(float opacity) {
    // A NaN would reach the alpha byte of every glyph and sprite drawn: keep the old opacity.
    if (std::isnan(opacity)) return;
    if (opacity > 1.0f)
        m_opacity = 1.0f;
    else if (opacity < 0.0f)
        m_opacity = 0.0f;
    else
        m_opacity = opacity;
}

void CEntity::SetScaleX(float scaleX) {
    m_scaleX = scaleX;
    OnScaleChanged();
}

void CEntity::SetScaleY(float scaleY) {
    m_scaleY = scaleY;
    OnScaleChanged();
}

void CEntity::SetScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
    OnScaleChanged();
}

void CEntity::SetVisible(bool visible) {
    m_visible = visible;
    UpdateVisibility();
}

void CEntity::SetActive(bool active) { m_active = active; }

void CEntity::SetName(const std::string& name) { m_name = name; }

float CEntity::GetScale() const { return std::max(m_scaleX, m_scaleY); }

hgeVector CEntity::GetPosition() const { return hgeVector(m_x, m_y); }

hgeVector CEntity::GetPos() const { return hgeVector(m_x, m_y); }

float CEntity::GetScrScaleX() const { return m_parent ? m_parent->GetScrScaleX() * m_scaleX : m_scaleX; }

float CEntity::GetScrScaleY() const { return m_parent ? m_parent->GetScrScaleY() * m_scaleY : m_scaleY; }

float CEntity::GetScrScale() const { return std::max(GetScrScaleX(), GetScrScaleY()); }

float CEntity::GetScrAngle() const { return m_parent ? m_parent->GetScrAngle() + m_angle : m_angle; }

float CEntity::GetScrOpacity() const { return m_parent ? m_parent->GetScrOpacity() * m_opacity : m_opacity; }

float CEntity::GetScrPosZ() const { return m_parent ? m_parent->GetScrPosZ() + m_z : m_z; }

float CEntity::GetLayer() const {
    const CEntity* at = this;
    while (at->m_parent && at->m_layer == 0) at = at->m_parent;
    return at->m_layer;
}

CEntity::ScreenFrame CEntity::ComputeScreenFrame() const {
    // One visit per ancestor, its sine and cosine taken once; asking the parent for each of its
    // values, as the definitions read, walks the chain again at every level.
    if (!m_parent) return {m_x, m_y, m_scaleX, m_scaleY, m_angle};
    const ScreenFrame p = m_parent->ComputeScreenFrame();
    float c, s;
    CosSin(p.angle, c, s);
    return {p.x + m_x * p.scaleX * c - m_y * p.scaleY * s, p.y + m_x * p.scaleX * s + m_y * p.scaleY * c,
            p.scaleX * m_scaleX, p.scaleY * m_scaleY, p.angle + m_angle};
}

float CEntity::GetScrX() const { return m_parent ? ComputeScreenFrame().x : m_x; }

float CEntity::GetScrY() const { return m_parent ? ComputeScreenFrame().y : m_y; }

float CEntity::GetScrXUnrotated() const {
    float x, scaleX, y, scaleY;
    ComputeUnrotated(x, scaleX, y, scaleY);
    return x;
}

float CEntity::GetScrYUnrotated() const {
    float x, scaleX, y, scaleY;
    ComputeUnrotated(x, scaleX, y, scaleY);
    return y;
}

void CEntity::ComputeUnrotated(float& x, float& scaleX, float& y, float& scaleY) const {
    // One walk up the chain, summing in the order of the recursive definitions (the parent's
    // position plus this offset times the parent's scale): asking the parent's scale at every
    // level made each call take time in the square of the depth.
    if (!m_parent) {
        x = m_x, scaleX = m_scaleX, y = m_y, scaleY = m_scaleY;
        return;
    }
    m_parent->ComputeUnrotated(x, scaleX, y, scaleY);
    x = x + m_x * scaleX;
    y = y + m_y * scaleY;
    scaleX = scaleX * m_scaleX;
    scaleY = scaleY * m_scaleY;
}

void CEntity::SetScrX(float x) {
    m_x = m_parent ? (x - m_parent->GetScrX()) / m_parent->m_scaleX : x;
    OnPositionChanged();
}

void CEntity::SetScrY(float y) {
    m_y = m_parent ? (y - m_parent->GetScrY()) / m_parent->m_scaleY : y;
    OnPositionChanged();
}

void CEntity::SetScrXY(float x, float y) {
    if (!m_parent) {
        m_x = x;
        m_y = y;
    } else {
        const float a = -m_parent->GetScrAngle();
        const float c = std::cos(a);
        const float s = std::sin(a);
        float rx = x * c - y * s;
        float ry = x * s + y * c;
        rx /= m_parent->m_scaleX;
        ry /= m_parent->m_scaleY;
        m_x = rx - m_parent->GetScrX() * m_parent->m_scaleX;
        m_y = ry - m_parent->GetScrY() * m_parent->m_scaleY;
    }
    OnPositionChanged();
}

void CEntity::AttachTo(CEntity* parent) {
    if (!parent) return;
    // Under itself or one of its descendants the tree would close into a loop, and every walk
    // up the chain would never end: keep the present parent.
    int above = 0;
    for (const CEntity* at = parent; at; at = at->m_parent) {
        if (at == this) {
            GetGameLog()->Warning("CEntity::AttachTo: \"" + GetFullName() + "\" cannot be attached to \"" +
                                  parent->GetFullName() + "\", which is itself or lies under it");
            return;
        }
        ++above;
    }
    // The walks up and down the tree take a call per level: a chain past the bound is refused.
    if (above + LevelsBelow(kMaxDepth - above) > kMaxDepth) {
        GetGameLog()->Warning("CEntity::AttachTo: \"" + GetName() + "\" cannot be attached to \"" +
                              parent->GetName() + "\": the tree would nest deeper than " +
                              std::to_string(kMaxDepth) + " levels");
        return;
    }
    Detach();
    m_parent = parent;
    parent->m_children.push_back(this);
    UpdateVisibility();
    OnAttached();
}

int CEntity::LevelsBelow(int limit) const {
    // One level of descendants at a time, without a call per level; past the limit the count
    // stops, as the answer is the same.
    std::vector<const CEntity*> level{this}, next;
    int levels = 0;
    while (!level.empty() && levels <= limit) {
        ++levels;
        next.clear();
        for (const CEntity* entity : level) next.insert(next.end(), entity->m_children.begin(), entity->m_children.end());
        level.swap(next);
    }
    return levels;
}

void CEntity::Detach() {
    if (!m_parent) return;
    std::vector<CEntity*>& siblings = m_parent->m_children;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at != siblings.end()) siblings.erase(at);
    m_parent = nullptr;
}

void CEntity::Destroy() {
    m_dead = true;
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->Destroy();
}

void CEntity::UpdateVisibility() { UpdateVisibility(m_parent && m_parent->IsHidden()); }

void CEntity::UpdateVisibility(bool parentHidden) {
    const bool shown = m_visible && !m_dead && !m_hidden && !parentHidden;
    if (EntityManager* manager = GetEntityManager()) {
        if (shown && !m_inRenderList)
            manager->AddToRenderList(this);
        else if (!shown && m_inRenderList)
            manager->RemoveFromRenderList(this);
    }
    // The children learn whether they are hidden from above here, not by each walking up again:
    // a deep tree would otherwise take time in the cube of its depth.
    const bool hidden = m_hidden || parentHidden;
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->UpdateVisibility(hidden);
}

std::string CEntity::GetFullName() const { return m_parent ? m_parent->GetFullName() + "." + m_name : m_name; }

EntityManager* CEntity::GetEntityManager() const {
    // Only the live engine is asked: an entity the collector owns may outlive the engine it was
    // made with, and a script may still call it then.
    return m_engine && m_engine == TessikFramework::GetEngine() ? m_engine->GetEntityManager() : nullptr;
}

}  // namespace TessikFramework
