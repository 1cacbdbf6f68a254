// A particle emitter drawn through one sprite: up to 500 particles, each with its own velocity,
// accelerations, size, spin and colour moving from a start value to an end value over its life.
// Its settings come from a ".psi" file (the engine's 128-byte record) or from a record in code.
#pragma once

#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeColor.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/Engine/hgeVector.h"

#define MAX_PARTICLES 500

struct hgeParticle {
    hgeVector vecLocation;
    hgeVector vecVelocity;
    float fGravity;
    float fRadialAccel;
    float fTangentialAccel;
    float fSpin;
    float fSpinDelta;
    float fSize;
    float fSizeDelta;
    hgeColorRGB colColor;
    hgeColorRGB colColorDelta;
    float fAge;
    float fTerminalAge;
};

struct hgeParticleSystemInfo {
    hgeSprite* sprite = nullptr;
    int nEmission = 0;         // particles per second
    float fLifetime = 0;       // seconds of emission; -1 emits until stopped
    float fParticleLifeMin = 0;
    float fParticleLifeMax = 0;
    float fDirection = 0;      // radians, 0 = up
    float fSpread = 0;
    bool bRelative = false;    // direction measured from the emitter's motion
    float fSpeedMin = 0;
    float fSpeedMax = 0;
    float fGravityMin = 0;
    float fGravityMax = 0;
    float fRadialAccelMin = 0;
    float fRadialAccelMax = 0;
    float fTangentialAccelMin = 0;
    float fTangentialAccelMax = 0;
    float fSizeStart = 0;
    float fSizeEnd = 0;
    float fSizeVar = 0;
    float fSpinStart = 0;
    float fSpinEnd = 0;
    float fSpinVar = 0;
    hgeColorRGB colColorStart;
    hgeColorRGB colColorEnd;
    float fColorVar = 0;
    float fAlphaVar = 0;
};

class hgeParticleSystem : public ScriptTracking::CScriptTracked {
public:
    // Size of a ".psi" file.
    static constexpr DWORD kFileSize = 128;

    // From a ".psi" file found through the data path; a missing or damaged file gives a system
    // that never emits (and a line in the engine log).
    hgeParticleSystem(const char* filename, hgeSprite* sprite);
    explicit hgeParticleSystem(const hgeParticleSystemInfo* psi);
    ~hgeParticleSystem();
    hgeParticleSystem(const hgeParticleSystem&) = delete;
    hgeParticleSystem& operator=(const hgeParticleSystem&) = delete;

    // Reads a ".psi" record; false (and out untouched) when the bytes are not one.
    static bool ReadInfo(const void* data, DWORD size, hgeParticleSystemInfo* out);

    void Render();
    void FireAt(float x, float y);
    void Fire();
    void Stop(bool bKillParticles = false);
    void Update(float fDeltaTime);
    void MoveTo(float x, float y, bool bMoveParticles = false);

    int GetParticlesAlive() const { return nParticlesAlive; }
    // Seconds since Fire; -1 while emitting forever, -2 when stopped.
    float GetAge() const { return fAge; }
    void GetPosition(float* x, float* y) const {
        *x = vecLocation.x;
        *y = vecLocation.y;
    }

    hgeParticleSystemInfo info;

private:
    void Emit(int count);

    HGE* hge;
    float fAge = -2.0f;
    float fEmissionResidue = 0.0f;
    hgeVector vecPrevLocation;
    hgeVector vecLocation;
    int nParticlesAlive = 0;
    hgeParticle particles[MAX_PARTICLES];
};
