/*
 * Checks the free helper functions: path splitting and lookup, number and hex text, text
 * splitting, Bezier keys, opening an address and pixel hits. Most are plain functions run over
 * tables of input and expected output. Tests that need files work in a temporary folder of their
 * own and delete it at the end. The address tests also touch state shared by the whole process,
 * the game log's path and the opener program, and set both before they call OpenURL.
 */
#include "Framework/Utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Framework/Engine/hgeSprite.h"
#include "Framework/Engine/hgeVector.h"
#include "Framework/GameLog.h"
#include "Support/NullEngine.h"
#include "Support/ScopedEnv.h"
#include "Platform/System/OpenUrl.h"

namespace fs = std::filesystem;

namespace {

// The folder name holds the process id, the tag and the running test's name, so parallel runs do
// not collide. Anything left under that name is deleted first. It must be called from inside a
// test, since it asks for the current one.
std::string TempFolder(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() /
                   ("utils-" + std::to_string(::getpid()) + "-" + tag + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// A file that cannot be opened reads as an empty string, so a search in the result simply finds
// nothing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(UtilsFileNameTest, SplitsAtTheLaterOfEitherSeparator) {
    // The path is cut at its last separator of either kind, and only then is the rest cut at its
    // last dot. So "a.b/c" has no extension, because the dot belongs to the folder, and
    // "a\b/c.d.e" gives the folder "a\b", the base name "c.d" and the extension "e".
    struct Case {
        const char* path;
        const char* extension;
        const char* baseName;
        const char* directory;
    } cases[] = {
        {"a.b/c", "", "c", "a.b"},
        {"c.png", "png", "c", ""},
        {"x\\y.z\\w", "", "w", "x\\y.z"},
        {"dir/name.ext", "ext", "name", "dir"},
        {"name.ext", "ext", "name", ""},
        {"a/b\\c", "", "c", "a/b"},
        {"a\\b/c.d.e", "e", "c.d", "a\\b"},
        {"folder/", "", "", "folder"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
        EXPECT_EQ(GetFileBaseName(c.path), c.baseName);
        EXPECT_EQ(GetFileDirectory(c.path), c.directory);
    }
}

TEST(UtilsFileNameTest, FileExistsOnlyForFilesFoundThroughTheResolver) {
    std::string dir = TempFolder("exists");
    fs::create_directories(dir + "/Data/Images");
    std::ofstream(dir + "/Data/Images/Cursor.png") << "x";
    EXPECT_TRUE(FileExists(dir + "/Data/Images/Cursor.png"));
    // Backslashes and wrong case still lead to the file written above.
    EXPECT_TRUE(FileExists(dir + "\\data\\images\\cursor.PNG"));
    EXPECT_FALSE(FileExists(dir + "/Data/Images"));
    EXPECT_FALSE(FileExists(dir + "/Data/Images/missing.png"));
    EXPECT_FALSE(FileExists(""));
    fs::remove_all(dir);
}

TEST(UtilsMakeAbsolutePathTest, PutsTheExecutablesFolderInFrontOfRelativePaths) {
    // The expected value is taken from the running program's link in /proc, then brought to the
    // form the helper uses: backslashes, with one at the end.
    std::string exeFolder = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    for (char& c : exeFolder)
        if (c == '/') c = '\\';
    ASSERT_EQ(GetExecutableFolder(), exeFolder);

    // A drive letter or a leading slash marks a path as absolute, and then only its separators
    // change. Other paths get the program's folder in front, and an empty path becomes that folder
    // itself.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"C:/x/y", "C:\\x\\y"},
        {"data/a.xml", exeFolder + "data\\a.xml"},
        {"data\\a.xml", exeFolder + "data\\a.xml"},
        {"a", exeFolder + "a"},
        {"", exeFolder},
        {"/home/user/a.xml", "\\home\\user\\a.xml"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string path = c.in;
        MakeAbsolutePath(path);
        EXPECT_EQ(path, c.out);
        // Applied again (as a caller that checks only for ":" would), nothing more changes.
        MakeAbsolutePath(path);
        EXPECT_EQ(path, c.out);
    }
}

TEST(UtilsNumberTextTest, ToStringUsesTheDefaultStreamNotation) {
    EXPECT_EQ(ToString(42), "42");
    EXPECT_EQ(ToString(-7L), "-7");
    EXPECT_EQ(ToString(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(ToString(1.5f), "1.5");
    EXPECT_EQ(ToString(100.0), "100");
    EXPECT_EQ(ToString(0.1f), "0.1");
    // A stream prints six significant digits by default, so 1234567 is rounded and changes to
    // exponent form.
    EXPECT_EQ(ToString(1234567.0), "1.23457e+06");
    EXPECT_EQ(ToString(0.00001), "1e-05");
    EXPECT_EQ(ToString(2.0f / 3.0f), "0.666667");
    EXPECT_EQ(ToString("text"), "text");
}

TEST(UtilsNumberTextTest, HexStringsHaveEightUpperCaseDigits) {
    EXPECT_EQ(UIntToHexString(255), "0x000000FF");
    EXPECT_EQ(UIntToHexString(0), "0x00000000");
    EXPECT_EQ(UIntToHexString(0xDEADBEEFu), "0xDEADBEEF");
    EXPECT_EQ(ToHexString(0xFFFFFFFFu), "0xFFFFFFFF");
}

TEST(UtilsNumberTextTest, ASCIItoHEXReadsDigitsOfEitherCase) {
    // Each character shifts the value left by four bits and ORs its digit in: "1f" gives 1, then
    // 16 | 15 = 31. Letters beyond F, such as g and x, count as 15.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"1f", 31},
        {"FF", 255},
        {"g", 15},
        {"x", 15},
        {"", 0},
        {"12345678", 0x12345678},
        {"aBc", 0xABC},
        // Only the last eight digits survive; "0x" counts as the digits 0 and F.
        {"0x1", 0xF1},
        {"0xFF00FF00", static_cast<int>(0xFF00FF00u)},
        {"FFFFFFFFFF", -1},
        {"123456789ABCDEF0", static_cast<int>(0x9ABCDEF0u)},
        // A character below "0" ORs in a negative digit with all upper bits set.
        {" ", -16},
        {"1 ", -16},
        // A byte above 127 is a negative code: 0xE9 is -23, less "0" gives -71.
        {"\xE9", -71},
        // The digit is 8 bits wide: 0x80 is -128, less "0" wraps to 80, which counts as 15.
        {"\x80", 15},
        {"\xAF", 15},
        {"\xB0", -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ASCIItoHEX(c.text), c.value);
    }
    // Null reads like an empty text.
    EXPECT_EQ(ASCIItoHEX(nullptr), 0);
}

TEST(UtilsNumberTextTest, StrEqual) {
    EXPECT_TRUE(StrEqual("a", "a"));
    EXPECT_FALSE(StrEqual("a", "A"));
    EXPECT_FALSE(StrEqual("a", nullptr));
}

TEST(UtilsTextSplitTest, NormalizeSpacesTrimsAndCollapsesBlanksOnly) {
    EXPECT_EQ(NormalizeSpaces("   a    b  c  "), "a b c");
    // A tab is not a blank here. It is neither trimmed nor merged with the spaces next to it.
    EXPECT_EQ(NormalizeSpaces("\ta \t b"), "\ta \t b");
    EXPECT_EQ(NormalizeSpaces("    "), "");
}

TEST(UtilsTextSplitTest, ExplodeStringKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    // The outer blanks are gone from the pieces, but the empty piece between the two commas stays.
    EXPECT_EQ(ExplodeString("  a,,b  ", ","), (V{"a", "", "b"}));
    EXPECT_EQ(ExplodeString("a b", ","), (V{"a b"}));
    // Every character of the second argument is a separator by itself.
    EXPECT_EQ(ExplodeString("x;y,z", ";,"), (V{"x", "y", "z"}));
    EXPECT_EQ(ExplodeString("", ","), (V{""}));
    EXPECT_EQ(ExplodeString("a,", ","), (V{"a", ""}));
    // Two blanks would leave an empty piece between the words if the run of blanks were not
    // collapsed before splitting.
    EXPECT_EQ(ExplodeString("one  two", " "), (V{"one", "two"}));
}

TEST(UtilsTextSplitTest, SplitStringKeepsTheSeparatorWithItsPiece) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitString("Hi. How are you? Fine", {".", "!", "?"}), (V{"Hi.", " How are you?", " Fine"}));
    // Where several separators fit at one place the longest wins, whatever their order in the
    // list. Otherwise "Wait.. ok" would be cut after its first dot.
    EXPECT_EQ(SplitString("Wait.. ok", {".", ".."}), (V{"Wait..", " ok"}));
    EXPECT_EQ(SplitString("Wait... ok", {".", "...", ".."}), (V{"Wait...", " ok"}));
    EXPECT_EQ(SplitString("End.", {"."}), (V{"End."}));
    // An empty separator matches nothing, and a text without any separator comes back whole.
    EXPECT_EQ(SplitString("no marks", {"", "."}), (V{"no marks"}));
    // With no separators given there are no pieces, even for a text that is not empty.
    EXPECT_EQ(SplitString("a.b", {}), V{});
    // An empty text gives no pieces here, whereas ExplodeString gives one empty piece.
    EXPECT_EQ(SplitString("", {"."}), V{});
}

namespace {

// Takes the place of an effector for AddBezierKeys, which needs no more than a SetKey method. The
// calls are kept in order, so the test can check how x and y keys alternate.
struct RecordingEffector {
    struct Key {
        int track;
        float time;
        float value;
    };
    std::vector<Key> keys;
    void SetKey(int track, float time, float value) { keys.push_back({track, time, value}); }
};

}  // namespace

TEST(UtilsBezierKeysTest, AddsOnePairPerStepFromStartToEnd) {
    RecordingEffector effector;
    const hgeVector p0(0, 0), p1(100, 0), p3(100, 100), p2(0, 100);
    // The end point is the third argument and the second control point the fourth. Four steps give
    // five points with two keys each, hence ten keys. The duration 2 is divided into steps of 0.5,
    // starting at time 1.
    AddBezierKeys(&effector, p0, p1, p3, p2, 4, 2.0f, 1.0f);
    ASSERT_EQ(effector.keys.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const RecordingEffector::Key& x = effector.keys[2 * i];
        const RecordingEffector::Key& y = effector.keys[2 * i + 1];
        EXPECT_EQ(x.track, 1);
        EXPECT_EQ(y.track, 2);
        EXPECT_FLOAT_EQ(x.time, 1.0f + 0.5f * i);
        EXPECT_EQ(x.time, y.time);
    }
    EXPECT_FLOAT_EQ(effector.keys[0].value, 0.0f);
    EXPECT_FLOAT_EQ(effector.keys[1].value, 0.0f);
    EXPECT_NEAR(effector.keys[8].value, 100.0f, 1e-3);
    EXPECT_NEAR(effector.keys[9].value, 100.0f, 1e-3);
    // Half way: (P0 + 3 P1 + 3 P2 + P3) / 8, so the controls are taken in their argument order.
    EXPECT_FLOAT_EQ(effector.keys[4].value, (0 + 300 + 0 + 100) / 8.0f);
    EXPECT_FLOAT_EQ(effector.keys[5].value, (0 + 0 + 300 + 100) / 8.0f);
}

TEST(UtilsBezierKeysTest, ZeroStepsGiveOneKeyPairAtTheStart) {
    // With zero steps the single key is the start point at the start time, here 3. A negative
    // count gives no keys.
    std::vector<BezierKey> keys = ComputeBezierKeys(1, 2, 3, 4, 5, 6, 7, 8, 0, 1.0f, 3.0f);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].time, 3.0f);
    EXPECT_EQ(keys[0].x, 1.0f);
    EXPECT_TRUE(ComputeBezierKeys(0, 0, 0, 0, 0, 0, 0, 0, -1, 1.0f, 0.0f).empty());
}

