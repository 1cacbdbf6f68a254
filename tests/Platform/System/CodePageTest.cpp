/*
 * Converts between Windows-1250 and UTF-8 in both directions and pins down what happens to input
 * that has no counterpart. Single bytes, a text of all 256 bytes and a table of known letters go
 * there and back. The remaining tests feed the UTF-8 reader characters outside the code page and
 * broken sequences, and count the question marks that come out.
 */
#include "Platform/System/CodePage.h"

#include <gtest/gtest.h>

#include <set>

using Platform::Cp1250ToUtf8;
using Platform::Utf8ToCp1250;

namespace {

// The bytes Windows-1250 leaves undefined.
const std::set<int> kUndefined = {0x81, 0x83, 0x88, 0x90, 0x98};

}  // namespace

TEST(CodePageTest, EveryByteRoundTripsExceptTheUndefinedOnes) {
    for (int b = 0; b < 256; ++b) {
        std::string one(1, char(b));
        std::string utf8 = Cp1250ToUtf8(one);
        std::string back = Utf8ToCp1250(utf8);
        // An undefined byte does not survive the trip: 0x81 becomes U+FFFD, which has no byte in
        // the code page and so comes back as '?'.
        if (kUndefined.count(b)) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << "byte " << b;  // U+FFFD
            EXPECT_EQ(back, "?") << "byte " << b;
        } else {
            EXPECT_EQ(back, one) << "byte " << b;
            // ASCII stays one byte long. The other defined bytes stand for characters from U+0080
            // up, which take at least two bytes in UTF-8.
            EXPECT_EQ(utf8.size() == 1, b < 0x80) << "byte " << b;
        }
    }
}

TEST(CodePageTest, WholeTextOfAllBytesKeepsItsLength) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    std::string back = Utf8ToCp1250(Cp1250ToUtf8(all));
    // The loop below indexes by the original byte value, so the length must match first. It does
    // because an undefined byte grows to three bytes of UTF-8 and shrinks back to a single '?'.
    ASSERT_EQ(back.size(), 256u);
    // Plain char may be signed, and 0x80 would then compare as -128, hence the cast to unsigned
    // char.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<unsigned char>(back[b]), kUndefined.count(b) ? '?' : b) << "byte " << b;
}

TEST(CodePageTest, KnownLettersBecomeTheirUnicodeCharacters) {
    struct Case {
        const char* cp1250;
        const char* utf8;
    } cases[] = {
        {"\x80", "\xE2\x82\xAC"},              // euro sign
        {"\x8A", "\xC5\xA0"},                  // S caron
        {"\xE8", "\xC4\x8D"},                  // c caron
        {"\xF8", "\xC5\x99"},                  // r caron
        {"\xA0", "\xC2\xA0"},                  // no-break space
        {"\xFF", "\xCB\x99"},                  // dot above
        {"P\xF8\xEDli\x9A", "P\xC5\x99\xC3\xADli\xC5\xA1"},  // Prilis with its accents
        {"\xB9", "\xC4\x85"},                  // a ogonek
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1250ToUtf8(c.cp1250), c.utf8);
        EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250);
    }
}

TEST(CodePageTest, UnmappableAndMalformedUtf8BecomesQuestionMarks) {
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one of them.
    EXPECT_EQ(Utf8ToCp1250("a\xE2\x98\x83" "b"), "a?b");       // snowman: no byte for it
    EXPECT_EQ(Utf8ToCp1250("\xF0\x9F\x98\x80"), "?");           // outside the BMP
    EXPECT_EQ(Utf8ToCp1250("x\xC4"), "x?");                     // cut short at the end
    EXPECT_EQ(Utf8ToCp1250("\xC4" "A"), "?A");                  // continuation missing
    EXPECT_EQ(Utf8ToCp1250("\xFF\xFE"), "??");                  // never valid lead bytes
    // The single code point lookup reports a missing mapping as 0. The question mark appears in
    // the string conversion.
    EXPECT_EQ(Platform::CodePointToCp1250(0x010D), 0xE8);
    EXPECT_EQ(Platform::CodePointToCp1250(0x2603), 0);
}

// Each broken piece of UTF-8 becomes one '?' and the bytes after it are read as they stand.
TEST(CodePageTest, BrokenUtf8CostsOnlyItsOwnBytes) {
    // The number of question marks follows from how far a sequence could still have been valid. E2
    // 82 is a proper start of a character, so the cut pair costs one '?'. E0 must be followed by
    // A0 to BF, so in E0 80 AF the lead fails alone and the two stray continuation bytes fail
    // after it, giving three. F4 8F BF BF is a valid character without a byte in the code page, so
    // its four bytes give one.
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp1250;
    } cases[] = {
        {"control byte after a cut lead", std::string("\xE2\x04", 2), std::string("?\x04", 2)},
        {"letter after a cut lead at the end", "\xE2" "A", "?A"},
        {"letters after a cut four-byte lead", "\xF0\x9F" "ab", "?ab"},
        {"cut three-byte sequence mid text", "a\xE2\x82" "b\xC4\x8D", "a?b\xE8"},
        {"lone continuation byte", "x\x80y", "x?y"},
        {"overlong slash in two bytes", "\xC0\xAF", "??"},
        {"overlong slash in three bytes", "\xE0\x80\xAF", "???"},
        {"overlong slash in four bytes", "\xF0\x80\x80\xAF", "????"},
        {"overlong delete", "\xC1\xBF", "??"},
        {"high surrogate", "\xED\xA0\x80", "???"},
        {"low surrogate before a letter", "\xED\xBF\xBF" "z", "???z"},
        {"above the last code point", "\xF4\x90\x80\x80", "????"},
        {"lead byte beyond the range", "\xF5\x80\x80\x80", "????"},
        {"last code point is whole", "\xF4\x8F\xBF\xBF" "!", "?!"},
        {"last two-byte code point", "\xDF\xBF", "?"},
        {"first three-byte code point after the surrogates", "\xEE\x80\x80", "?"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << c.name;
}
