/*
 * Chooses the backend for the engine, an installed factory going before the SDL and GL one, and
 * supplies the default clipboard read that backends inherit.
 */
#include "Platform/Video/Backend.h"

#include "Platform/System/Desktop.h"

namespace Video {

// Defined by the SDL2 + OpenGL backend.
std::unique_ptr<Backend> CreateSdlGlBackend();

namespace {
BackendFactory g_factory = nullptr;
}

void SetBackendFactory(BackendFactory factory) { g_factory = factory; }

std::string Backend::GetClipboardText() { return Platform::GetClipboardText(); }

std::unique_ptr<Backend> CreateBackend() {
    if (g_factory) return g_factory();
    return CreateSdlGlBackend();
}

}  // namespace Video
