// Stand-in until the SDL2 + OpenGL backend defines CreateSdlGlBackend: no default backend, so
// System_Initiate fails cleanly. Remove this file once that backend exists, or the linker may keep
// this weak definition instead of pulling the real one out of the library.
#include "Platform/Video/Backend.h"

namespace Video {

__attribute__((weak)) std::unique_ptr<Backend> CreateSdlGlBackend() { return nullptr; }

}  // namespace Video
