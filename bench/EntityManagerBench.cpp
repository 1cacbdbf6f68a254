// One frame of the entity manager (Update, then Render) for 1,000 and 10,000 entities in trees
// three deep (a root, three children, nine grandchildren), each drawing one sprite at its screen
// transform, on the Null video backend. "Resort" raises the re-sort flag before every render, as a
// frame does in which some entity changed its z or layer; "NoResort" is the steady state. The
// backend only counts the draws: keeping a copy of every batch, as tests want, costs more at
// 10,000 entities than the entities themselves ("Recorded" shows that frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/Entity.h"

namespace {

class SpriteEntity : public TessikFramework::CEntity {
public:
    explicit SpriteEntity(hgeSprite* sprite) : m_sprite(sprite) {}
    void Update(float dt) override { m_time += dt; }
    void Render() override { m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScale()); }

private:
    hgeSprite* m_sprite;
    float m_time = 0;
};

void BuildTrees(BenchEngine& engine, hgeSprite* sprite, int count) {
    int made = 0;
    auto make = [&](TessikFramework::CEntity* parent, float x, float y, float z) {
        auto* e = new SpriteEntity(sprite);
        e->SetXY(x, y);
        e->SetZ(z);
        if (parent) e->AttachTo(parent);
        engine.Manager().AddEntity(e);
        ++made;
        return e;
    };
    for (int tree = 0; made < count; ++tree) {
        auto* root = make(nullptr, float(tree % 64) * 16, float(tree / 64 % 48) * 16, float(tree % 7));
        root->SetLayer(float(tree % 3));
        root->SetAngle(0.1f);
        for (int i = 0; i < 3 && made < count; ++i) {
            auto* child = make(root, 4.0f * i, 2, float(i));
            child->SetScale(0.9f);
            for (int j = 0; j < 3 && made < count; ++j) make(child, 2.0f * j, 1, float(j) * 0.5f);
        }
    }
}

void BM_EntityFrame(benchmark::State& state, bool resort, bool recorded) {
    const int count = int(state.range(0));
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed on the Null backend");
        return;
    }
    video.SetRecording(recorded);
    {
        BenchEngine engine;
        hgeSprite sprite(0, 0, 0, 16, 16);
        BuildTrees(engine, &sprite, count);
        engine.Manager().Update(0.01f);  // adopt them
        engine.Manager().Render();       // first sort

        HGE* hge = video.hge();
        double totalUs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            hge->Gfx_BeginScene();
            engine.Manager().Update(0.01f);
            if (resort) engine.Manager().SetResortFlag();
            engine.Manager().Render();
            hge->Gfx_EndScene();
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            video.ClearRecords();
            state.ResumeTiming();
        }
        const double perFrame = state.iterations() ? totalUs / double(state.iterations()) : 0;
        char label[96];
        std::snprintf(label, sizeof label, "%d entities: %.1f us/frame, %.4f us/entity", count, perFrame,
                      perFrame / count);
        state.SetLabel(label);
        state.SetItemsProcessed(int64_t(state.iterations()) * count);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_EntityFrame, NoResort, false, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EntityFrame, Resort, true, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EntityFrame, NoResortRecorded, false, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
