// What the machine's OpenGL driver says about itself, for the log's machine description: asked of
// the GL context current on this thread, or of one made for the question (a hidden 1 x 1 SDL
// window on SDL's present video driver) when there is none.
#pragma once

#include <string>

namespace Video {

struct GlAdapter {
    std::string renderer;       // GL_RENDERER
    std::string vendor;         // GL_VENDOR
    std::string version;        // GL_VERSION
    int textureUnits = 0;       // fixed-function texture units (GL_MAX_TEXTURE_UNITS)
};

// False when no GL context can be had.
bool DescribeGlAdapter(GlAdapter& out);

// The driver's version from a GL_VERSION text ("<gl version> <vendor's text>"): the first dotted
// number in the vendor's text ("4.5 (Compatibility Profile) Mesa 22.3.6" gives 22.3.6), else the
// GL version itself; up to four parts, missing ones 0, each at most 65535.
void ParseDriverVersion(const std::string& glVersion, int parts[4]);

}  // namespace Video
