#include "Entities/GUIEntity.h"

#include <algorithm>

#include "Framework/CEngine.h"
#include "Framework/Engine/hge.h"

namespace TessikFramework {

std::list<CGUIEntity*> g_GUIEntities;

CGUIEntity::CGUIEntity() { g_GUIEntities.push_back(this); }

CGUIEntity::~CGUIEntity() {
    auto at = std::find(g_GUIEntities.begin(), g_GUIEntities.end(), this);
    if (at != g_GUIEntities.end()) g_GUIEntities.erase(at);
}

void CGUIEntity::Update(float) { ProcessMouse(); }

void CGUIEntity::OnPositionChanged() {
    CEntity::OnPositionChanged();
    SetHitSize(m_hitRect.x2 - m_hitRect.x1, m_hitRect.y2 - m_hitRect.y1);
}

void CGUIEntity::OnMouseOver(bool) {}

void CGUIEntity::OnLeftButton(bool) {}

void CGUIEntity::OnRightButton(bool) {}

bool CGUIEntity::HitTest(float x, float y) {
    return m_hitRect.x1 <= x && x < m_hitRect.x2 && m_hitRect.y1 <= y && y < m_hitRect.y2;
}

void CGUIEntity::SetHitRect(float x, float y, float width, float height) {
    m_hitRect = hgeRect(x, y, x + width, y + height);
}

void CGUIEntity::SetHitSize(float width, float height) {
    SetHitRect(GetScrX() - width * 0.5f, GetScrY() - height * 0.5f, width, height);
}

bool CGUIEntity::IsCovered(float x, float y) {
    const float layer = GetLayer();
    const float z = GetScrPosZ();
    for (CGUIEntity* other : g_GUIEntities) {
        if (other == this) continue;
        if (!other->HitTest(x, y) || other->IsPaused() || !other->IsVisible()) continue;
        const float otherLayer = other->GetLayer();
        if (otherLayer > layer || (otherLayer == layer && other->GetScrPosZ() > z)) return true;
    }
    return false;
}

void CGUIEntity::ProcessMouse() {
    CEngine* engine = GetEngine();
    HGE* hge = engine ? engine->GetHGE() : nullptr;
    const float x = engine ? engine->GetMouseX() : 0;
    const float y = engine ? engine->GetMouseY() : 0;

    if (!HitTest(x, y)) {
        if (m_hovered) {
            OnMouseOver(false);
            m_hovered = false;
        }
    } else if (IsCovered(x, y)) {
        // The entity on top takes this frame's mouse, releases included.
        if (m_hovered) {
            OnMouseOver(false);
            m_hovered = false;
        }
        return;
    } else {
        if (!m_hovered) {
            OnMouseOver(true);
            m_hovered = true;
        }
        if (hge && hge->Input_KeyDown(HGEK_LBUTTON)) {
            OnLeftButton(true);
            m_leftDown = true;
        }
        if (hge && hge->Input_KeyDown(HGEK_RBUTTON)) {
            OnRightButton(true);
            m_rightDown = true;
        }
    }

    if (m_leftDown && hge && hge->Input_KeyUp(HGEK_LBUTTON)) {
        OnLeftButton(false);
        m_leftDown = false;
    }
    if (m_rightDown && hge && hge->Input_KeyUp(HGEK_RBUTTON)) {
        OnRightButton(false);
        m_rightDown = false;
    }
}

}  // namespace TessikFramework
