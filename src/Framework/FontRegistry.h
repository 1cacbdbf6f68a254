// The game's fonts by name (case-sensitive). The application fills it at start from the font
// descriptions in "data\Font"; text entities, the task list and the screens look fonts up here.
// The fonts live to the end of the process: the map goes at exit without deleting them, since
// the engine they draw through may already be gone.
#pragma once

#include <map>
#include <string>

class hgeFontEx;

class FontRegistry {
public:
    typedef std::map<std::string, hgeFontEx*> FontMap;

    static FontMap& Instance();
    // Replaces (and deletes) a font already registered under the name; the file is read anew.
    static void Add(const std::string& name, const std::string& fileName);
    // Null when the name is not registered: draw nothing then.
    static hgeFontEx* Find(const std::string& name);
    // Deletes every font; the names stay registered without a font.
    static void DeleteAll();
};
