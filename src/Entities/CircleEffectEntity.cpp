/*
 * Places its entities evenly on a circle, anew at each update and each addition, so a changed
 * scale takes effect; it draws nothing itself.
 */
#include "Entities/CircleEffectEntity.h"

#include <cmath>

CircleEffectEntity::CircleEffectEntity(float radius) : m_radius(radius) {}

CircleEffectEntity::~CircleEffectEntity() = default;

void CircleEffectEntity::Update(float) { Arrange(); }

void CircleEffectEntity::Render() {}

void CircleEffectEntity::AddEntity(TessikFramework::CEntity* entity) {
    m_entities.push_back(entity);
    Arrange();
}

void CircleEffectEntity::Arrange() {
    if (m_entities.empty()) return;
    // Four entities give steps of about 1.5708 radians, with the first at angle 0.
    const float step = 6.2831855f / static_cast<float>(m_entities.size());
    float angle = 0.0f;
    for (TessikFramework::CEntity* entity : m_entities) {
        const float s = GetScrScale();
        entity->SetXY(std::cos(angle) * s * m_radius, std::sin(angle) * s * m_radius);
        angle += step;
    }
}
