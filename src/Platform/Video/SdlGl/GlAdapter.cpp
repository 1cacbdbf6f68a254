/*
 * Reads the driver's identification strings from a GL context and picks a numeric version out of
 * the version text. DescribeGlAdapter uses the context already current on the thread, or else
 * builds a temporary hidden window and context and tears both down again. ParseDriverVersion works
 * on text alone and needs no context.
 */
#include "Platform/Video/SdlGl/GlAdapter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>

namespace Video {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to four dot-separated decimal parts from text[i] on.
void ReadDotted(const std::string& text, size_t i, int parts[4]) {
    for (int count = 0; count < 4 && i < text.size() && IsDigit(text[i]); ++count) {
        long value = 0;
        // Clamping after every digit keeps a long run from overflowing: 70000 passes through 7000
        // and ends as 65535, and further digits leave it there.
        for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min(value * 10 + (text[i] - '0'), 65535L);
        parts[count] = int(value);
        if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]))
            ++i;
        else
            break;
    }
}

// Whether a dotted number ("22.3") starts at text[i].
bool DottedNumberAt(const std::string& text, size_t i) {
    // A position inside a longer number is no start, so the 3 of "22.3.6" does not count as the
    // beginning of 3.6.
    if (i > 0 && (IsDigit(text[i - 1]) || text[i - 1] == '.')) return false;
    size_t j = i;
    while (j < text.size() && IsDigit(text[j])) ++j;
    return j > i && j + 1 < text.size() && text[j] == '.' && IsDigit(text[j + 1]);
}

bool DescribeCurrentContext(GlAdapter& out) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null renderer string means GL cannot answer here; out is then left untouched.
    if (!renderer) return false;
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    out.renderer = renderer;
    out.vendor = vendor ? vendor : "";
    out.version = version ? version : "";
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    out.textureUnits = units;
    return true;
}

}  // namespace

void ParseDriverVersion(const std::string& glVersion, int parts[4]) {
    // ReadDotted writes only the parts it finds, so the rest must already be 0: "4.5" gives 4, 5,
    // 0, 0.
    std::fill(parts, parts + 4, 0);
    const size_t blank = glVersion.find(' ');
    if (blank != std::string::npos)
        for (size_t i = blank + 1; i < glVersion.size(); ++i)
            if (DottedNumberAt(glVersion, i)) return ReadDotted(glVersion, i, parts);
    ReadDotted(glVersion, 0, parts);
}

bool DescribeGlAdapter(GlAdapter& out) {
    // The engine's window, when it is open, has its context current on this thread.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext()) return DescribeCurrentContext(out);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool described = false;
    // Attributes set earlier for another window would otherwise shape this context too, and could
    // make its creation fail.
    SDL_GL_ResetAttributes();
    if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            if (SDL_GL_MakeCurrent(window, context) == 0) described = DescribeCurrentContext(out);
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    // SDL counts subsystem starts, so this undoes only the one above and leaves video running if
    // it was already up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return described;
}

}  // namespace Video
