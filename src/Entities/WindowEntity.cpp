/*
 * Draws a named sprite as a window and lets the mouse drag it. OnLeftButton stores how far the
 * mouse is from the window's screen position, and Update subtracts that offset from the mouse
 * position while the drag lasts. Render looks the sprite up by name on each call.
 */
#include "Entities/WindowEntity.h"

#include "Entities/EntityColor.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/GameLog.h"

namespace TessikFramework {

CWindowEntity::CWindowEntity() = default;

CWindowEntity::~CWindowEntity() = default;

void CWindowEntity::OnLeftButton(bool down) {
    // Set before the engine check, so a release ends the drag even without an engine.
    m_dragging = down;
    CEngine* engine = GetEngine();
    if (!engine) return;
    m_grabX = engine->GetMouseX() - GetScrX();
    m_grabY = engine->GetMouseY() - GetScrY();
}

void CWindowEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    CEngine* engine = GetEngine();
    if (!m_dragging || !engine) return;
    // Grabbed at mouse 110 with the window at 100, the offset is 10; mouse 150 then gives 140.
    const float nx = engine->GetMouseX() - m_grabX;
    const float ny = engine->GetMouseY() - m_grabY;
    // Written so that a position that is not a number stays out too.
    if (nx > 0 && nx < engine->GetScreenWidth() && ny > 0 && ny < engine->GetScreenHeight()) SetXY(nx, ny);
}

void CWindowEntity::Render() {
    if (m_spriteName.empty()) return;
    CEngine* engine = GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    hgeSprite* sprite = resources ? resources->GetSprite(m_spriteName.c_str()) : nullptr;
    if (!sprite) {
        // Just the latest missing name is remembered: missing A, then B, then A again logs three
        // warnings.
        if (m_reportedSprite != m_spriteName) {
            m_reportedSprite = m_spriteName;
            GetGameLog()->Warning("CWindowEntity: there is no sprite \"" + m_spriteName + "\"");
        }
        return;
    }
    sprite->SetColor(FadeColor(0xFFFFFFFF, GetScrOpacity()));
    sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

}  // namespace TessikFramework
