// One frame of the entity manager (Update, then Render) for 1,000 and 10,000 entities in trees
// three deep (a root, three children, nine grandchildren), each drawing one sprite at its screen
// transform, on the Null video backend. In "Resort" one tree in eight moves its root to another z
// every frame, so each render sorts a list whose order really changed; "NoResort" is the steady
// state. The backend only counts the draws: keeping a copy of every batch, as tests want, costs
// more at 10,000 entities than the entities themselves ("Recorded" shows that frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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

// Builds the trees; answers their roots.
std::vector<TessikFramework::CEntity*> BuildTrees(BenchEngine& engine, hgeSprite* sprite, int count) {
    std::vector<TessikFramework::CEntity*> roots;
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
        roots.push_back(root);
        for (int i = 0; i < 3 && made < count; ++i) {
            auto* child = make(root, 4.0f * i, 2, float(i));
            child->SetScale(0.9f);
            for (int j = 0; j < 3 && made < count; ++j) make(child, 2.0f * j, 1, float(j) * 0.5f);
        }
    }
    return roots;
}

// One tree in eight steps its root's z over 0 .. 6 by 3, past the roots of other z in its layer.
std::vector<TessikFramework::CEntity*> Movers(const std::vector<TessikFramework::CEntity*>& roots) {
    std::vector<TessikFramework::CEntity*> movers;
    for (size_t i = 0; i < roots.size(); i += 8) movers.push_back(roots[i]);
    return movers;
}
void MoveInZ(const std::vector<TessikFramework::CEntity*>& movers) {
    for (TessikFramework::CEntity* e : movers) e->SetZ(std::fmod(e->GetZ() + 3.0f, 7.0f));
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
        const std::vector<TessikFramework::CEntity*> roots = BuildTrees(engine, &sprite, count);
        const std::vector<TessikFramework::CEntity*> movers =
            resort ? Movers(roots) : std::vector<TessikFramework::CEntity*>();
        engine.Manager().Update(0.01f);  // adopt them
        engine.Manager().Render();       // first sort
        if (resort) {
            // The figure is only a re-sort if a move changes the order.
            const std::vector<TessikFramework::CEntity*> before = engine.Manager().GetRenderList();
            MoveInZ(movers);
            engine.Manager().Render();
            if (engine.Manager().GetRenderList() == before) {
                state.SkipWithError("moving in z left the drawing order as it was");
                return;
            }
        }

        HGE* hge = video.hge();
        double totalUs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            hge->Gfx_BeginScene();
            engine.Manager().Update(0.01f);
            MoveInZ(movers);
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
