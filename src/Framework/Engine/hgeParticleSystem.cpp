/*
 * Reads particle settings and simulates and draws the particles. Update ages the emitter, moves
 * the living particles, then emits new ones between the previous and the current position; Render
 * draws what is alive and changes no particle. Living particles fill the front of a fixed array,
 * in no particular order. An emitter age of -2 means stopped and -1 endless, and other values
 * count the seconds since Fire.
 */
#include "Framework/Engine/hgeParticleSystem.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;

// Settings may be changed from outside at any time; a value that is not a number acts as 0.
float Safe(float v) { return std::isfinite(v) ? v : 0.0f; }

// Builds the word from single bytes, lowest first, so neither the alignment of p nor the byte
// order of the machine matters.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

float ReadFloat(const unsigned char* p) {
    const uint32_t bits = ReadU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// Checks everything before it writes to out, so a refused record leaves the settings as they were.
bool hgeParticleSystem::ReadInfo(const void* data, DWORD size, hgeParticleSystemInfo* out) {
    if (!data || size != kFileSize || !out) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Offset 0 is the editor's sprite word; the sprite comes from the caller.
    const int32_t emission = int32_t(ReadU32(p + 4));
    // The flag is one byte at offset 28; the three bytes after it are not read, and the floats go
    // on at 32.
    const unsigned char relative = p[28];
    if (emission < 0 || relative > 1) return false;
    // Offsets 8 to 27 hold 5 floats and 32 to 127 hold 24, so 29 of the places are filled.
    float f[31];
    int n = 0;
    for (int offset = 8; offset < 28; offset += 4) f[n++] = ReadFloat(p + offset);
    for (int offset = 32; offset < int(kFileSize); offset += 4) f[n++] = ReadFloat(p + offset);
    for (int i = 0; i < n; i++)
        if (!std::isfinite(f[i])) return false;

    hgeParticleSystemInfo in;
    // The whole record is replaced below, so the caller's sprite has to be carried over.
    in.sprite = out->sprite;
    in.nEmission = emission;
    // The assignments take the floats in file order; moving one shifts the meaning of those after
    // it.
    int i = 0;
    in.fLifetime = f[i++];
    in.fParticleLifeMin = f[i++];
    in.fParticleLifeMax = f[i++];
    in.fDirection = f[i++];
    in.fSpread = f[i++];
    in.bRelative = relative != 0;
    in.fSpeedMin = f[i++];
    in.fSpeedMax = f[i++];
    in.fGravityMin = f[i++];
    in.fGravityMax = f[i++];
    in.fRadialAccelMin = f[i++];
    in.fRadialAccelMax = f[i++];
    in.fTangentialAccelMin = f[i++];
    in.fTangentialAccelMax = f[i++];
    in.fSizeStart = f[i++];
    in.fSizeEnd = f[i++];
    in.fSizeVar = f[i++];
    in.fSpinStart = f[i++];
    in.fSpinEnd = f[i++];
    in.fSpinVar = f[i++];
    in.colColorStart = hgeColorRGB(f[i], f[i + 1], f[i + 2], f[i + 3]);
    i += 4;
    in.colColorEnd = hgeColorRGB(f[i], f[i + 1], f[i + 2], f[i + 3]);
    i += 4;
    in.fColorVar = f[i++];
    in.fAlphaVar = f[i++];
    *out = in;
    return true;
}

hgeParticleSystem::hgeParticleSystem(const char* filename, hgeSprite* sprite) : hge(hgeCreate(HGE_VERSION)) {
    info.sprite = sprite;
    const char* name = filename ? filename : "";
    DWORD size = 0;
    void* data = hge->Resource_Load(name, &size);
    if (!data) {
        hge->System_Log("Particle system %s: can't open the file, it will not emit.", name);
        return;
    }
    // On failure info keeps its defaults, and an emission of 0 per second creates nothing. The
    // data is freed either way.
    if (!ReadInfo(data, size, &info))
        hge->System_Log("Particle system %s: not a particle system file (%lu bytes), it will not emit.", name,
                        static_cast<unsigned long>(size));
    hge->Resource_Free(data);
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi) : hge(hgeCreate(HGE_VERSION)) {
    if (psi) info = *psi;
}

hgeParticleSystem::~hgeParticleSystem() { hge->Release(); }

// Starts a new period of emission; particles still alive from an earlier one stay.
void hgeParticleSystem::Fire() {
    fAge = info.fLifetime == -1.0f ? -1.0f : 0.0f;
    fEmissionResidue = 0.0f;
}

void hgeParticleSystem::FireAt(float x, float y) {
    // Stopping first makes MoveTo take the previous position along. Otherwise the first particles
    // would be strewn over the way from the old place.
    Stop();
    MoveTo(x, y);
    Fire();
}

// Without bKillParticles the living particles go on moving and die at their own age.
void hgeParticleSystem::Stop(bool bKillParticles) {
    fAge = -2.0f;
    if (bKillParticles) nParticlesAlive = 0;
}

void hgeParticleSystem::MoveTo(float x, float y, bool bMoveParticles) {
    const hgeVector to(Safe(x), Safe(y));
    if (bMoveParticles) {
        const hgeVector shift = to - vecLocation;
        for (int i = 0; i < nParticlesAlive; i++) particles[i].vecLocation += shift;
        // Shifted along with the particles, so a stretch still waiting for emission keeps its
        // length and direction.
        vecPrevLocation += shift;
    } else if (fAge == -2.0f) {
        // A stopped system leaves no trail from where it was.
        vecPrevLocation = to;
    }
    vecLocation = to;
}

void hgeParticleSystem::Update(float fDeltaTime) {
    const float dt = std::isfinite(fDeltaTime) && fDeltaTime > 0.0f ? fDeltaTime : 0.0f;

    if (fAge >= 0.0f) {
        fAge += dt;
        // This comes before emission, so the update that reaches the lifetime emits nothing. With
        // a lifetime of 1 and steps of 0.4, the first two updates emit and the third stops.
        if (!(fAge < Safe(info.fLifetime))) fAge = -2.0f;
    }

    for (int i = 0; i < nParticlesAlive;) {
        hgeParticle& p = particles[i];
        p.fAge += dt;
        if (p.fAge >= p.fTerminalAge) {
            // The last living particle fills the gap. The index stays, so the moved one still gets
            // its own update.
            p = particles[--nParticlesAlive];
            continue;
        }
        hgeVector radial = p.vecLocation - vecLocation;
        const float length = radial.Length();
        // A particle exactly on the emitter has no outward direction and gets no radial or
        // tangential push.
        radial = length > 0.0f ? radial / length : hgeVector(0, 0);
        const hgeVector tangential(-radial.y, radial.x);
        p.vecVelocity += (radial * p.fRadialAccel + tangential * p.fTangentialAccel) * dt;
        p.vecVelocity.y += p.fGravity * dt;
        p.vecLocation += p.vecVelocity * dt;
        p.fSpin += p.fSpinDelta * dt;
        p.fSize += p.fSizeDelta * dt;
        p.colColor += p.colColorDelta * dt;
        // Absurd settings can overflow; such a particle is dropped rather than drawn at infinity.
        const float sum = p.vecLocation.x + p.vecLocation.y + p.vecVelocity.x + p.vecVelocity.y + p.fSpin +
                          p.fSize + p.colColor.r + p.colColor.g + p.colColor.b + p.colColor.a;
        if (!std::isfinite(sum)) {
            p = particles[--nParticlesAlive];
            continue;
        }
        i++;
    }

    if (fAge != -2.0f) {
        const float rate = info.nEmission > 0 ? float(info.nEmission) : 0.0f;
        // The residue carries fractions of a particle over. At 10 per second and steps of 0.25,
        // the first update needs 2.5 and emits 2, the next needs 3 and emits 3.
        const float needed = rate * dt + fEmissionResidue;
        int count = 0;
        // Testing before the conversion keeps a huge number out of int, and dropping the residue
        // leaves no backlog.
        if (needed >= float(MAX_PARTICLES)) {
            count = MAX_PARTICLES;
            fEmissionResidue = 0.0f;
        } else if (needed > 0.0f) {
            count = int(needed);
            fEmissionResidue = needed - float(count);
        } else {
            fEmissionResidue = 0.0f;
        }
        Emit(count);
    }
    // After emission, which still needs the old position to spread the particles along the way.
    vecPrevLocation = vecLocation;
}

void hgeParticleSystem::Emit(int count) {
    auto random = [this](float a, float b) { return Safe(hge->Random_Float(Safe(a), Safe(b))); };
    const float lifeMin = Safe(info.fParticleLifeMin), lifeMax = Safe(info.fParticleLifeMax);
    const hgeColorRGB start(Safe(info.colColorStart.r), Safe(info.colColorStart.g), Safe(info.colColorStart.b),
                            Safe(info.colColorStart.a));
    const hgeColorRGB end(Safe(info.colColorEnd.r), Safe(info.colColorEnd.g), Safe(info.colColorEnd.b),
                          Safe(info.colColorEnd.a));
    for (; count > 0 && nParticlesAlive < MAX_PARTICLES; count--) {
        hgeParticle& p = particles[nParticlesAlive];
        p.fAge = 0.0f;
        p.fTerminalAge = random(lifeMin, lifeMax);
        // The slot is not counted yet, so the next particle reuses it; the attempt still uses up
        // one of count.
        if (!(p.fTerminalAge > 0.0f)) continue;  // would die before it is ever drawn

        p.vecLocation = vecPrevLocation + (vecLocation - vecPrevLocation) * random(0.0f, 1.0f);
        // Subtracting a quarter turn makes direction 0 point up, and half the spread centres the
        // fan: a spread of 1 gives -0.5 to 0.5 around the direction.
        float angle = Safe(info.fDirection) - kPi / 2 + random(0.0f, info.fSpread) - Safe(info.fSpread) / 2;
        // The added quarter turn cancels the one above, so direction 0 then points from the
        // current position back to the previous one.
        if (info.bRelative) angle += (vecPrevLocation - vecLocation).Angle() + kPi / 2;
        angle = Safe(angle);
        const float speed = random(info.fSpeedMin, info.fSpeedMax);
        p.vecVelocity = hgeVector(std::cos(angle) * speed, std::sin(angle) * speed);

        p.fGravity = random(info.fGravityMin, info.fGravityMax);
        p.fRadialAccel = random(info.fRadialAccelMin, info.fRadialAccelMax);
        p.fTangentialAccel = random(info.fTangentialAccelMin, info.fTangentialAccelMax);

        const float t = p.fTerminalAge;
        const float sizeStart = Safe(info.fSizeStart), sizeEnd = Safe(info.fSizeEnd);
        p.fSize = Safe(sizeStart + (sizeEnd - sizeStart) * random(0.0f, info.fSizeVar));
        // The rate reaches the end value exactly at the terminal age. From 1 to 3 with a draw of
        // 0.5 the size starts at 2, and over a life of 2 seconds it grows by 0.5 per second.
        p.fSizeDelta = Safe((sizeEnd - p.fSize) / t);
        const float spinStart = Safe(info.fSpinStart), spinEnd = Safe(info.fSpinEnd);
        p.fSpin = Safe(spinStart + (spinEnd - spinStart) * random(0.0f, info.fSpinVar));
        p.fSpinDelta = Safe((spinEnd - p.fSpin) / t);

        // One draw serves red, green and blue, so the start colour lies on the line between both
        // colours; alpha has its own draw.
        const float colorVar = random(0.0f, info.fColorVar);
        p.colColor.r = Safe(start.r + (end.r - start.r) * colorVar);
        p.colColor.g = Safe(start.g + (end.g - start.g) * colorVar);
        p.colColor.b = Safe(start.b + (end.b - start.b) * colorVar);
        p.colColor.a = Safe(start.a + (end.a - start.a) * random(0.0f, info.fAlphaVar));
        p.colColorDelta.r = Safe((end.r - p.colColor.r) / t);
        p.colColorDelta.g = Safe((end.g - p.colColor.g) / t);
        p.colColorDelta.b = Safe((end.b - p.colColor.b) / t);
        p.colColorDelta.a = Safe((end.a - p.colColor.a) / t);
        nParticlesAlive++;
    }
}

void hgeParticleSystem::Render() {
    hgeSprite* sprite = info.sprite;
    if (!sprite) return;
    // The sprite is shared (a resource); it gets its own colour back.
    const DWORD colors[4] = {sprite->GetColor(0), sprite->GetColor(1), sprite->GetColor(2), sprite->GetColor(3)};
    for (int i = 0; i < nParticlesAlive; i++) {
        const hgeParticle& p = particles[i];
        sprite->SetColor(p.colColor.GetHWColor());
        // The spin is a speed, so the angle is spin times age.
        sprite->RenderEx(p.vecLocation.x, p.vecLocation.y, p.fSpin * p.fAge, p.fSize);
    }
    for (int i = 0; i < 4; i++) sprite->SetColor(colors[i], i);
}
