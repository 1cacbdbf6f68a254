// The hint smoke: a particle trail that starts on the panel, flies along a smooth curve to a
// findable object, circles it once with particles that live ten times longer and thins out until
// it stops. The play field owns one for its whole life and launches it on the object it chose.
#pragma once

#include "Entities/ParticleSystemEntity.h"

class CGameObject;
class PathMoveEffector;

class Hint : public CParticleSystemEntity {
public:
    // Reads "data/ParticleSystem/Smoke.psi" with the sprite "SmokeParticle" and hands itself to
    // the entity manager.
    Hint();
    ~Hint() override;

    // Runs the emission down while the smoke circles its object.
    void Update(float dt) override;

    // Starts over from the panel towards the target, whatever the smoke was doing.
    void Launch(CGameObject* target);
    // The end of the first flight: the circle round the target begins.
    void OnArrived(CGameObject* target);
    // The smoke vanishes at once; the path runs on without it.
    void Stop() override;

    bool IsBursting() const { return m_bursting; }
    int GetSavedEmission() const { return m_savedEmission; }
    PathMoveEffector* GetPath() const { return m_path; }

private:
    // Particles live ten times longer while circling.
    void SetLongLived(bool longLived);
    // The emission and the particle lifetime as loaded: the circle is over.
    void EndBurst();
    // A new path through the points, attached to the hint and owned by the entity manager.
    PathMoveEffector* NewPath(const float (*points)[2], int count);

    bool m_bursting = false;
    float m_emissionRemainder = 0;
    int m_savedEmission = 0;
    PathMoveEffector* m_path = nullptr;
};
