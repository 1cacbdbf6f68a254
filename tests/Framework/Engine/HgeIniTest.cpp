// Settings through Ini_*: Windows-profile semantics on the file named by HGE_INIFILE.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Support/NullEngine.h"

namespace {

using TestSupport::NullEngine;

// Opened in binary mode so that line endings arrive exactly as stored, which the comparisons with
// \r\n need on Windows. A file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// GoogleTest makes a new fixture for each test, so no settings pass from one to the next. The
// engine must stay declared above hge, because members are set up in that order and hge is fetched
// from it.
struct HgeIni : ::testing::Test {
    NullEngine engine;
    HGE* hge = engine.hge();
    std::string Ini() { return engine.Path("engine.ini"); }
};

TEST_F(HgeIni, RoundTripAndDefaults) {
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Windowed", 7), 7);  // no file yet
    EXPECT_STREQ(hge->Ini_GetString("SYSTEM", "Name", "none"), "none");
    hge->Ini_SetInt("SYSTEM", "Windowed", 0);
    hge->Ini_SetFloat("SYSTEM", "SoundVolume", 0.5f);
    hge->Ini_SetString("LANGUAGES", "0", "data\\Text\\English.txt");
    hge->Ini_SetInt("SYSTEM", "Windowed", -12);  // replaced in place
    // Section and key names are matched without regard to case, here and in the language lookup
    // below.
    EXPECT_EQ(hge->Ini_GetInt("system", "WINDOWED", 7), -12);
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f), 0.5f);
    EXPECT_STREQ(hge->Ini_GetString("Languages", "0", ""), "data\\Text\\English.txt");
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Missing", 3), 3);
    EXPECT_EQ(hge->Ini_GetInt("NOSECTION", "Windowed", 4), 4);
    // Sections and keys stand in the order of their first write. Windowed keeps its place before
    // SoundVolume although it was written again later, and the float is stored with six decimals.
    EXPECT_EQ(ReadAll(Ini()),
              "[SYSTEM]\nWindowed=-12\nSoundVolume=0.500000\n[LANGUAGES]\n0=data\\Text\\English.txt\n");
    // Nothing is left behind from the replacing writes.
    int files = 0;
    // Counts everything except the log, so a temporary file left beside engine.ini would make it
    // 2.
    for (const auto& e : std::filesystem::directory_iterator(engine.Dir())) files += e.path().filename() != "engine.log";
    EXPECT_EQ(files, 1);
}

// A write changes a single line and leaves comments, spaces, blank lines, \r\n endings and the
// spelling of [System] alone. A new key goes below the last key of its section, before the blank
// line. The last line has no line end, so one must be added before y=2, or the two would run
// together.
TEST_F(HgeIni, WritingKeepsTheRestOfTheFile) {
    const std::string original =
        "; settings\r\n[Other]\r\nKeep = this one \r\n\r\n[System]\r\nLanguage=2\r\n\r\n[Tail]\r\nx=1";
    engine.WriteFile("engine.ini", original);
    hge->Ini_SetInt("SYSTEM", "Language", 3);
    hge->Ini_SetInt("SYSTEM", "SysCursor", 1);
    hge->Ini_SetInt("Tail", "y", 2);
    EXPECT_EQ(ReadAll(Ini()),
              "; settings\r\n[Other]\r\nKeep = this one \r\n\r\n[System]\r\nLanguage=3\r\nSysCursor=1\r\n\r\n"
              "[Tail]\r\nx=1\r\ny=2\r\n");
    EXPECT_STREQ(hge->Ini_GetString("other", "keep", ""), "this one");
}

