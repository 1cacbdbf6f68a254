// Pixel tests: the real engine on the default SdlGl backend with SDL's offscreen driver (EGL, no
// X server), a temporary folder for its log and settings, and colour comparison with a tolerance.
#pragma once

#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Framework/Engine/hge.h"
#include "Platform/Video/Backend.h"
#include "Platform/Video/SdlGl/SdlGlBackend.h"
#include "Support/ScopedEnv.h"

namespace TestSupport {

// Red, green and blue within a small tolerance (filtering and blending round differently per driver).
inline ::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "got 0x%06X, expected 0x%06X", unsigned(actual & 0xFFFFFF),
                          unsigned(expected & 0xFFFFFF));
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// Makes an SdlGl backend on SDL's offscreen driver and opens its width x height window; false
// when no GL context can be made (the backend is kept, for the caller to close).
inline bool OpenOffscreenBackend(ScopedEnv& env, std::unique_ptr<Video::Backend>& backend, int width, int height,
                                 const char* title) {
    env.Set("SDL_VIDEODRIVER", "offscreen");
    backend = Video::CreateSdlGlBackend();
    Video::WindowConfig config;
    config.width = width;
    config.height = height;
    config.title = title;
    return backend->Open(config);
}

// The render states the engine's device set-up leaves.
inline void SetEngineRenderStates(Video::Backend& backend) {
    using namespace Video;
    backend.SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    backend.SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    backend.SetRenderState(RenderState::Stage0ColorOp, OpModulate);
    backend.SetRenderState(RenderState::Stage1ColorOp, OpModulate);
    backend.SetRenderState(RenderState::Stage1ColorArg1, ArgTexture);
    backend.SetRenderState(RenderState::Stage1ColorArg2, ArgCurrent);
    backend.SetRenderState(RenderState::Stage1AlphaOp, OpModulate);
    backend.SetRenderState(RenderState::Stage1AlphaArg1, ArgTexture);
    backend.SetRenderState(RenderState::Stage1AddressClamp, 1);
}

class OffscreenGlTest : public ::testing::Test {
protected:
    // Starts a windowed engine of width x height; skips the test when no GL context can be made.
    void StartEngine(int width, int height, const char* title) {
        env.Set("SDL_VIDEODRIVER", "offscreen");
        Video::SetBackendFactory(nullptr);  // the default: SdlGl
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() / ("skellan-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);

        hge = hgeCreate(HGE_VERSION);
        hge->System_SetState(HGE_LOGFILE, (dir / "engine.log").c_str());
        hge->System_SetState(HGE_INIFILE, (dir / "engine.ini").c_str());
        hge->System_SetState(HGE_TITLE, title);
        hge->System_SetState(HGE_SCREENWIDTH, width);
        hge->System_SetState(HGE_SCREENHEIGHT, height);
        hge->System_SetState(HGE_WINDOWED, true);
        hge->System_SetState(HGE_USESOUND, false);
        if (!hge->System_Initiate())
            GTEST_SKIP() << "no offscreen OpenGL context: " << hge->System_GetErrorMessage() << " ("
                         << SDL_GetError() << ")";
    }

    void TearDown() override {
        if (hge) {
            hge->System_Shutdown();
            hge->Release();
        }
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    ScopedEnv env;
    std::filesystem::path dir;
    HGE* hge = nullptr;
};

}  // namespace TestSupport
