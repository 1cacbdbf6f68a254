// The code-page converters: the input goes through both directions as any text from data,
// typed text or the clipboard would, and the properties the conversion must keep are checked.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "Platform/System/CodePage.h"

namespace {

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// The ASCII bytes other than '?': no conversion may drop, add or reorder them, since a
// multi-byte sequence never contains one and a malformed byte becomes '?'.
std::string PlainAscii(const std::string& s) {
    std::string out;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80 && c != '?') out += ch;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    const std::string narrow = Platform::Utf8ToCp1250(input);
    if (narrow.size() > input.size()) FuzzSupport::Fail("Utf8ToCp1250 made the text longer");
    if (PlainAscii(narrow) != PlainAscii(input))
        FuzzSupport::Fail("Utf8ToCp1250 dropped, added or changed plain ASCII characters");

    const std::string wide = Platform::Cp1250ToUtf8(input);
    if (!IsValidUtf8(wide)) FuzzSupport::Fail("Cp1250ToUtf8 gave malformed UTF-8");
    if (PlainAscii(wide) != PlainAscii(input)) FuzzSupport::Fail("Cp1250ToUtf8 changed plain ASCII characters");

    // Back again: every byte with a character comes back; the five bytes Windows-1250 leaves
    // undefined became U+FFFD and come back as '?'.
    std::string expected = input;
    for (char& ch : expected) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98) ch = '?';
    }
    if (Platform::Utf8ToCp1250(wide) != expected)
        FuzzSupport::Fail("Cp1250ToUtf8 then Utf8ToCp1250 does not give the text back");
    return 0;
}
