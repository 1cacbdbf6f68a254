#include "Platform/System/Desktop.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "Platform/System/CodePage.h"

namespace Platform {

namespace {

bool IsSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Holds SDL's video subsystem for the scope; SDL counts the inits, so a running game window
// is left alone.
class VideoScope {
public:
    VideoScope() : m_ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoScope() {
        if (m_ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

}  // namespace

bool HasDisplay() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

bool GetDesktopSize(int& width, int& height) {
    width = 1024;
    height = 768;
    if (!HasDisplay()) return false;
    VideoScope video;
    if (!video.Ok()) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

std::string GetClipboardText() {
    if (!HasDisplay()) return std::string();
    VideoScope video;
    if (!video.Ok() || !SDL_HasClipboardText()) return std::string();
    char* text = SDL_GetClipboardText();
    if (!text) return std::string();
    std::string out = Utf8ToCp1250(text);
    SDL_free(text);
    return out;
}

bool SetClipboardText(const std::string& textCp1250) {
    if (!HasDisplay()) return false;
    // On X11 the clipboard lives as long as SDL's video subsystem does, so a set keeps it
    // initialised (once) instead of dropping the text at once.
    static bool s_videoHeld = false;
    if (!s_videoHeld) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        s_videoHeld = true;
    }
    return SDL_SetClipboardText(Cp1250ToUtf8(textCp1250).c_str()) == 0;
}

}  // namespace Platform
