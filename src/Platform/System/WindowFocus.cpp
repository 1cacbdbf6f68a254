#include "Platform/System/WindowFocus.h"

#include <atomic>

namespace Platform {

namespace {
// Read by the audio thread while the game thread polls events.
std::atomic<bool> g_focused{true};
}  // namespace

bool IsWindowFocused() { return g_focused.load(std::memory_order_relaxed); }

void SetWindowFocused(bool focused) { g_focused.store(focused, std::memory_order_relaxed); }

}  // namespace Platform
