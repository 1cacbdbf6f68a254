// One frame of the entity manager with 1,000 running key-frame effectors, each on a target of its
// own, on the Null video backend: the targets draw a sprite, the effectors move, turn, fade and
// scale them along five-key tracks that never end: "Loop" restarts each timeline, "PingPong" turns
// it, so every effector steps every frame. The backend only counts the draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "BenchEngine.h"
#include "Entities/AnimationEffector.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/Entity.h"

namespace {

using namespace TessikFramework;

class SpriteTarget : public CEntity {
public:
    explicit SpriteTarget(hgeSprite* sprite) : m_sprite(sprite) {}
    void Render() override { m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScale()); }

private:
    hgeSprite* m_sprite;
};

void BM_EffectorFrame(benchmark::State& state, int mode) {
    const int count = int(state.range(0));
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed on the Null backend");
        return;
    }
    video.SetRecording(false);
    {
        BenchEngine engine;
        hgeSprite sprite(0, 0, 0, 16, 16);
        for (int i = 0; i < count; ++i) {
            auto* target = new SpriteTarget(&sprite);
            target->SetXY(float(i % 64) * 16, float(i / 64 % 48) * 16);
            engine.Manager().AddEntity(target);
            auto* effector = new CAnimationEffector;
            for (int k = 0; k < 5; ++k) {
                const float t = 0.25f * float(k) + 0.001f * float(i % 10);
                effector->SetKey(ET_X, t, float(i % 64) * 16 + float(k) * 8);
                effector->SetKey(ET_Y, t, float(i / 64 % 48) * 16 + float(k % 2) * 8);
                effector->SetKey(ET_ANGLE, t, float(k) * 0.3f);
                effector->SetKey(ET_OPACITY, t, 1.0f - float(k) * 0.2f);
                effector->SetKey(ET_SCALE, t, 1.0f + float(k) * 0.1f);
            }
            effector->SetMode(mode);
            effector->AttachTo(target);
            engine.Manager().AddEntity(effector);
            effector->Play();
        }
        engine.Manager().Update(0.01f);  // adopt them
        engine.Manager().Render();

        HGE* hge = video.hge();
        double totalUs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            hge->Gfx_BeginScene();
            engine.Manager().Update(0.01f);
            engine.Manager().Render();
            hge->Gfx_EndScene();
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        const double perFrame = state.iterations() ? totalUs / double(state.iterations()) : 0;
        char label[96];
        std::snprintf(label, sizeof label, "%d effectors: %.1f us/frame, %.4f us/effector", count, perFrame,
                      perFrame / count);
        state.SetLabel(label);
        state.SetItemsProcessed(int64_t(state.iterations()) * count);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_EffectorFrame, Loop, int(EM_LOOP))->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectorFrame, PingPong, int(EM_PINGPONG))->Arg(1000)->Unit(benchmark::kMicrosecond);
