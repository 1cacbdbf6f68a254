// The sample data the game application loads at start: every font, music track and common
// sound it names, the resources its cursor and the loading screen ask for, and the Czech and
// English string tables with every key that the program and the sample scripts look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/StringManager.h"
#include "Game/GameResources.h"
#include "Platform/System/CodePage.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"

namespace fs = std::filesystem;

namespace {

// This and DataFile both start from SKELLAN_SOURCE_DIR. Paths built either way therefore begin
// with the same text, which the comparison of the Sound folder with the loaded tracks depends on.
const fs::path kData = fs::path(SKELLAN_SOURCE_DIR) / "data";

using TestSupport::ReadWholeFile;

// The game's own spelling of a data path, as a path under data/.
fs::path DataFile(std::string name) {
    // A backslash is an ordinary name character on POSIX, so it has to become a slash before the
    // path can be found. "data\Font\main.fnt" turns into data/Font/main.fnt; names already written
    // with slashes pass unchanged.
    for (char& c : name)
        if (c == '\\') c = '/';
    return fs::path(SKELLAN_SOURCE_DIR) / name;
}

// Two tests walk this list: a font added here must have its bitmap on disk and a glyph for each
// character of the Czech table.
const char* const kFonts[] = {
    "data\\Font\\options.fnt",      "data\\Font\\SchoolbookBI31.fnt", "data\\Font\\main.fnt",
    "data\\Font\\TimesNewRoman13.fnt", "data\\Font\\Bookman18.fnt",   "data\\Font\\Bookman18Blue.fnt",
    "data\\Font\\Bookman24Orange.fnt", "data\\Font\\Calisto_MT_31.fnt", "data\\Font\\profile.fnt",
    "data\\Font\\System.fnt",
};

const char* const kStartUpFiles[] = {
    "data\\Music\\music_1.ogg",
    "data\\Music\\music_2.ogg",
    "data\\Music\\music_3.ogg",
    "data\\Music\\intro.ogg",
    "data\\Music\\menu.ogg",
    "data\\Sound\\Common\\Hint.ogg",
    "data\\Sound\\Common\\ObjectFound.ogg",
    "data\\Sound\\Common\\Penalty.ogg",
    "data\\Sound\\Common\\WrongClick.ogg",
    "data\\Sound\\Common\\BubbleExplosion.ogg",
    "data\\Sound\\Common\\ToolSet.ogg",
    "data\\Sound\\Common\\ToolApply.ogg",
    "data\\Sound\\Common\\MenuButtonClick.ogg",
    "data\\users.xml",
    "data\\Text\\Czech.txt",
    "data\\Text\\English.txt",
    "data/Lua/Screens/Intro.lua",
    "data/Lua/Screens/DialogWrongResolution.lua",
    "data/Lua/Screens/DialogYesNo.lua",
    "data/Lua/Screens/Menu.lua",
};

// Keys the program's own code looks up.
const char* const kProgramKeys[] = {"WARNING",       "NO_SOUND_CARD", "FORCING_FULLSCREEN", "CANNOT_SWITCH_WINDOWED",
                                    "PAUSE",         "PRESS_ANY_KEY"};

// Leading blanks and tabs are dropped so that callers can match an indented line from its first
// character; trailing characters stay.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        // A line of blanks alone has no first character, and substr(npos) would throw, so it
        // becomes an empty string.
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    return lines;
}

// The names the resource script defines.
std::set<std::string> ResourceNames() {
    std::set<std::string> names;
    for (const std::string& line : Lines(ReadWholeFile(kData / "Resource" / "main.res"))) {
        std::istringstream words(line);
        std::string command, name;
        // A line with a single word, such as "{", leaves name empty and is passed over below.
        words >> command >> name;
        for (const char* known : {"Texture", "Sprite", "Animation", "Font", "Particle", "StringTable"})
            if (command == known && !name.empty()) names.insert(name);
    }
    return names;
}

// Plain ASCII ranges keep the result independent of the locale and refuse the bytes of accented
// letters, whether char is signed or not.
bool IsKeyCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// The keys a string-table file defines, in file order.
std::vector<std::string> TableKeys(const fs::path& path) {
    // A vector and not a set, because the caller finds repeated keys by comparing sizes.
    std::vector<std::string> keys;
    for (const std::string& line : Lines(ReadWholeFile(path))) {
        size_t end = 0;
        while (end < line.size() && IsKeyCharacter(line[end])) ++end;
        // For "PAUSE = x" end is 5 and equals is 6, so the key is "PAUSE". In "two words = x" the
        // first character after the blank is 'w', so the line gives no key; a line starting with
        // '=' fails on end being 0.
        const size_t equals = line.find_first_not_of(" \t", end);
        if (end > 0 && equals != std::string::npos && line[equals] == '=') keys.push_back(line.substr(0, end));
    }
    return keys;
}

