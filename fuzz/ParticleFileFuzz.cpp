// The particle system: the input is a ".psi" file, loaded by name as the game loads its particle
// files, then fired, moved, advanced and drawn. The same bytes are also taken as raw settings,
// without the file's checks, the way code may set them, so values that are not numbers or far
// out of range reach the update too.
#include <cstdint>
#include <cstring>
#include <string>

#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "FuzzSupport.h"

namespace {

float FloatAt(const uint8_t* data, size_t size, size_t at) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4 && at + i < size; i++) bits |= uint32_t(data[at + i]) << (8 * i);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void Exercise(HGE* hge, hgeParticleSystem& ps, float step) {
    ps.FireAt(100, 100);
    hge->Gfx_BeginScene();
    for (int frame = 0; frame < 40; frame++) {
        ps.Update(frame % 10 == 9 ? step : 0.02f);
        if (frame == 20) ps.MoveTo(400, 300);
        if (frame == 30) ps.MoveTo(-50, 50, true);
        if (ps.GetParticlesAlive() < 0 || ps.GetParticlesAlive() > MAX_PARTICLES)
            FuzzSupport::Fail("particle count out of range");
        if (frame % 10 == 0) ps.Render();
    }
    hge->Gfx_EndScene();
    ps.Stop(true);
    if (ps.GetParticlesAlive() != 0) FuzzSupport::Fail("particles left after Stop(true)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = FuzzSupport::Engine();
    const std::string path = FuzzSupport::WriteFile("in.psi", data, size);
    HTEXTURE tex = hge->Texture_Create(8, 8);
    {
        hgeSprite sprite(tex, 0, 0, 8, 8);
        hgeParticleSystem fromFile(path.c_str(), &sprite);
        Exercise(hge, fromFile, FloatAt(data, size, 0));

        hgeParticleSystemInfo raw;
        float* fields[] = {&raw.fLifetime, &raw.fParticleLifeMin, &raw.fParticleLifeMax, &raw.fDirection,
                           &raw.fSpread, &raw.fSpeedMin, &raw.fSpeedMax, &raw.fGravityMin, &raw.fGravityMax,
                           &raw.fRadialAccelMin, &raw.fRadialAccelMax, &raw.fTangentialAccelMin,
                           &raw.fTangentialAccelMax, &raw.fSizeStart, &raw.fSizeEnd, &raw.fSizeVar,
                           &raw.fSpinStart, &raw.fSpinEnd, &raw.fSpinVar, &raw.colColorStart.r,
                           &raw.colColorStart.g, &raw.colColorStart.b, &raw.colColorStart.a, &raw.colColorEnd.r,
                           &raw.colColorEnd.g, &raw.colColorEnd.b, &raw.colColorEnd.a, &raw.fColorVar,
                           &raw.fAlphaVar};
        size_t at = 8;
        for (float* f : fields) {
            *f = FloatAt(data, size, at);
            at += at == 24 ? 8 : 4;
        }
        uint32_t emission = 0;
        for (size_t i = 0; i < 4 && 4 + i < size; i++) emission |= uint32_t(data[4 + i]) << (8 * i);
        raw.nEmission = int32_t(emission);
        raw.bRelative = size > 28 && (data[28] & 1);
        raw.sprite = &sprite;
        hgeParticleSystem fromSettings(&raw);
        Exercise(hge, fromSettings, FloatAt(data, size, 0));
    }
    hge->Texture_Free(tex);
    FuzzSupport::EndInput();
    return 0;
}
