// The game's fonts, music and sounds as the application loads them after the engine starts: the
// sample data's fonts with their colour, tracking and spacing, the track list, and a game folder
// that lacks files (each one reported once, the rest loaded, nothing else disturbed).
#include "Game/GameResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Framework/AudioManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/hgeFontEx.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Support/NullEngine.h"
#include "Support/ScriptLog.h"

namespace fs = std::filesystem;

namespace {

class GameResourcesTest : public TestSupport::ScriptLogTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScriptLogTest::SetUp());
        saved = fs::current_path();
        FontRegistry::Instance().clear();
    }
    void TearDown() override {
        fs::current_path(saved);
        FontRegistry::DeleteAll();
        FontRegistry::Instance().clear();
        audiere::SetDefaultDeviceOverride(nullptr);
        ScriptLogTest::TearDown();
    }

    // A game folder of the test's own with these files of the sample data, as the working folder.
    void UseGameFolderWith(const std::vector<std::string>& files) {
        const fs::path game = folder / "game";
        for (const std::string& file : files) {
            fs::create_directories((game / file).parent_path());
            fs::copy_file(saved / file, game / file);
        }
        fs::create_directories(game);
        fs::current_path(game);
    }

    std::vector<std::string> WarningRows() const {
        std::vector<std::string> rows;
        for (const std::string& row : Rows())
            if (row.compare(0, 9, "Warning: ") == 0) rows.push_back(row.substr(9));
        return rows;
    }

    // How many rows name the text.
    size_t RowsNaming(const std::string& text) const {
        const std::vector<std::string> rows = Rows();
        return static_cast<size_t>(
            std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; }));
    }

    fs::path saved;
    TestSupport::NullEngine hge;
};

TEST_F(GameResourcesTest, TheSampleFontsLoadWithTheirColourTrackingAndSpacing) {
    struct Expected {
        const char* name;
        float tracking;  // 0 and 1: the font's own values, left unchanged
        float spacing;
    };
    const Expected fonts[] = {
        {"Options", -8, 1},        {"Comics", -1, 0.7f},       {"Main", 10, 1},
        {"TimesNewRoman13", -4, 1}, {"Bookman18", -5, 0.67f},   {"Bookman18Blue", -5, 0.7f},
        {"Bookman24Orange", -3, 1}, {"SchoolbookBI31", -1, 0.7f}, {"Calisto_MT_31", -4, 0.7f},
        {"profile", 0, 1},         {"System", 0, 1},
    };
    LoadGameFonts(GameFontSet::Early);
    EXPECT_EQ(FontRegistry::Find("Bookman18"), nullptr);  // the late set waits
    LoadGameFonts(GameFontSet::Late);
    for (const Expected& expected : fonts) {
        SCOPED_TRACE(expected.name);
        hgeFontEx* font = FontRegistry::Find(expected.name);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->GetSprite('A'), nullptr);  // the description and its image were read
        EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(font->GetTracking(), expected.tracking);
        EXPECT_EQ(font->GetSpacing(), expected.spacing);
    }
    // "Comics" and "SchoolbookBI31" share a file but not a font: each is set on its own.
    EXPECT_NE(FontRegistry::Find("Comics"), FontRegistry::Find("SchoolbookBI31"));
    EXPECT_EQ(FontRegistry::Instance().size(), 11u);
    // The generated fonts leave nothing to report, and the engine log has no font complaints.
    EXPECT_TRUE(WarningRows().empty()) << WarningRows().front();
    EXPECT_FALSE(hge.LogContains("Font ")) << hge.LogText();
}

