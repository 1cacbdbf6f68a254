/*
 * Flies a smoke emitter along two spline paths, one after the other. Launch fires the emitter and
 * builds the first path, whose end action calls OnArrived; that builds the second path and starts
 * the burst, which Update runs down frame by frame. The burst changes the particle system's live
 * settings in place, so EndBurst has to undo both the emission and the lifetime before the next
 * flight.
 */
#include "Screens/Level/PlayField/Hint.h"

#include "Entities/EntityOwner.h"
#include "Entities/PathMoveEffector.h"
#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Screens/Level/PlayField/GameObject.h"

namespace {

// Where the smoke leaves the panel: the cigar box.
const float kStartX = 215.0f, kStartY = 590.0f;
const float kVelocity = 700.0f;
const int kResolution = 64;
const int kOrder = 4;
const float kRunDownPerSecond = 230.0f;
const float kLongLife = 10.0f;

hgeSprite* SmokeSprite() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    return resources ? resources->GetSprite("SmokeParticle") : nullptr;
}

}  // namespace

Hint::Hint() {
    Load("data/ParticleSystem/Smoke.psi", SmokeSprite());
    if (EntityManager* manager = OwningEntityManager("Hint")) manager->AddEntity(this);
    // Read after Load, which brings the settings in. Update counts nEmission down in place, and
    // EndBurst restores it from this copy.
    m_savedEmission = GetParticleSystem()->info.nEmission;
}

Hint::~Hint() = default;

void Hint::Update(float dt) {
    CParticleSystemEntity::Update(dt);
    if (!m_bursting) return;
    hgeParticleSystemInfo& info = GetParticleSystem()->info;
    // nEmission is a whole number, so fractions are carried over. At 0.016 s a frame adds 3.68: 3
    // are taken off, 0.68 stays, and the next frame reaches 4.36 and takes 4.
    m_emissionRemainder += dt * kRunDownPerSecond;
    if (m_emissionRemainder > 1.0f) {
        const int whole = static_cast<int>(m_emissionRemainder);
        info.nEmission -= whole;
        m_emissionRemainder -= static_cast<float>(whole);
    }
    if (info.nEmission <= 0) {
        // The long-lived particles already out fade on their own.
        GetParticleSystem()->Stop(false);
        EndBurst();
    }
}

void Hint::Launch(CGameObject* target) {
    if (!target) return;
    m_emissionRemainder = 0;
    // Back to the settings as loaded, so the lifetime is never multiplied twice.
    if (m_bursting) EndBurst();

    Show();
    GetParticleSystem()->Stop(false);
    GetParticleSystem()->FireAt(kStartX, kStartY);
    SetXY(kStartX, kStartY);

    // The previous flight may still be running; without this, two paths would move the smoke at
    // once.
    if (CEntity* old = FindLiveChild(m_path)) old->Destroy();
    const float tx = target->GetScrX(), ty = target->GetScrY();
    const float points[][2] = {{kStartX, kStartY}, {kStartX + 100, kStartY}, {tx - 100, ty}, {tx, ty + 60}};
    m_path = NewPath(points, 4);
    // The callback holds a link instead of the raw pointer, because the target may be destroyed
    // during the flight; OnArrived then receives null.
    m_path->SetEndAction(
        [this, link = TessikFramework::CEntityLink<CGameObject>(target)] { OnArrived(link.Get()); });

    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    if (AudioManager* audio = engine ? engine->GetAudioManager() : nullptr) audio->PlaySound("Hint", false);
}

void Hint::OnArrived(CGameObject* target) {
    // Found and gone while the smoke was on its way: nothing left to circle, and the puff must
    // not hang there. The particles already out fade on their own, as after a circle.
    if (!target) {
        GetParticleSystem()->Stop(false);
        return;
    }
    m_bursting = true;
    SetLongLived(true);

    if (CEntity* old = FindLiveChild(m_path)) old->Destroy();
    const float tx = target->GetScrX(), ty = target->GetScrY();
    // The circle begins at (tx, ty + 60), the last point of the flight in Launch, so the two paths
    // join as long as the target has not moved.
    const float points[][2] = {{tx, ty + 60},  {tx + 40, ty + 90}, {tx + 120, ty},    {tx, ty - 100}, {tx - 100, ty},
                               {tx, ty + 100}, {tx + 100, ty},     {tx + 20, ty - 50}, {tx, ty - 40}};
    m_path = NewPath(points, 9);
}

void Hint::Stop() { GetParticleSystem()->Stop(true); }

void Hint::EndBurst() {
    GetParticleSystem()->info.nEmission = m_savedEmission;
    SetLongLived(false);
    m_bursting = false;
}

void Hint::SetLongLived(bool longLived) {
    hgeParticleSystemInfo& info = GetParticleSystem()->info;
    // The factor is applied to the current values, so calls must come in pairs: two true calls in
    // a row would make lives a hundred times longer.
    if (longLived) {
        info.fParticleLifeMin *= kLongLife;
        info.fParticleLifeMax *= kLongLife;
    } else {
        info.fParticleLifeMin /= kLongLife;
        info.fParticleLifeMax /= kLongLife;
    }
}

PathMoveEffector* Hint::NewPath(const float (*points)[2], int count) {
    PathMoveEffector* path =
        new PathMoveEffector(PathMoveEffector::PST_BSPLINE, false, false, kResolution, 0, 0, kOrder);
    path->SetVelocity(kVelocity);
    for (int i = 0; i < count; ++i) path->AddPoint(points[i][0], points[i][1]);
    path->AttachTo(this);
    if (EntityManager* manager = OwningEntityManager("Hint")) manager->AddEntity(path);
    return path;
}
