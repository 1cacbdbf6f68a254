// Texts are Windows-1250 inside the program; they become UTF-8 only where they leave for the
// operating system and come back from UTF-8 where typed or pasted text enters.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

std::string Cp1250ToUtf8(const std::string& text);
// Characters with no Windows-1250 code become '?', and so does each broken piece of UTF-8
// (overlong forms and surrogates included); the text after it is kept.
std::string Utf8ToCp1250(const std::string& text);
// One Unicode code point to its Windows-1250 byte, or 0 when it has none.
unsigned char CodePointToCp1250(uint32_t codePoint);

}  // namespace Platform