TEST_F(GameResourcesTest, TheTrackListsNameTheirFilesInTheGamesFolders) {
    const std::vector<GameTrackEntry>& sounds = GameSounds();
    ASSERT_EQ(sounds.size(), 92u);
    EXPECT_EQ(sounds.front().name, "Hint");
    EXPECT_EQ(sounds.front().file, "data\\Sound\\Common\\Hint.ogg");
    EXPECT_EQ(sounds.back().name, "OnSalute");
    EXPECT_EQ(sounds.back().file, "data\\Sound\\Outro\\OnSalute.ogg");
    const struct {
        const char* name;
        const char* file;
    } named[] = {
        {"8_OpenBarrel", "data\\Sound\\8\\OnBarrelOpen.ogg"},
        {"11_PhoneButton_5", "data\\Sound\\11\\11_PhoneButton_5.ogg"},
        {"Award_intro", "data\\Sound\\award\\intro.ogg"},
        {"28_Coockoo", "data\\Sound\\28\\28_Coockoo.ogg"},
    };
    for (const auto& entry : named) {
        auto it = std::find_if(sounds.begin(), sounds.end(), [&](const GameTrackEntry& s) { return s.name == entry.name; });
        ASSERT_NE(it, sounds.end()) << entry.name;
        EXPECT_EQ(it->file, entry.file);
    }
    // Names are unique, so every one of them can be played.
    std::vector<std::string> names;
    for (const GameTrackEntry& sound : sounds) names.push_back(sound.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

    ASSERT_EQ(GameMusic().size(), 5u);
    EXPECT_EQ(GameMusic()[0].name, "music1");
    EXPECT_EQ(GameMusic()[0].file, "data\\Music\\music_1.ogg");
    EXPECT_EQ(GameMusic()[4].name, "menu");
}

TEST_F(GameResourcesTest, MissingFilesAreReportedOnceEachAndTheRestLoads) {
    UseGameFolderWith({"data/Font/main.fnt", "data/Font/main.png", "data/Sound/Common/ObjectFound.ogg"});
    // A sound file that opens but is no sound: the audio manager's own report, not a second one.
    TestSupport::WriteWholeFile(fs::current_path() / "data" / "Sound" / "Common" / "Hint.ogg", "not a sound");

    LoadGameFonts(GameFontSet::Early);
    ASSERT_NE(FontRegistry::Find("Main"), nullptr);
    EXPECT_NE(FontRegistry::Find("Main")->GetSprite('A'), nullptr);
    EXPECT_EQ(FontRegistry::Find("Main")->GetTracking(), 10);
    for (const char* name : {"Options", "Comics", "TimesNewRoman13"}) EXPECT_EQ(FontRegistry::Find(name), nullptr) << name;
    EXPECT_EQ(WarningRows(), std::vector<std::string>{
                                 "Fonts not loaded, their files do not open (3): data\\Font\\options.fnt (Options) "
                                 "data\\Font\\SchoolbookBI31.fnt (Comics) data\\Font\\TimesNewRoman13.fnt (TimesNewRoman13)"});

    audiere::RefPtr<audiere::RecordingDevice> device(new audiere::RecordingDevice);
    audiere::SetDefaultDeviceOverride(device.get());
    AudioManager audio;
    ASSERT_TRUE(audio.OpenDevice());
    LoadGameAudio(&audio);
    ASSERT_NE(audio.FindSound("ObjectFound"), nullptr);
    EXPECT_FLOAT_EQ(audio.FindSound("ObjectFound")->GetVolume(), 0.999f);
    EXPECT_EQ(audio.FindSound("Hint"), nullptr);
    EXPECT_EQ(audio.FindSound("Penalty"), nullptr);
    EXPECT_EQ(audio.FindMusic("menu"), nullptr);
    EXPECT_EQ(RowsNaming("Hint.ogg"), 1u);
    EXPECT_EQ(RowsNaming("data\\Sound\\Common\\Penalty.ogg"), 1u);
    EXPECT_EQ(RowsNaming("data\\Music\\menu.ogg"), 1u);
    EXPECT_EQ(RowsNaming("ObjectFound.ogg"), 0u);
    // One row for the fonts, one for the music, one for the sounds, one for the bad file.
    const std::vector<std::string> warnings = WarningRows();
    ASSERT_EQ(warnings.size(), 4u) << ::testing::PrintToString(warnings);
    EXPECT_EQ(warnings[1].rfind("Music not loaded, its files do not open (5): ", 0), 0u) << warnings[1];
    EXPECT_EQ(warnings[3].rfind("Sounds not loaded, their files do not open (90): ", 0), 0u) << warnings[3];

    // What is missing plays as nothing; what loaded plays.
    audio.PlaySound("Penalty", false);
    audio.PlayMusic("menu", true);
    audio.PlaySound("ObjectFound", false);
    audio.Update(0.01f);
    EXPECT_TRUE(audio.FindSound("ObjectFound")->GetStream()->isPlaying());
    EXPECT_EQ(audio.GetCurrentMusic(), nullptr);
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
    audio.FreeAll();
}

TEST_F(GameResourcesTest, WithoutAnAudioManagerNothingIsLoadedOrReported) {
    LoadGameAudio(nullptr);
    EXPECT_TRUE(Rows().empty()) << Rows().front();
}

}  // namespace
