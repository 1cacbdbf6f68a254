/*
 * Exercises the string table with small language files that the null engine writes into its own
 * folder. Two ways in are contrasted: Load, after which a fixed set of built-in texts is present
 * and wins over the file, and LoadTable, which gives just what the file holds. The results are
 * read through HasString and GetString, which answer a missing key differently. The fixture builds
 * a fresh engine and a fresh StringManager for each test, so no table carries over between tests.
 */
#include "Framework/StringManager.h"

#include <gtest/gtest.h>

#include "Support/NullEngine.h"

namespace {

// These keys must be present after a Load whatever the file held. The loops over them print the
// key, since a failed check would not otherwise say which one was missing.
const char* const kBuiltInKeys[] = {"NO_SOUND_CARD", "WARNING", "FORCING_FULLSCREEN", "CANNOT_SWITCH_WINDOWED"};

}  // namespace

class StringManagerTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return engine.WriteFile(name, bytes); }
    TestSupport::NullEngine engine;
    StringManager strings;
};

TEST_F(StringManagerTest, BeforeAnyLoadEveryKeyIsTheBareMarker) {
    // With an empty table the marker comes back alone. Once a table is loaded, a miss has the key
    // appended, as with MISSING in the next test.
    EXPECT_EQ(strings.GetString("WARNING"), "$ NO STRING $");
    EXPECT_EQ(strings.GetString(""), "$ NO STRING $");
    EXPECT_FALSE(strings.HasString("WARNING"));
}

TEST_F(StringManagerTest, BuiltInTextsWinOverTheFile) {
    strings.Load(Write("English.txt",
                       "[HGESTRINGTABLE]\n"
                       "WARNING=\"Achtung\"\n"
                       "PAUSE=\"Pause\"\n"
                       "EMPTY=\"\"\n"));
    // The file says "Achtung", yet the built-in text comes back. PAUSE has no built-in counterpart
    // and keeps the file's text.
    EXPECT_EQ(strings.GetString("WARNING"), "Warning!");
    EXPECT_EQ(strings.GetString("PAUSE"), "Pause");
    EXPECT_EQ(strings.GetString("NO_SOUND_CARD"), "Sound card not detected. The game will continue without audio.");
    EXPECT_EQ(strings.GetString("FORCING_FULLSCREEN"),
              "Your screen resolution is not supported for windowed game mode.\nGame will be automatically "
              "switched to full screen.");
    EXPECT_EQ(strings.GetString("CANNOT_SWITCH_WINDOWED"),
              "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported.");
    // A missing key shows with the marker; an empty text is a text.
    EXPECT_EQ(strings.GetString("MISSING"), "$ NO STRING $MISSING");
    EXPECT_FALSE(strings.HasString("MISSING"));
    EXPECT_TRUE(strings.HasString("EMPTY"));
    EXPECT_EQ(strings.GetString("EMPTY"), "");
    // Keys match case-sensitively.
    EXPECT_EQ(strings.GetString("warning"), "$ NO STRING $warning");
    EXPECT_FALSE(strings.HasString("Warning"));
}

TEST_F(StringManagerTest, ASecondLoadReplacesTheWholeTable) {
    strings.Load(Write("a.txt", "[HGESTRINGTABLE]\nFIRST=\"1\"\n"));
    strings.Load(Write("b.txt", "[HGESTRINGTABLE]\nSECOND=\"2\"\n"));
    // FIRST stands only in a.txt, so finding it here would mean that the second load merged
    // instead of replacing.
    EXPECT_FALSE(strings.HasString("FIRST"));
    EXPECT_EQ(strings.GetString("SECOND"), "2");
    for (const char* key : kBuiltInKeys) EXPECT_TRUE(strings.HasString(key)) << key;
}

TEST_F(StringManagerTest, WithoutAUsableFileOnlyTheBuiltInTextsRemain) {
    // Two kinds of unusable input: a file whose entry has no [HGESTRINGTABLE] line before it, and
    // a path where no file was written.
    for (std::string file : {Write("bad.txt", "KEY=\"no header\"\n"), engine.Path("none.txt")}) {
        SCOPED_TRACE(file);
        strings.Load(file);
        EXPECT_FALSE(strings.HasString("KEY"));
        for (const char* key : kBuiltInKeys) EXPECT_TRUE(strings.HasString(key)) << key;
    }
}

TEST_F(StringManagerTest, LoadTableAddsNoBuiltInTexts) {
    strings.LoadTable(Write("a.txt", "[HGESTRINGTABLE]\nWARNING=\"Achtung\"\n").c_str());
    EXPECT_EQ(strings.GetString("WARNING"), "Achtung");
    EXPECT_FALSE(strings.HasString("NO_SOUND_CARD"));
    // A null path empties the table: WARNING was there a moment ago and is now gone.
    strings.LoadTable(nullptr);
    EXPECT_FALSE(strings.HasString("WARNING"));
}

TEST_F(StringManagerTest, InstanceIsOneObject) {
    EXPECT_EQ(StringManager::Instance(), StringManager::Instance());
    // The fixture's manager is separate from the shared instance, so the loads in these tests
    // leave the shared table alone.
    EXPECT_NE(StringManager::Instance(), &strings);
}

// The sample language file carries the built-in texts, word for word, and reads cleanly.
TEST_F(StringManagerTest, SampleEnglishTableHoldsTheStartUpTexts) {
    StringManager builtIn;
    // Loading a path without a file leaves just the built-in texts, which makes this manager the
    // reference for the comparison.
    builtIn.Load(engine.Path("none.txt"));
    strings.LoadTable(SKELLAN_SOURCE_DIR "/data/Text/English.txt");
    for (const char* key : kBuiltInKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(strings.HasString(key));
        EXPECT_EQ(strings.GetString(key), builtIn.GetString(key));
    }
    EXPECT_FALSE(engine.LogContains("English.txt"));
}
