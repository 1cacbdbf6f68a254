/*
 * Keeps the tables of fonts, music and sounds and loads each entry whose file opens. Fonts go into
 * the font registry and then receive the settings of their own table row; music and sounds share
 * one loop, LoadTracks, which is told which AudioManager member to call. Both ways probe a file
 * first, gather the ones that do not open and pass them to ReportMissing after the loop. The
 * tables are function-local statics, built on the first call and never changed, so the references
 * handed out stay valid while the program runs.
 */
#include "Game/GameResources.h"

#include <cstdio>

#include "Framework/AudioManager.h"
#include "Framework/FontRegistry.h"
#include "Framework/GameLog.h"
#include "Framework/hgeFontEx.h"
#include "Platform/System/DataPath.h"

namespace {

// Handed to the audio manager for every track, music and sounds alike; the tables carry no volume
// of their own.
const float kTrackVolume = 0.999f;

// Probes by opening and closing at once. A true result says nothing about the content, so the
// loaders can still fail on a damaged file.
bool FileOpens(const std::string& file) {
    FILE* f = Platform::OpenDataFile(file, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// One row for all the files of a load that do not open; each file named once.
void ReportMissing(const std::string& what, const std::vector<std::string>& files) {
    // A load with nothing missing writes no row at all.
    if (files.empty()) return;
    // For one missing early font the row reads: Fonts not loaded, their files do not open (1):
    // data\Font\main.fnt (Main).
    std::string row = what + " (" + std::to_string(files.size()) + "):";
    for (const std::string& file : files) row += " " + file;
    GetGameLog()->Warning(row);
}

// Flattens a table grouped by folder into name and path pairs, so that a folder is written once
// however many sounds it holds.
std::vector<GameTrackEntry> MakeSounds() {
    struct Folder {
        // Goes into the path only. A prefix such as 1_ is not added to the name, so it has to be
        // written out in the sound's own row.
        const char* folder;
        std::vector<std::pair<const char*, const char*>> sounds;  // name, file stem (null: the name)
    };
    // Row order is loading order. In folder 1, Steam has no stem and becomes
    // data\Sound\1\Steam.ogg, while 1_MuseumDoorOpen keeps that name but loads
    // data\Sound\1\MuseumDoorOpen.ogg.
    const std::vector<Folder> folders = {
        {"Common",
         {{"Hint", nullptr},
          {"ObjectFound", nullptr},
          {"Penalty", nullptr},
          {"WrongClick", nullptr},
          {"BubbleExplosion", nullptr},
          {"ToolSet", nullptr},
          {"ToolApply", nullptr},
          {"MenuButtonClick", nullptr}}},
        {"1", {{"Steam", nullptr}, {"1_MuseumDoorOpen", "MuseumDoorOpen"}}},
        {"2", {{"FramedPaintingDoor", nullptr}, {"2_PaintingFall", "PaintingFall"}, {"2_Electricity", "Electricity"}}},
        {"3", {{"3_OpenDoor", nullptr}, {"3_OpenSafe", nullptr}}},
        {"4", {{"4_DartsFall", "DartsFall"}, {"4_DrawerOpen", "DrawerOpen"}, {"4_CasketOpen", "CasketOpen"}}},
        {"5", {{"5_GetReel", nullptr}, {"5_OpenRadar", nullptr}}},
        {"6",
         {{"6_OpenWardrobe", nullptr},
          {"6_GramophoneOpen", "GramophoneOpen"},
          {"6_TV", "TV"},
          {"6_GramophoneComplete", "GramophoneComplete"}}},
        {"7", {{"7_TakePhoto", nullptr}}},
        {"8",
         {{"8_OpenBarrel", "OnBarrelOpen"},
          {"8_Fire", nullptr},
          {"8_OpenOven", nullptr},
          {"8_ExtinguishFire", nullptr},
          {"8_AshRemove", "AshRemove"}}},
        {"9", {{"9_Commutator", "Commutator"}}},
        {"10", {{"10_OpenGate", nullptr}}},
        {"11",
         {{"11_OpenPhoneBox", nullptr},
          {"11_OpenPhone", nullptr},
          {"11_PhoneButton_1", nullptr},
          {"11_PhoneButton_2", nullptr},
          {"11_PhoneButton_3", nullptr},
          {"11_PhoneButton_4", nullptr},
          {"11_PhoneButton_5", nullptr},
          {"11_PhoneButton_6", nullptr},
          {"11_PhoneButton_7", nullptr},
          {"11_PhoneButton_8", nullptr},
          {"11_PhoneButton_9", nullptr},
          {"11_BatApplied", nullptr},
          {"11_RepeatSuccess", nullptr},
          {"11_RepeatFail", nullptr}}},
        {"12", {{"12_HangerFall", "HangerFall"}}},
        {"13", {{"13_HideCoverRemove", "HideCoverRemove"}}},
        {"14", {{"14_NumberAppear", "NumberAppear"}, {"14_PillPlace", "PillPlace"}, {"14_WeightPlace", "WeightPlace"}}},
        {"15",
         {{"15_ChemicalAggregateStart", "ChemicalAggregateStart"},
          {"15_RetortDarken", "RetortDarken"},
          {"15_DropOnPaper", "DropOnPaper"}}},
        {"17", {{"17_HelmetFall", "HelmetFall"}, {"17_FirePlace", "FirePlace"}}},
        {"18", {{"18_SlingShot", "SlingShot"}}},
        {"19", {{"19_ClockRingsPingBreaks", "ClockRingsPingBreaks"}, {"19_DeviceComplete", "DeviceComplete"}}},
        {"20", {{"20_Thimble_in", nullptr}, {"20_Thimble_out", nullptr}}},
        {"21", {{"21_GlassBreak", "GlassBreak"}}},
        {"22", {{"22_OpenGarage", nullptr}}},
        {"23", {{"23_PickUpCar", nullptr}}},
        {"24", {{"24_HatchDoorOpen", "HatchDoorOpen"}}},
        {"25", {{"25_Hanoi_in", nullptr}, {"25_Hanoi_out", nullptr}, {"25_Radiator", "Radiator"}}},
        {"26", {{"26_AnvilFall", nullptr}, {"26_Wardrobe", "Wardrobe"}}},
        {"27", {{"27_BookFall", nullptr}}},
        {"28", {{"28_Coockoo", nullptr}, {"28_TVSet", nullptr}}},
        {"31", {{"31_CrossbowShot", "CrossbowShot"}}},
        {"32", {{"32_TriangleOpen", "TriangleOpen"}}},
        {"34", {{"34_ElevatorUp", "ElevatorUp"}, {"34_LeverPress", "LeverPress"}, {"34_ButtonPress", "ButtonPress"}}},
        {"35", {{"35_DoorOpen", "DoorOpen"}, {"35_GearsStart", "GearsStart"}, {"35_GlobeOpen", "GlobeOpen"}}},
        {"36", {{"36_DropFalls", "DropFalls"}, {"36_DevicesWork", "DevicesWork"}}},
        {"award", {{"Award_intro", "intro"}, {"Award_gallop", "gallop"}, {"Award_final", "final"}}},
        {"Movie",
         {{"SkellanTalking", nullptr},
          {"KidTalking", nullptr},
          {"WifeTalking", nullptr},
          {"MuseumDirector", nullptr},
          {"ChannelSwitch", nullptr}}},
        {"Outro", {{"OnSalute", nullptr}}},
    };
    std::vector<GameTrackEntry> sounds;
    for (const Folder& folder : folders)
        for (const auto& sound : folder.sounds)
            sounds.push_back({sound.first, std::string("data\\Sound\\") + folder.folder + "\\" +
                                               (sound.second ? sound.second : sound.first) + ".ogg"});
    return sounds;
}

// The member pointer lets music and sounds share the probing and the report. What the load call
// returns is not looked at, so one bad track does not stop the rest.
void LoadTracks(const std::vector<GameTrackEntry>& tracks, const std::string& what,
                bool (AudioManager::*load)(const std::string&, const std::string&, float), AudioManager* audio) {
    std::vector<std::string> missing;
    for (const GameTrackEntry& track : tracks) {
        // The audio manager reports files that open but do not decode; files that do not open
        // are reported together below.
        if (!FileOpens(track.file)) {
            missing.push_back(track.file);
            continue;
        }
        (audio->*load)(track.name, track.file, kTrackVolume);
    }
    ReportMissing(what, missing);
}

}  // namespace

// Rows are filled by position in the field order of GameFontEntry: name, file, white, setTracking,
// tracking, setSpacing, spacing. A new field in the middle of that struct would shift the values
// of every row.
const std::vector<GameFontEntry>& GameFonts(GameFontSet set) {
    // Options, for example, is made white and gets tracking -8; its last 0 is a filler, because
    // the flag before it is false.
    static const std::vector<GameFontEntry> early = {
        {"Options", "data\\Font\\options.fnt", true, true, -8, false, 0},
        {"Comics", "data\\Font\\SchoolbookBI31.fnt", true, true, -1, true, 0.7f},
        {"Main", "data\\Font\\main.fnt", false, true, 10, false, 0},
        {"TimesNewRoman13", "data\\Font\\TimesNewRoman13.fnt", false, true, -4, false, 0},
    };
    // SchoolbookBI31 uses the same file and settings as Comics in the early set; the two differ in
    // name only.
    static const std::vector<GameFontEntry> late = {
        {"Bookman18", "data\\Font\\Bookman18.fnt", true, true, -5, true, 0.67f},
        {"Bookman18Blue", "data\\Font\\Bookman18Blue.fnt", true, true, -5, true, 0.7f},
        {"Bookman24Orange", "data\\Font\\Bookman24Orange.fnt", true, true, -3, true, 1.0f},
        {"SchoolbookBI31", "data\\Font\\SchoolbookBI31.fnt", true, true, -1, true, 0.7f},
        {"Calisto_MT_31", "data\\Font\\Calisto_MT_31.fnt", true, true, -4, true, 0.7f},
        {"profile", "data\\Font\\profile.fnt", true, false, 0, false, 0},
        {"System", "data\\Font\\System.fnt", false, false, 0, false, 0},
    };
    // Anything other than Early selects the late table, so a third set would need its own case
    // here.
    return set == GameFontSet::Early ? early : late;
}

const std::vector<GameTrackEntry>& GameMusic() {
    static const std::vector<GameTrackEntry> music = {
        {"music1", "data\\Music\\music_1.ogg"}, {"music2", "data\\Music\\music_2.ogg"},
        {"music3", "data\\Music\\music_3.ogg"}, {"intro", "data\\Music\\intro.ogg"},
        {"menu", "data\\Music\\menu.ogg"},
    };
    return music;
}

const std::vector<GameTrackEntry>& GameSounds() {
    // MakeSounds runs once, on the first call; later calls return the same vector.
    static const std::vector<GameTrackEntry> sounds = MakeSounds();
    return sounds;
}

// Safe to extend by adding table rows: an entry that cannot be loaded is passed over and the ones
// after it are still handled.
void LoadGameFonts(GameFontSet set) {
    std::vector<std::string> missing;
    for (const GameFontEntry& entry : GameFonts(set)) {
        if (!FileOpens(entry.file)) {
            // The name is added because two entries may share one file, as Comics and
            // SchoolbookBI31 do.
            missing.push_back(std::string(entry.file) + " (" + entry.name + ")");
            continue;
        }
        FontRegistry::Add(entry.name, entry.file);
        // The font is looked up again by name to be set up; if the registry has none under it,
        // there is nothing to adjust.
        hgeFontEx* font = FontRegistry::Find(entry.name);
        if (!font) continue;
        // Opaque white: full alpha, red, green and blue.
        if (entry.white) font->SetColor(0xFFFFFFFF);
        // The flags separate a value of 0 from no value: when a flag is false the setter is not
        // called and the font keeps what it was loaded with.
        if (entry.setTracking) font->SetTracking(entry.tracking);
        if (entry.setSpacing) font->SetSpacing(entry.spacing);
    }
    ReportMissing("Fonts not loaded, their files do not open", missing);
}

void LoadGameAudio(AudioManager* audio) {
    if (!audio) return;
    // Two separate calls, so missing music and missing sounds are reported in separate rows.
    LoadTracks(GameMusic(), "Music not loaded, its files do not open", &AudioManager::LoadMusic, audio);
    LoadTracks(GameSounds(), "Sounds not loaded, their files do not open", &AudioManager::LoadSound, audio);
}
