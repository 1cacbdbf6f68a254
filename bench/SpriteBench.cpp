// Sprites per second through hgeSprite::Render: 10,000 small sprites a frame, into the Null
// backend with its recording off (the engine's own cost: vertex setup, batching, state changes)
// and into the SDL2 + OpenGL backend offscreen (plus the driver's). One texture lets the engine
// batch 1000 quads per draw; alternating two textures breaks the batch at every sprite.
// "NullRecordedOneTexture" keeps the copy of every batch that tests read: the test backend's cost.
// bench/compare.sh sets SPRITES (sprites a frame) and FRAMES (timed frames of the SdlGl cases,
// finished before and after).
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeSprite.h"
#include "Platform/Video/Null/NullBackend.h"

namespace {

int FromEnvironment(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

const int kSprites = FromEnvironment("SPRITES", 10000);
constexpr int kSize = 16;

class Session {
public:
    explicit Session(bool gl) {
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SKELLAN_UNPACED", "1", 1);  // as fast as the driver draws, not the display's rate
            Video::SetBackendFactory(nullptr);
        } else {
            Video::SetBackendFactory(Video::CreateNullBackend);
        }
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_USESOUND, false);
        m_hge->System_SetState(HGE_TITLE, "SpriteBench");
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        m_ok = m_hge->System_Initiate();
        if (!m_ok) return;
        for (int t = 0; t < 2; t++) {
            HTEXTURE tex = m_hge->Texture_Create(64, 64);
            if (DWORD* p = m_hge->Texture_Lock(tex, false)) {
                for (int i = 0; i < 64 * 64; i++) p[i] = t ? 0xFF2080FF : 0xC0FF8020;
                m_hge->Texture_Unlock(tex);
            }
            m_textures[t] = tex;
        }
        for (int i = 0; i < kSprites; i++) {
            m_sprites.emplace_back(new hgeSprite(m_textures[0], float(i % 4) * kSize, 0, kSize, kSize));
            m_positions.push_back(float((i * 37) % (1024 - kSize)));
            m_positions.push_back(float((i * 53) % (768 - kSize)));
        }
    }

    ~Session() {
        m_sprites.clear();
        m_hge->System_Shutdown();
        m_hge->Release();
        Video::SetBackendFactory(nullptr);
    }

    bool ok() const { return m_ok; }

    void UseTextures(bool alternate) {
        for (int i = 0; i < kSprites; i++) m_sprites[size_t(i)]->SetTexture(m_textures[alternate ? i % 2 : 0]);
    }

    void Frame() {
        m_hge->Gfx_BeginScene();
        m_hge->Gfx_Clear(0xFF000000);
        for (int i = 0; i < kSprites; i++) m_sprites[size_t(i)]->Render(m_positions[2 * i], m_positions[2 * i + 1]);
        m_hge->Gfx_EndScene();
    }

    // The Null backend keeps every batch while it records; drop them between frames.
    void ClearRecords() {
        if (auto* null = dynamic_cast<Video::NullBackend*>(static_cast<HGE_Impl*>(m_hge)->GetBackend()))
            null->ClearRecords();
    }
    void SetRecording(bool on) {
        if (auto* null = dynamic_cast<Video::NullBackend*>(static_cast<HGE_Impl*>(m_hge)->GetBackend()))
            null->SetRecording(on);
    }

private:
    HGE* m_hge = nullptr;
    bool m_ok = false;
    HTEXTURE m_textures[2] = {0, 0};
    std::vector<std::unique_ptr<hgeSprite>> m_sprites;
    std::vector<float> m_positions;
};

void RenderSprites(benchmark::State& state, bool gl, bool alternate, bool recorded = false) {
    Session session(gl);
    if (!session.ok()) {
        state.SkipWithError("System_Initiate failed (no offscreen OpenGL context?)");
        return;
    }
    session.UseTextures(alternate);
    session.SetRecording(recorded);
    // The first frame compiles the driver's shaders; the peers leave it out of their timing too.
    // The timed frames are finished ones: a present into an offscreen surface does not wait.
    session.Frame();
    if (gl) glFinish();
    session.ClearRecords();
    benchmark::IterationCount frames = 0;
    for (auto _ : state) {
        session.Frame();
        if (gl && ++frames == state.max_iterations) glFinish();
        state.PauseTiming();
        session.ClearRecords();
        state.ResumeTiming();
    }
    state.counters["sprites/s"] =
        benchmark::Counter(double(state.iterations()) * kSprites, benchmark::Counter::kIsRate);
}

void BM_NullOneTexture(benchmark::State& state) { RenderSprites(state, false, false); }
void BM_NullAlternatingTextures(benchmark::State& state) { RenderSprites(state, false, true); }
void BM_NullRecordedOneTexture(benchmark::State& state) { RenderSprites(state, false, false, true); }
void BM_SdlGlOneTexture(benchmark::State& state) { RenderSprites(state, true, false); }
void BM_SdlGlAlternatingTextures(benchmark::State& state) { RenderSprites(state, true, true); }

BENCHMARK(BM_NullOneTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NullAlternatingTextures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NullRecordedOneTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

void FixedFrames(benchmark::internal::Benchmark* b) {
    if (const int frames = FromEnvironment("FRAMES", 0)) b->Iterations(frames);
}

BENCHMARK(BM_SdlGlOneTexture)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(FixedFrames);
BENCHMARK(BM_SdlGlAlternatingTextures)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(FixedFrames);

}  // namespace
