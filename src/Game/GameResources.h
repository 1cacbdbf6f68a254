// The game's own fonts, music and sounds, loaded once the engine has started. The application
// loads the early fonts and the audio before it sets its cursor, and the late fonts after.
//
// A file that does not open leaves its name without a font or a track. Each load reports the
// files of its set that do not open in one Warning row, so a data folder that lacks many of them
// (most sounds belong to levels that may not be installed) does not bury the log.
#pragma once

#include <string>
#include <vector>

class AudioManager;

enum class GameFontSet {
    Early,  // "Options", "Comics", "Main", "TimesNewRoman13"
    Late,   // "Bookman18", "Bookman18Blue", "Bookman24Orange", "SchoolbookBI31", "Calisto_MT_31",
            // "profile", "System"
};

struct GameFontEntry {
    const char* name;
    const char* file;
    bool white;  // every letter's colour set to 0xFFFFFFFF
    bool setTracking;
    float tracking;
    bool setSpacing;
    float spacing;
};

struct GameTrackEntry {
    std::string name;
    std::string file;
};

const std::vector<GameFontEntry>& GameFonts(GameFontSet set);
// In loading order.
const std::vector<GameTrackEntry>& GameMusic();
const std::vector<GameTrackEntry>& GameSounds();

// Adds the set's fonts to the font registry.
void LoadGameFonts(GameFontSet set);
// Loads the music, then the sounds, into the audio manager; nothing without one.
void LoadGameAudio(AudioManager* audio);
