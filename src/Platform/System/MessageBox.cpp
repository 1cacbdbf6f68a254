/*
 * Shows a message box or, failing that, writes its text to stderr. A call goes first to the
 * recording sink, then to SDL, and last to stderr, which also takes over when SDL reports an
 * error.
 */
#include "Platform/System/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "Platform/System/CodePage.h"
#include "Platform/System/Desktop.h"

namespace Platform {

namespace {

// Not owned: whoever sets a vector must keep it alive until another pointer, or null, replaces it.
std::vector<RecordedMessageBox>* g_sink = nullptr;

Uint32 SdlFlags(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Information: break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

const char* IconLabel(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::Warning: return "warning";
    case MessageBoxIcon::Error: return "error";
    case MessageBoxIcon::Information: break;
    }
    return "information";
}

// The engine's window handle is opaque here; hand it to SDL only when it really is one of SDL's
// live windows, so a stand-in handle (the Null backend's) can never be dereferenced.
SDL_Window* AsSdlWindow(void* parentWindow) {
    if (!parentWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    // SDL numbers its windows from 1, so walking the ids compares the pointer without reading
    // through it. A window with an id above 256 is not found, and its box simply has no parent.
    for (Uint32 id = 1; id <= 256; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w && static_cast<void*>(w) == parentWindow) return w;
    }
    return nullptr;
}

}  // namespace

void SetMessageBoxSink(std::vector<RecordedMessageBox>* sink) { g_sink = sink; }

void ShowMessageBox(void* parentWindow, const std::string& text, const std::string& caption,
                    MessageBoxIcon icon) {
    // Checked before the conversion, so the sink receives the texts still in Windows-1250.
    if (g_sink) {
        g_sink->push_back(RecordedMessageBox{caption, text, icon});
        return;
    }
    const std::string utf8Text = Cp1250ToUtf8(text);
    const std::string utf8Caption = Cp1250ToUtf8(caption);
    if (HasDisplay() &&
        SDL_ShowSimpleMessageBox(SdlFlags(icon), utf8Caption.c_str(), utf8Text.c_str(),
                                 AsSdlWindow(parentWindow)) == 0)
        return;
    std::fprintf(stderr, "[%s] %s: %s\n", IconLabel(icon), utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
}

}  // namespace Platform
