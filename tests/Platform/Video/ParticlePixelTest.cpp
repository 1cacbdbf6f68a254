// Particles drawn for real: the sample smoke system of the resource script with its particle
// sprite, fired at a known place on the default backend (SDL2 + OpenGL) offscreen, read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Framework/Engine/HGE_Impl.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Support/OffscreenGl.h"

namespace {

constexpr int kW = 128, kH = 128;
constexpr float kEmitterX = 64, kEmitterY = 64;

class ParticlePixelTest : public TestSupport::OffscreenGlTest {
protected:
    void SetUp() override {
        StartEngine(kW, kH, "Particle pixel test");
        if (IsSkipped()) return;
        // The script's paths are relative to the game's working folder, the repository root.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(SKELLAN_SOURCE_DIR), 0);
        resources.reset(new hgeResourceManager("data\\Resource\\main.res"));
    }
    void TearDown() override {
        resources.reset();  // its textures go before the engine
        if (cwd[0]) {
            EXPECT_EQ(chdir(cwd), 0);
        }
        OffscreenGlTest::TearDown();
    }

    // Draws the system on black and reads the screen back.
    void Draw(hgeParticleSystem& system) {
        ASSERT_TRUE(hge->Gfx_BeginScene());
        hge->Gfx_Clear(0xFF000000);
        system.Render();
        hge->Gfx_EndScene();
        int w = 0, h = 0;
        ASSERT_TRUE(static_cast<HGE_Impl*>(hge)->GetBackend()->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }

    uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * kW + x]; }
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Blue(uint32_t c) { return int(c & 0xFF); }

    char cwd[4096] = "";
    std::unique_ptr<hgeResourceManager> resources;
    std::vector<uint32_t> pixels;
};

TEST_F(ParticlePixelTest, ABurstOfSmokeLightsThePixelsAroundTheEmitterOnly) {
    hgeParticleSystem* smoke = resources->GetParticleSystem("Smoke");
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(smoke->info.sprite, nullptr);
    ASSERT_NE(smoke->info.sprite->GetTexture(), 0u);
    hge->Random_Seed(7);
    smoke->FireAt(kEmitterX, kEmitterY);
    for (int step = 0; step < 5; ++step) smoke->Update(0.02f);
    ASSERT_GT(smoke->GetParticlesAlive(), 10);
    Draw(*smoke);

    // Added over black, the bluish white dots brighten the middle.
    const uint32_t centre = Pixel(int(kEmitterX), int(kEmitterY));
    EXPECT_GT(Red(centre), 0x40);
    EXPECT_GE(Blue(centre), Red(centre));
    int lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dx = x + 0.5f - kEmitterX, dy = y + 0.5f - kEmitterY;
            const bool near = dx * dx + dy * dy < 12 * 12;
            const bool far = dx * dx + dy * dy > 40 * 40;
            if (near && !TestSupport::RgbNear(Pixel(x, y), 0x000000, 8)) ++lit;
            if (far) {
                ASSERT_TRUE(TestSupport::RgbNear(Pixel(x, y), 0x000000)) << "at " << x << "," << y;
            }
        }
    EXPECT_GT(lit, 300);  // of the 450 or so pixels within 12 of the emitter
}

}  // namespace
