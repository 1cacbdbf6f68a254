// Particles per second: 20 systems kept full at 500 particles each, updated and drawn every
// frame into the Null backend with its recording off, so the figure is the engine's own cost
// (particle motion, colour and size steps, sprite vertex setup and batching).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "Framework/Engine/hgeParticleSystem.h"

namespace {

constexpr int kSystems = 20;

void BM_NullUpdateAndRender(benchmark::State& state) {
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed");
        return;
    }
    video.SetRecording(false);
    HGE* hge = video.hge();
    HTEXTURE tex = hge->Texture_Create(16, 16);
    hgeSprite sprite(tex, 0, 0, 16, 16);
    sprite.SetHotSpot(8, 8);

    hgeParticleSystemInfo info;
    info.sprite = &sprite;
    info.nEmission = 1000;  // refills at once what dies
    info.fLifetime = -1;
    info.fParticleLifeMin = 0.5f;
    info.fParticleLifeMax = 1.0f;
    info.fSpread = 6.28f;
    info.fSpeedMin = 20;
    info.fSpeedMax = 80;
    info.fGravityMin = info.fGravityMax = 30;
    info.fRadialAccelMin = -10;
    info.fRadialAccelMax = 10;
    info.fTangentialAccelMin = -5;
    info.fTangentialAccelMax = 5;
    info.fSizeStart = 1;
    info.fSizeEnd = 0.2f;
    info.fSpinEnd = 3;
    info.colColorStart = hgeColorRGB(1, 1, 1, 1);
    info.colColorEnd = hgeColorRGB(0.5f, 0.2f, 1, 0);

    std::vector<std::unique_ptr<hgeParticleSystem>> systems;
    for (int i = 0; i < kSystems; i++) {
        systems.emplace_back(new hgeParticleSystem(&info));
        systems.back()->FireAt(float(50 + (i % 5) * 200), float(100 + (i / 5) * 150));
    }
    const float dt = 1.0f / 60;
    for (int warm = 0; warm < 60; warm++)
        for (auto& ps : systems) ps->Update(dt);

    long long particles = 0;
    for (auto _ : state) {
        hge->Gfx_BeginScene();
        for (auto& ps : systems) {
            ps->Update(dt);
            ps->Render();
            particles += ps->GetParticlesAlive();
        }
        hge->Gfx_EndScene();
    }
    state.counters["particles/frame"] = double(particles) / double(state.iterations() ? state.iterations() : 1);
    state.counters["particles/s"] = benchmark::Counter(double(particles), benchmark::Counter::kIsRate);
    systems.clear();
    hge->Texture_Free(tex);
}

BENCHMARK(BM_NullUpdateAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
