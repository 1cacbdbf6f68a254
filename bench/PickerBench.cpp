// The play field's picker (PlayField::FindObjectByPos, run in every update and on every press) over
// 200 scene objects, once per frame at a mouse position that moves across the scene, on the Null
// video backend. "Spread": the objects tile the scene, so only a few lie within reach of the
// mouse. "Piled": every object lies within reach, so every one has its texel read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "BenchEngine.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"
#include "Script/Registrations.h"

namespace {

const int kObjects = 200;
const int kSize = 64;

// A disc on a transparent square, so that the corners let the picker through.
HTEXTURE DiscTexture(HGE* hge) {
    HTEXTURE texture = hge->Texture_Create(kSize, kSize);
    DWORD* pixels = hge->Texture_Lock(texture, false);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            pixels[y * kSize + x] = dx * dx + dy * dy <= kSize * kSize / 4.0f ? 0xFF808080 : 0x00808080;
        }
    hge->Texture_Unlock(texture);
    return texture;
}

void BM_Picker(benchmark::State& state, bool piled) {
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed on the Null backend");
        return;
    }
    RunScriptRegistrations();
    {
        BenchEngine engine(video.hge());
        const HTEXTURE texture = DiscTexture(video.hge());
        PlayField* field = new PlayField(nullptr);
        const int columns = 20;
        for (int i = 0; i < kObjects; ++i) {
            auto* animation = new hgeAnimation(texture, 1, 0, 0, 0, kSize, kSize);
            animation->SetHotSpot(kSize / 2, kSize / 2);
            const float x = piled ? 500.0f + float(i % 10) * 4 : 160.0f + float(i % columns) * 44;
            const float y = piled ? 380.0f + float(i / 10) * 2 : 40.0f + float(i / columns) * 74;
            field->CreateObject("Object", animation, x, y, float(i % 7), float(i % 13) * 20, 1, 1);
        }
        engine.Manager().Update(0.01f);  // adopt them

        double totalUs = 0;
        int frame = 0, hits = 0;
        for (auto _ : state) {
            // Across the scene, or around the pile.
            const float t = float(frame++ % 600) / 600.0f;
            const float x = piled ? 500.0f + 60.0f * std::cos(t * 6.2831855f) : 130.0f + t * 890.0f;
            const float y = piled ? 400.0f + 40.0f * std::sin(t * 6.2831855f) : 384.0f + 300.0f * std::sin(t * 25.0f);
            const auto start = std::chrono::steady_clock::now();
            CGameObject* found = field->FindObjectByPos(x, y);
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            hits += found != nullptr;
            benchmark::DoNotOptimize(found);
        }
        const double perFrame = state.iterations() ? totalUs / double(state.iterations()) : 0;
        char label[96];
        std::snprintf(label, sizeof label, "%d objects: %.2f us/frame, hit in %.0f%% of frames", kObjects, perFrame,
                      state.iterations() ? 100.0 * hits / double(state.iterations()) : 0.0);
        state.SetLabel(label);
        field->Destroy();
        engine.Manager().Update(0.01f);
        engine.Manager().Update(0.01f);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Picker, Spread, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Picker, Piled, true)->Unit(benchmark::kMicrosecond);
