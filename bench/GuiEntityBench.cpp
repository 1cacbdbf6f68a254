// One frame of GUI entities' mouse processing (the entity manager's update, in which every GUI
// entity tests the mouse) at 100, 1,000 and 3,000 entities, on the Null video backend.
// "Stacked": every entity lies under the mouse on one layer and z, so each one walks the whole
// GUI entity list looking for one above it: the cost grows with the square of the count.
// "Grid": the entities tile the screen and the mouse is over one of them, so only that one walks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "BenchEngine.h"
#include "Entities/GUIEntity.h"

namespace {

// Counts its notifications, so that the processing cannot be optimised away.
class CountingGUI : public TessikFramework::CGUIEntity {
public:
    void OnMouseOver(bool) override { ++notifications; }
    int notifications = 0;
};

void BM_GuiFrame(benchmark::State& state, bool stacked) {
    const int count = int(state.range(0));
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed on the Null backend");
        return;
    }
    {
        BenchEngine engine(video.hge());
        const int columns = int(std::ceil(std::sqrt(double(count))));
        const float w = 1024.0f / float(columns), h = 768.0f / float(columns);
        for (int i = 0; i < count; ++i) {
            auto* e = new CountingGUI();
            if (stacked)
                e->SetHitRect(0, 0, 1024, 768);
            else
                e->SetHitRect(float(i % columns) * w, float(i / columns) * h, w, h);
            engine.Manager().AddEntity(e);
        }
        engine.Manager().Update(0.01f);  // adopt them
        engine.SetMousePosition(w * 0.5f, h * 0.5f);

        double totalUs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Manager().Update(0.01f);
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        const double perFrame = state.iterations() ? totalUs / double(state.iterations()) : 0;
        char label[96];
        std::snprintf(label, sizeof label, "%d GUI entities: %.1f us/frame, %.4f us/entity", count, perFrame,
                      perFrame / count);
        state.SetLabel(label);
        state.SetItemsProcessed(int64_t(state.iterations()) * count);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_GuiFrame, Stacked, true)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GuiFrame, Grid, false)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