TEST(UtilsOpenURLTest, AFailedLaunchWritesAnErrorRow) {
    std::string dir = TempFolder("url");
    // The log is one object for the whole process, so it is pointed at this test's folder before
    // the row is written.
    GetGameLog()->SetPath(dir + "/Log.html");
    GetGameLog()->WriteHeader();
    Platform::SetUrlOpenerProgram("/nonexistent/skellan-no-such-opener");
    // The percent signs must reach the log unchanged, which they would not if the address were
    // used as a format.
    OpenURL("http://example.invalid/%d%s");
    // Null goes back to the default opener, xdg-open found through PATH, which the next test
    // relies on.
    Platform::SetUrlOpenerProgram(nullptr);
    std::string log = ReadFile(dir + "/Log.html");
    EXPECT_NE(log.find("Couldn't run browser with url: http://example.invalid/%d%s"), std::string::npos);
    fs::remove_all(dir);
}

// xdg-open starts but finds nothing to open the address with (status 3): the game's thread
// writes the row on its next look, once.
TEST(UtilsOpenURLTest, AnOpenerThatFailsLaterWritesTheErrorRowOnce) {
    std::string dir = TempFolder("url-status");
    GetGameLog()->SetPath(dir + "/Log.html");
    GetGameLog()->WriteHeader();
    fs::create_directories(dir + "/bin");
    const std::string opener = dir + "/bin/xdg-open";
    // The script starts properly and fails only by its exit status, so OpenURL itself cannot yet
    // know of the failure.
    std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
    // Without the execute permission the script could not start, and the test would no longer
    // cover a late failure.
    fs::permissions(opener, fs::perms::owner_all);
    ScopedEnv env;
    // The test's own folder comes first, so its xdg-open hides one that is installed.
    env.Set("PATH", (dir + "/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")).c_str());
    Platform::SetUrlOpenerProgram(nullptr);

    const std::string row = "Couldn't run browser with url: http://example.invalid/none";
    OpenURL("http://example.invalid/none");
    size_t found = 0;
    // The opener ends in its own time, so the log is looked at up to 1000 times, 10 ms apart,
    // about ten seconds in all. Matches are counted, not just found, so a row written twice would
    // show.
    for (int i = 0; i < 1000 && found == 0; ++i) {
        ReportFailedBrowserLaunches();
        const std::string log = ReadFile(dir + "/Log.html");
        for (size_t at = log.find(row); at != std::string::npos; at = log.find(row, at + 1)) ++found;
        if (found == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(found, 1u);
    // A failure already reported must not be reported by a further look.
    ReportFailedBrowserLaunches();
    std::string log = ReadFile(dir + "/Log.html");
    size_t after = 0;
    for (size_t at = log.find(row); at != std::string::npos; at = log.find(row, at + 1)) ++after;
    EXPECT_EQ(after, 1u);
    // The log lets go of the folder before the folder is deleted.
    GetGameLog()->SetPath("");
    fs::remove_all(dir);
}

TEST(UtilsPixelHitTest, HitsOnlyOpaqueTexelsInsideTheFrame) {
    TestSupport::NullEngine engine;
    HGE* hge = engine.hge();
    HTEXTURE tex = hge->Texture_Create(16, 16);
    ASSERT_NE(tex, 0u);
    DWORD* pixels = hge->Texture_Lock(tex, false);
    ASSERT_NE(pixels, nullptr);
    const int pitch = hge->Texture_GetWidth(tex);
    // Every texel starts as white with alpha 0 and the opaque one is black, so a hit can come only
    // from the alpha byte, not from the colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels[y * pitch + x] = 0x00FFFFFF;
    pixels[5 * pitch + 6] = 0xFF000000;  // the one opaque texel, at (6, 5)
    hge->Texture_Unlock(tex);

    // The frame is the 8 x 8 block at (4, 4); the hot spot is its centre.
    hgeSprite sprite(tex, 4, 4, 8, 8);
    sprite.SetHotSpot(4, 4);
    EXPECT_TRUE(PixelHitTest(&sprite, -2.0f, -3.0f));   // frame (2, 1) = texel (6, 5)
    EXPECT_TRUE(PixelHitTest(&sprite, -1.5f, -2.5f));   // truncated to the same texel
    EXPECT_FALSE(PixelHitTest(&sprite, -1.0f, -3.0f));  // a transparent neighbour
    EXPECT_FALSE(PixelHitTest(&sprite, 4.0f, 0.0f));    // x = width: outside
    // -4.5 + 4 is -0.5, which lies outside the frame, although truncation alone would turn it into
    // column 0.
    EXPECT_FALSE(PixelHitTest(&sprite, -4.5f, 0.0f));   // left of the frame
    EXPECT_FALSE(PixelHitTest(nullptr, 0.0f, 0.0f));
    hge->Texture_Free(tex);
}
