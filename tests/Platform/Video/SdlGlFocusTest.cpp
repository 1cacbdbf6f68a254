// The SdlGl window's focus events reach the audio devices through Platform::IsWindowFocused.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "Platform/System/WindowFocus.h"
#include "Platform/Video/Backend.h"
#include "Support/OffscreenGl.h"
#include "Support/ScopedEnv.h"

using namespace Video;

namespace {

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST(SdlGlFocusTest, FocusEventsSetTheWindowFocusAndANewWindowStartsFocused) {
    ScopedEnv env;
    std::unique_ptr<Backend> backend;
    if (!TestSupport::OpenOffscreenBackend(env, backend, 64, 48, "SdlGl focus test")) {
        if (backend) backend->Close();
        GTEST_SKIP() << "no offscreen OpenGL context: " << SDL_GetError();
    }
    std::vector<BackendEvent> events;
    backend->PollEvents(events);  // whatever opening the window queued
    EXPECT_TRUE(Platform::IsWindowFocused());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    backend->PollEvents(events);
    EXPECT_FALSE(Platform::IsWindowFocused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend->PollEvents(events);
    EXPECT_TRUE(Platform::IsWindowFocused());

    // A focus lost by a window that then closes does not silence what comes after it.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    backend->PollEvents(events);
    ASSERT_FALSE(Platform::IsWindowFocused());
    backend->Close();
    EXPECT_TRUE(Platform::IsWindowFocused());
}

}  // namespace
