// The real renderer: an SDL2 window with an OpenGL 2.1 compatibility context drawn through the
// fixed-function pipeline. With SDL_VIDEODRIVER=offscreen SDL makes the context through EGL, so it
// renders with no window system (Mesa's llvmpipe on machines without a GPU).
//
// The logical screen is drawn into an offscreen framebuffer of its own size and copied to the
// window on present, letterboxed when the window (full screen) has another shape. ReadPixels
// therefore always answers the logical frame, whatever the window does.
//
// Texture updates take the pixels of the updated rectangle (its first texel at argb, rows
// pitchPixels apart). Texture transforms are OpenGL's: column-major, applied to (s, t, 0, 1),
// so a translation goes in elements 12 and 13.
#pragma once

#include <memory>

#include "Platform/Video/Backend.h"

namespace Video {

std::unique_ptr<Backend> CreateSdlGlBackend();

}  // namespace Video