// Keys the sample scripts look up: GetString's arguments and the task keys (upper case with
// an underscore, as "L1_KEY").
std::set<std::string> ScriptKeys() {
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "Lua")) {
        if (entry.path().extension() != ".lua") continue;
        const std::string text = ReadWholeFile(entry.path());
        // Double quotes are paired in file order with no knowledge of Lua's comments, escapes or
        // single quotes. A script must write its keys as plain double-quoted literals for them to
        // be seen here.
        for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            const size_t close = text.find('"', open + 1);
            if (close == std::string::npos) break;
            const std::string literal = text.substr(open + 1, close - open - 1);
            // "GetString(" is 10 characters long and must touch the quote. Testing open first
            // keeps open - 10 from wrapping round near the start of the file.
            const bool lookedUp = open >= 10 && text.compare(open - 10, 10, "GetString(") == 0;
            // "L1_KEY" counts wherever it stands in a script, while "PAUSE" has no underscore and
            // counts only as an argument of GetString.
            const bool taskKey = !literal.empty() && literal[0] >= 'A' && literal[0] <= 'Z' &&
                                 literal.find('_') != std::string::npos &&
                                 std::all_of(literal.begin(), literal.end(), [](char c) {
                                     return IsKeyCharacter(c) && !(c >= 'a' && c <= 'z');
                                 });
            if (lookedUp || taskKey) keys.insert(literal);
            // The loop's step then searches beyond the closing quote, which would otherwise be
            // taken for the opening of the next literal.
            open = close;
        }
    }
    return keys;
}

// The character codes a font description has glyphs for.
std::set<int> FontCharacters(const fs::path& path) {
    // A line "Char=41," followed by more text gives 0x41, that is 65. Two hexadecimal digits limit
    // the codes to 0 to 255, the range of the bytes they are compared with.
    std::set<int> codes;
    for (const std::string& line : Lines(ReadWholeFile(path)))
        if (line.compare(0, 5, "Char=") == 0 && line.size() > 8 && line[7] == ',')
            codes.insert(std::stoi(line.substr(5, 2), nullptr, 16));
    return codes;
}

// The value of the first line "Name=value" of a description.
std::string Value(const fs::path& path, const std::string& name) {
    // Including the '=' in the comparison keeps a longer name with the same beginning from
    // matching. A missing name and an empty value both return an empty string.
    for (const std::string& line : Lines(ReadWholeFile(path)))
        if (line.compare(0, name.size() + 1, name + "=") == 0) return line.substr(name.size() + 1);
    return std::string();
}

TEST(StartUpDataTest, EveryFileTheGameApplicationLoadsIsThere) {
    for (const char* font : kFonts) {
        SCOPED_TRACE(font);
        const fs::path description = DataFile(font);
        ASSERT_TRUE(fs::is_regular_file(description));
        const std::string bitmap = Value(description, "Bitmap");
        ASSERT_FALSE(bitmap.empty());
        EXPECT_TRUE(fs::is_regular_file(description.parent_path() / bitmap)) << bitmap;
    }
    for (const char* file : kStartUpFiles) EXPECT_TRUE(fs::is_regular_file(DataFile(file))) << file;
    // Every sound and music track the game application loads, and no sound file beside them.
    std::set<fs::path> loaded;
    for (const auto* tracks : {&GameSounds(), &GameMusic()})
        for (const GameTrackEntry& track : *tracks) {
            EXPECT_TRUE(fs::is_regular_file(DataFile(track.file))) << track.file;
            // A file named by several tracks is held once, so the total below counts distinct
            // files and changes with the track tables.
            loaded.insert(DataFile(track.file));
        }
    EXPECT_EQ(loaded.size(), 97u);
    for (const auto& entry : fs::recursive_directory_iterator(kData / "Sound"))
        if (entry.is_regular_file()) {
            // The reverse check: a file under Sound that no track names fails here. The Music
            // folder is not walked.
            EXPECT_EQ(loaded.count(entry.path()), 1u) << entry.path();
        }
}

