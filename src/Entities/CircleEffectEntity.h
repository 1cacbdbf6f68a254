// Keeps a list of entities evenly spaced on a circle around itself, every frame, so that an
// effector turning or scaling the circle moves the whole ring. Draws nothing itself.
#pragma once

#include <vector>

#include "Framework/Entity.h"

class CircleEffectEntity : public TessikFramework::CEntity {
public:
    // The creator hands the entity to the entity manager.
    explicit CircleEffectEntity(float radius);
    ~CircleEffectEntity() override;

    void Update(float dt) override;
    void Render() override;

    // The caller attaches the entity under the circle itself; the positions written are relative
    // to it. Not owned.
    void AddEntity(TessikFramework::CEntity* entity);
    // The positions follow at the next update.
    void SetRadius(float radius) { m_radius = radius; }
    float GetRadius() const { return m_radius; }
    const std::vector<TessikFramework::CEntity*>& GetEntities() const { return m_entities; }

    // Entity i at the angle i * 2 pi / n, the first one to the right; y grows downward.
    void Arrange();

private:
    std::vector<TessikFramework::CEntity*> m_entities;
    float m_radius;
};
