// An entity that owns one engine particle system: it fires the system on its first update, moves
// the emitter to its own screen position and draws the live particles. Scene objects own one for
// their effects; the hint smoke derives from it.
#pragma once

#include <string>

#include "Framework/Entity.h"

class hgeParticleSystem;
class hgeSprite;
struct lua_State;

class CParticleSystemEntity : public TessikFramework::CEntity {
public:
    // No system until Load; the creator hands the entity to the entity manager.
    CParticleSystemEntity();
    ~CParticleSystemEntity() override;

    // The first call fires the system without advancing it; later calls advance it while the
    // entity is shown.
    void Update(float dt) override;
    // The emitter follows the entity; particles already out stay where they are.
    void Render() override;

    // Replaces the system by one read from a ".psi" file. A system loaded after the first update
    // is not fired by the entity.
    virtual void Load(const std::string& fileName, hgeSprite* sprite);

    hgeParticleSystem* GetParticleSystem() const { return m_particleSystem; }
    bool IsFired() const { return m_fired; }

private:
    // To the screen position times the screen scale; particles already out stay.
    void MoveEmitter();

    hgeParticleSystem* m_particleSystem = nullptr;
    bool m_fired = false;
};

// The script class "CParticleSystemEntity".
void RegisterCParticleSystemEntity(lua_State* L);
