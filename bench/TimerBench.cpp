// One tick of a timer that holds 1,000 actions. "Running" actions run every tick (run time -8);
// "Waiting" ones are still counting their delay down, as most delayed calls of a screen are;
// "Churn" adds 1,000 one-shot actions and ticks until they have all run and left, the cost of a
// burst of delayed calls from their creation to their release.
#include <benchmark/benchmark.h>

#include "Extended/Timer/Timer.h"

namespace {

const int kActions = 1000;
const float kFrame = 0.01f;

void BM_TimerTickRunning(benchmark::State& state) {
    Timer timer;
    long calls = 0;
    for (int i = 0; i < kActions; ++i) timer.AddAction([&calls] { ++calls; }, 0.0f, ACTION_LABEL, false, 0.0f, -8.0f);
    for (auto _ : state) timer.Update(kFrame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_TimerTickRunning);

void BM_TimerTickWaiting(benchmark::State& state) {
    Timer timer;
    long calls = 0;
    for (int i = 0; i < kActions; ++i) timer.AddAction([&calls] { ++calls; }, 1.0e9f, ACTION_LABEL);
    for (auto _ : state) timer.Update(kFrame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_TimerTickWaiting);

void BM_TimerChurn(benchmark::State& state) {
    Timer timer;
    long calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < kActions; ++i) timer.AddAction([&calls] { ++calls; }, 0.0f, ACTION_LABEL);
        timer.Update(kFrame);  // all run
        timer.Update(kFrame);  // all leave and are freed
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_TimerChurn);

}  // namespace
