// Message boxes: SDL's where a display exists, otherwise a line on stderr. Tests install a
// recording sink so that nothing blocks. Texts arrive in Windows-1250.
#pragma once

#include <string>
#include <vector>

namespace Platform {

enum class MessageBoxIcon { Information, Warning, Error };

struct RecordedMessageBox {
    std::string caption;
    std::string text;
    MessageBoxIcon icon;
};

// parentWindow: the engine's native window (HGE_HWND), or null.
void ShowMessageBox(void* parentWindow, const std::string& text, const std::string& caption,
                    MessageBoxIcon icon);

// While a sink is set, boxes are appended to it instead of shown. Null restores showing.
void SetMessageBoxSink(std::vector<RecordedMessageBox>* sink);

}  // namespace Platform
