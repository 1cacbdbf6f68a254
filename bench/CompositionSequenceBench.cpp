// One frame of the entity manager with 100 running composition sequences of 10 elements each, on
// the Null video backend: every sequence is cyclic, its own effector turns it, and its elements
// hang on its first element (so each frame remakes a chain of matrices) while their effectors move
// and fade them along looping tracks. The frame is the manager's update and render pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "BenchEngine.h"
#include "Entities/Animation.h"
#include "Entities/CompositionSequence.h"
#include "Framework/Entity.h"
#include "Framework/RenderContext.h"

namespace {

using namespace TessikFramework;

// Builds the scene once, then times whole frames with a clock of its own, so that the label can
// give the cost per frame and per element beside the library's figures.
void BM_CompositionFrame(benchmark::State& state) {
    const int sequences = int(state.range(0));
    const int elements = int(state.range(1));
    NullVideo video;
    if (!video.ok()) {
        state.SkipWithError("System_Initiate failed on the Null backend");
        return;
    }
    video.SetRecording(false);
    // The library may call this function more than once to settle its iteration count; the test
    // keeps the context set by an earlier call.
    if (!GetRenderContext()) SetRenderContext(new CRenderContext());
    {
        // Declared after video and so destroyed before it: the manager is deleted while the
        // interface it was given still exists.
        BenchEngine engine(video.hge());
        auto* stage = new CEntity;
        engine.Manager().AddEntity(stage);
        for (int s = 0; s < sequences; ++s) {
            auto* sequence = new CCompositionSequence();
            // Ten to a row, eight rows, then over again from the top: sequence 37 lies at (750,
            // 315), and sequence 80 shares (50, 45) with sequence 0.
            sequence->SetXY(float(s % 10) * 100 + 50, float(s / 10 % 8) * 90 + 45);
            sequence->SetDuration(2);
            sequence->SetCyclic(true);
            sequence->GetEffector()->SetKey(ET_ANGLE, 0, 0);
            sequence->GetEffector()->SetKey(ET_ANGLE, 2, 6.28f);
            for (int e = 0; e < elements; ++e) {
                auto* element = new CCompositionElement(new CAnimation(CAnimation::TextureHandle(), 1, 1, 0, 0, 16, 16));
                element->SetName(e == 0 ? "root" : "leaf");
                element->SetHotSpot(8, 8);
                CAnimationEffectorEx* effector = element->GetEffector();
                for (int k = 0; k < 4; ++k) {
                    // Each element's keys come 0.01 s, one frame's step, after those of the
                    // element before. The last key of element 9 is at 1.59 s, still inside the
                    // sequence's 2 s.
                    const float t = 0.5f * float(k) + 0.01f * float(e);
                    effector->SetKey(ET_X, t, float(e) * 4 + float(k % 2) * 10);
                    effector->SetKey(ET_Y, t, float(k) * 3);
                    effector->SetKey(ET_OPACITY, t, 1.0f - float(k) * 0.2f);
                }
                effector->SetMode(EM_LOOP);
                sequence->AddElement(element);
                // The root must already be in the list, hence the parent is set after AddElement;
                // the test on e keeps the root from becoming its own parent.
                if (e > 0) element->SetParentElement(sequence->GetElements().front());
            }
            // Only the stage was handed to the manager; the sequences reach it as the stage's
            // children.
            sequence->AttachTo(stage);
            sequence->Play();
        }
        engine.Manager().Update(0.01f);  // adopt them
        GetRenderContext()->AdvanceFrame();
        engine.Manager().Render();

        HGE* hge = video.hge();
        double totalUs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            GetRenderContext()->AdvanceFrame();
            hge->Gfx_BeginScene();
            engine.Manager().Update(0.01f);
            engine.Manager().Render();
            hge->Gfx_EndScene();
            totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        const int count = sequences * elements;
        // Guards the division when no iteration ran. With 1,000 elements, 500 us a frame is
        // labelled 0.5000 us an element.
        const double perFrame = state.iterations() ? totalUs / double(state.iterations()) : 0;
        char label[128];
        std::snprintf(label, sizeof label, "%d sequences x %d elements: %.1f us/frame, %.4f us/element", sequences,
                      elements, perFrame, perFrame / count);
        state.SetLabel(label);
        state.SetItemsProcessed(int64_t(state.iterations()) * count);
    }
}

}  // namespace

BENCHMARK(BM_CompositionFrame)->Args({100, 10})->Unit(benchmark::kMicrosecond);
