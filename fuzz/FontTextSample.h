// A text that touches every glyph slot, line breaks and long words, for drawing and measuring.
#pragma once

#include <string>

namespace FuzzSupport {

inline std::string FontTextSample() {
    std::string text = "Skellan Tobbel\nthe quick brown fox jumps over the lazy dog ";
    for (int c = 1; c < 256; ++c) text += char(c);
    text += " averyveryveryverylongwordwithoutanyblanksatallthatcannotfitanybox end";
    return text;
}

}  // namespace FuzzSupport
