/*
 * Checks how hgeStringTable reads NAME="text" entries from a file and hands them out by name. The
 * fixture's Load writes the given bytes to one path, builds a table from it and keeps that table
 * until the next Load. The tests then look names up, mostly through Text(), and search the
 * engine's log for the format message. Reading runs from the top, so a broken entry costs what
 * follows it but not what came before.
 */
#include "Framework/Engine/hgeStringTable.h"

#include <gtest/gtest.h>

#include "Support/NullEngine.h"

namespace {

const char kIncorrect[] = "has incorrect format.";

// The search resumes one character after the last hit, not after its end, so overlapping matches
// count too: "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// GetString gives null for an unknown name, which std::string must not be built from. The marker
// also keeps an absent entry apart from one whose text is empty.
std::string Text(hgeStringTable& table, const char* name) {
    const char* text = table.GetString(name);
    return text ? text : "<missing>";
}

}  // namespace

class hgeStringTableTest : public ::testing::Test {
protected:
    // A table read from a file of these bytes, written to the fixture's folder.
    hgeStringTable& Load(const std::string& bytes) {
        // Replaces and destroys the previous table, so a reference or text pointer from an earlier
        // Load must not be used after this.
        table.reset(new hgeStringTable(engine.WriteFile("Text/Table.txt", bytes).c_str()));
        return *table;
    }
    TestSupport::NullEngine engine;
    // Declared after the engine, so it is destroyed first, while the engine still exists.
    std::unique_ptr<hgeStringTable> table;
};

TEST_F(hgeStringTableTest, ReadsNamedTexts) {
    hgeStringTable& t = Load(
        "[HGESTRINGTABLE]\r\n"
        "; a comment = \"not an entry\"\r\n"
        "PLAIN=\"Plain text\"\r\n"
        "  SPACED   =   \"with blanks\"  ; trailing comment\r\n"
        "ESCAPES=\"a\\nb \\\"quoted\\\" back\\\\slash \\q\"\r\n"
        "WRAPPED=\"first line   \r\n"
        "        second line\"\r\n"
        "EMPTY=\"\"\n"
        "CP1250=\"\xB9\xE8\xF8\"\n"
        "TWICE=\"old\"\n"
        "TWICE=\"new\"\n");
    EXPECT_EQ(Text(t, "PLAIN"), "Plain text");
    EXPECT_EQ(Text(t, "SPACED"), "with blanks");
    EXPECT_EQ(Text(t, "ESCAPES"), "a\nb \"quoted\" back\\slash q");
    // The blanks before the line break, the break itself and the indentation after it shrink to a
    // single blank.
    EXPECT_EQ(Text(t, "WRAPPED"), "first line second line");
    EXPECT_EQ(Text(t, "EMPTY"), "");
    EXPECT_EQ(Text(t, "CP1250"), "\xB9\xE8\xF8");
    EXPECT_EQ(Text(t, "TWICE"), "new");
    // Names are matched with their case, so "plain" does not find PLAIN.
    EXPECT_EQ(t.GetString("plain"), nullptr);
    EXPECT_EQ(t.GetString("a comment"), nullptr);
    EXPECT_EQ(t.GetString(nullptr), nullptr);
    EXPECT_FALSE(engine.LogContains(kIncorrect));
}

TEST_F(hgeStringTableTest, AnEscapedLineBreakBeforeAWrapStays) {
    hgeStringTable& t = Load("[HGESTRINGTABLE]\nK=\"one\\n\n   two\"\n");
    // Only the real line break and the blanks after it fold into one blank. The newline made by
    // the escape is text and is not trimmed with them.
    EXPECT_EQ(Text(t, "K"), "one\n two");
}

