#include "Entities/ParticleSystemEntity.h"

#include "Framework/Engine/hgeParticleSystem.h"

CParticleSystemEntity::CParticleSystemEntity() = default;

CParticleSystemEntity::~CParticleSystemEntity() { delete m_particleSystem; }

void CParticleSystemEntity::Update(float dt) {
    if (!m_fired) {
        if (!m_particleSystem) return;
        m_fired = true;
        m_particleSystem->Stop(false);
        // Moved while stopped, the emitter starts at the entity: otherwise its first particles
        // are strewn along the way from wherever it was (the origin, for a new system).
        MoveEmitter();
        m_particleSystem->Fire();
        return;
    }
    if (m_particleSystem && IsVisible()) m_particleSystem->Update(dt);
}

void CParticleSystemEntity::Render() {
    if (!m_particleSystem) return;
    MoveEmitter();
    if (m_particleSystem->GetParticlesAlive() > 0) m_particleSystem->Render();
}

void CParticleSystemEntity::MoveEmitter() {
    const float s = GetScrScale();
    m_particleSystem->MoveTo(GetScrX() * s, GetScrY() * s, false);
}

void CParticleSystemEntity::Load(const std::string& fileName, hgeSprite* sprite) {
    delete m_particleSystem;
    m_particleSystem = nullptr;
    m_particleSystem = new hgeParticleSystem(fileName.c_str(), sprite);
}