// The first section and the first key of a name win. Spaces around names and values are dropped,
// and one pair of quotes is removed while the spaces inside it stay.
TEST_F(HgeIni, ReadingIsLenientLikeTheWindowsProfileFunctions) {
    engine.WriteFile("engine.ini",
                     "[A]\n"
                     "  spaced  =   42   \n"
                     "prefix=12abc\n"
                     "word=abc\n"
                     "empty=\n"
                     "float=1.5e1x\n"
                     "comma=0,75\n"
                     "quoted=\"  padded  \"\n"
                     "single='x'\n"
                     "huge=99999999999999\n"
                     "neg=-7\n"
                     ";commented=5\n"
                     "dup=first\n"
                     "dup=second\n"
                     "[a]\n"
                     "late=1\n");
    EXPECT_EQ(hge->Ini_GetInt("A", "spaced", 0), 42);
    EXPECT_EQ(hge->Ini_GetInt("A", "prefix", 0), 12);
    // Text that is no number gives 0, not the default 5. The default is for a value that is
    // missing.
    EXPECT_EQ(hge->Ini_GetInt("A", "word", 5), 0);
    EXPECT_EQ(hge->Ini_GetInt("A", "empty", 5), 5);  // an empty value reads as missing
    EXPECT_STREQ(hge->Ini_GetString("A", "empty", "def"), "");
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("A", "float", 0), 15.0f);
    // Reading stops at the comma, so 0,75 gives 0 and neither 0.75 nor the default.
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("A", "comma", 9), 0.0f);
    EXPECT_STREQ(hge->Ini_GetString("A", "quoted", ""), "  padded  ");
    EXPECT_STREQ(hge->Ini_GetString("A", "single", ""), "x");
    // A number too large for an int stops at the highest int value instead of wrapping round.
    EXPECT_EQ(hge->Ini_GetInt("A", "huge", 0), 2147483647);
    EXPECT_EQ(hge->Ini_GetInt("A", "neg", 0), -7);
    EXPECT_EQ(hge->Ini_GetInt("A", ";commented", 8), 8);
    EXPECT_STREQ(hge->Ini_GetString("A", "dup", ""), "first");
    EXPECT_EQ(hge->Ini_GetInt("A", "late", 6), 6);  // only the first section of a name counts
}

TEST_F(HgeIni, NumbersUseTheDecimalPointWhateverTheLocale) {
    // A null name only asks for the current locale. The result is copied into a string because
    // later setlocale calls may overwrite the buffer it points to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // Where a locale with a decimal comma is installed, the process runs in it meanwhile.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "cs_CZ.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    hge->Ini_SetFloat("S", "v", 0.25f);
    const float read = hge->Ini_GetFloat("S", "v", 0);
    const std::string file = ReadAll(Ini());
    // Put back before the checks, so that the old locale is in force again for them and for later
    // tests. With a decimal comma in use, a careless write would store 0,250000, which reads back
    // as 0.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(file, "[S]\nv=0.250000\n");
    EXPECT_FLOAT_EQ(read, 0.25f);
}

TEST_F(HgeIni, GarbageFileGivesDefaultsAndSurvivesWrites) {
    using namespace std::string_literals;
    // The s suffix makes a std::string of the full literal; as a plain C string it would end at
    // the first of the three zero bytes.
    std::string garbage = "\xFF\xFE[\x01\x02\n[unterminated\n=novalue\n\0\0\0key=1\n[]\n]\n"s;
    // One line of 100000 characters without an equals sign, to show that the length of a line
    // doesn't upset the reader.
    garbage += std::string(100000, 'x');
    garbage += "\n[S]\n=\n";
    engine.WriteFile("engine.ini", garbage);
    // The only key=1 stands before [S] and behind zero bytes, so it must not be found here.
    EXPECT_EQ(hge->Ini_GetInt("S", "key", 3), 3);
    EXPECT_EQ(hge->Ini_GetInt("unterminated", "key", 4), 4);
    EXPECT_STREQ(hge->Ini_GetString("", "", "d"), "d");
    hge->Ini_SetInt("S", "key", 9);
    EXPECT_EQ(hge->Ini_GetInt("S", "key", 3), 9);
    // The first four bytes have to come through the write unchanged, unreadable as they are.
    EXPECT_EQ(ReadAll(Ini()).substr(0, 4), garbage.substr(0, 4));
}

// Two ways to have no usable file: a path in a folder that doesn't exist, and no name at all. In
// both the value is not kept in memory either, so reading it back gives the default.
TEST_F(HgeIni, NoFileNamedOrUnwritableFolder) {
    hge->System_SetState(HGE_INIFILE, engine.Path("no/such/folder/app.ini").c_str());
    hge->Ini_SetInt("S", "k", 1);  // cannot be written: logged, nothing else
    EXPECT_EQ(hge->Ini_GetInt("S", "k", 2), 2);
    EXPECT_TRUE(engine.LogContains("Can't write settings file"));
    hge->System_SetState(HGE_INIFILE, nullptr);
    hge->Ini_SetInt("S", "k", 1);
    EXPECT_EQ(hge->Ini_GetInt("S", "k", 5), 5);
    // A null section and a null default are accepted, and the result is still a string that can be
    // read.
    EXPECT_STREQ(hge->Ini_GetString(nullptr, "k", nullptr), "");
}

}  // namespace