TEST_F(hgeStringTableTest, AddStringHidesWithoutReplacing) {
    hgeStringTable& t = Load("[HGESTRINGTABLE]\nKEY=\"from file\"\n");
    const char* before = t.GetString("KEY");
    t.AddString("KEY", "added");
    EXPECT_EQ(Text(t, "KEY"), "added");
    // Texts handed out earlier stay valid: entries are never moved or freed while the table lives.
    for (int i = 0; i < 100; ++i) t.AddString(("K" + std::to_string(i)).c_str(), "x");
    EXPECT_STREQ(before, "from file");

    std::string longName(70, 'n');
    t.AddString(longName.c_str(), "cut");
    // AddString cuts the 70-character name to 63, but the lookup does not cut its argument, so
    // only the shortened name finds the entry.
    EXPECT_EQ(t.GetString(longName.c_str()), nullptr);
    EXPECT_EQ(Text(t, longName.substr(0, 63).c_str()), "cut");
}

// The longest accepted sizes are 63 characters for a name and 8191 for a text; one more of either
// is a broken entry in the next test.
TEST_F(hgeStringTableTest, LimitsAreInclusive) {
    std::string name63(63, 'N');
    std::string text8191(8191, 't');
    hgeStringTable& t = Load("[HGESTRINGTABLE]\n" + name63 + "=\"" + text8191 + "\"\n");
    EXPECT_EQ(Text(t, name63.c_str()), text8191);
    EXPECT_FALSE(engine.LogContains(kIncorrect));
}

// Each broken entry ends the reading with one log line; the entries before it stay.
TEST_F(hgeStringTableTest, BrokenEntriesEndTheReading) {
    // A missing closing quote can only show at the end of the file: any later quote closes it.
    struct Case {
        const char* what;
        std::string broken;
        bool atEnd;
    } cases[] = {
        {"over-long name", std::string(64, 'N') + "=\"x\"\n", false},
        {"over-long text", "LONG=\"" + std::string(8192, 't') + "\"\n", false},
        {"missing equals sign", "NOEQ \"x\"\n", false},
        {"missing opening quote", "NOQUOTE=x\n", false},
        {"a megabyte line", std::string(1 << 20, 'z') + "=\"x\"\n", false},
        {"missing closing quote", "OPEN=\"runs to the end\n", true},
        {"backslash at the end", "OPEN=\"ends in \\", true},
        {"name at the end", "JUSTANAME", true},
    };
    const std::string line = "String table " + engine.Path("Text/Table.txt") + " " + kIncorrect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps growing over the cases, so each one compares with the count taken before
        // its own Load.
        const size_t logged = Count(engine.LogText(), line);
        hgeStringTable& t =
            Load("[HGESTRINGTABLE]\nBEFORE=\"kept\"\n" + c.broken + (c.atEnd ? "" : "AFTER=\"lost\"\n"));
        EXPECT_EQ(Text(t, "BEFORE"), "kept");
        EXPECT_EQ(t.GetString("AFTER"), nullptr);
        EXPECT_EQ(t.GetString("OPEN"), nullptr);
        EXPECT_EQ(Count(engine.LogText(), line), logged + 1);
    }
}

TEST_F(hgeStringTableTest, AFileWithoutTheHeaderIsEmpty) {
    // The last input has a valid header behind a UTF-8 byte order mark, which is enough for it not
    // to be recognised.
    for (const char* bytes : {"KEY=\"x\"\n", "", "[HGESTRINGTABL]\nKEY=\"x\"\n", "\xEF\xBB\xBF[HGESTRINGTABLE]\nKEY=\"x\"\n"}) {
        SCOPED_TRACE(bytes);
        hgeStringTable& t = Load(bytes);
        EXPECT_EQ(t.GetString("KEY"), nullptr);
    }
    EXPECT_TRUE(engine.LogContains(kIncorrect));
}

TEST_F(hgeStringTableTest, AMissingFileIsEmptyAndLogged) {
    hgeStringTable t(engine.Path("Text/None.txt").c_str());
    EXPECT_EQ(t.GetString("KEY"), nullptr);
    EXPECT_TRUE(engine.LogContains("None.txt"));
}