TEST(StartUpDataTest, TheCursorAndTheLoadingScreensListNameResourcesThatExist) {
    const std::set<std::string> names = ResourceNames();
    // The game's cursor: an animation with its hot spot at the arrow's tip.
    const std::string script = ReadWholeFile(kData / "Resource" / "main.res");
    // The line feed in the search text rules out a longer name that merely begins with
    // CursorArrow.
    const size_t cursor = script.find("Animation CursorArrow\n");
    ASSERT_NE(cursor, std::string::npos);
    const std::string block = script.substr(cursor, script.find('}', cursor) - cursor);
    EXPECT_NE(block.find("hotspot = 0,0\n"), std::string::npos) << block;

    const std::string list = ReadWholeFile(kData / "Screens" / "LoadScreen.xml");
    const std::string open = "<ResourceToCache>", close = "</ResourceToCache>";
    int count = 0;
    for (size_t at = list.find(open); at != std::string::npos; at = list.find(open, at + 1), ++count) {
        const size_t begin = at + open.size();
        const std::string name = list.substr(begin, list.find(close, begin) - begin);
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // Without this, a list with no entries would pass, since the loop would check nothing.
    EXPECT_GT(count, 0);
}

class StringTablesTest : public ::testing::Test {
protected:
    // Declared before the tables, so it is constructed before them and destroyed after them.
    TestSupport::NullEngine engine;
    StringManager czech, english;
};

TEST_F(StringTablesTest, BothTablesHoldEveryKeyTheProgramAndTheScriptsLookUp) {
    czech.Load((kData / "Text" / "Czech.txt").string());
    english.Load((kData / "Text" / "English.txt").string());
    std::set<std::string> keys = ScriptKeys();
    keys.insert(std::begin(kProgramKeys), std::end(kProgramKeys));
    // Six keys come from kProgramKeys, so at least 15 more must come from the scripts; a scan that
    // finds next to nothing fails here.
    EXPECT_GT(keys.size(), 20u);
    for (const std::string& key : keys) {
        EXPECT_TRUE(czech.HasString(key)) << key;
        EXPECT_TRUE(english.HasString(key)) << key;
    }
    // The same keys in both, each once, and every entry read (a broken entry ends the reading).
    const std::vector<std::string> czechKeys = TableKeys(kData / "Text" / "Czech.txt");
    const std::vector<std::string> englishKeys = TableKeys(kData / "Text" / "English.txt");
    // Compared as sets, so the two files may list their keys in different orders.
    EXPECT_EQ(std::set<std::string>(czechKeys.begin(), czechKeys.end()),
              std::set<std::string>(englishKeys.begin(), englishKeys.end()));
    // A key written twice makes the set smaller than the vector.
    EXPECT_EQ(std::set<std::string>(czechKeys.begin(), czechKeys.end()).size(), czechKeys.size());
    for (const std::string& key : czechKeys) {
        EXPECT_TRUE(czech.HasString(key)) << key;
        EXPECT_TRUE(english.HasString(key)) << key;
    }
}

TEST_F(StringTablesTest, CzechTextsAreWindows1250AndEveryFontHasTheirLetters) {
    czech.Load((kData / "Text" / "Czech.txt").string());
    // The literal here is UTF-8, where the accented letters take two bytes each, while the table
    // holds one byte per letter. "PAUZA" below is pure ASCII and needs no conversion.
    EXPECT_EQ(czech.GetString("L1_KEY"), Platform::Utf8ToCp1250("Klíč"));
    EXPECT_EQ(czech.GetString("PRESS_ANY_KEY"), Platform::Utf8ToCp1250("Stiskněte libovolnou klávesu"));
    EXPECT_EQ(czech.GetString("PAUSE"), "PAUZA");

    // Characters are collected as unsigned char, since a signed one would make codes from 0x80 up
    // negative and never match a glyph code. Line feeds are left out, so no font needs a glyph for
    // them.
    std::set<int> used;
    for (const std::string& key : TableKeys(kData / "Text" / "Czech.txt"))
        for (unsigned char c : czech.GetString(key))
            if (c != '\n') used.insert(c);
    // Czech letters beyond ASCII are among them.
    for (const char* letter : {"š", "ř", "č", "ě", "ů", "í"})
        EXPECT_EQ(used.count(static_cast<unsigned char>(Platform::Utf8ToCp1250(letter)[0])), 1u) << letter;
    // Each font must cover the whole table, not just the texts it may show, so a new character in
    // Czech.txt needs a glyph in all ten.
    for (const char* font : kFonts) {
        const std::set<int> glyphs = FontCharacters(DataFile(font));
        for (int c : used) EXPECT_EQ(glyphs.count(c), 1u) << font << " has no glyph for 0x" << std::hex << c;
    }
}

}  // namespace
