/*
 * Keeps a single process-wide map from name to owned font, which Add, Find and DeleteAll all reach
 * through Instance.
 */
#include "Framework/FontRegistry.h"

#include "Framework/hgeFontEx.h"

FontRegistry::FontMap& FontRegistry::Instance() {
    static FontMap fonts;
    return fonts;
}

void FontRegistry::Add(const std::string& name, const std::string& fileName) {
    FontMap& fonts = Instance();
    auto it = fonts.find(name);
    if (it != fonts.end()) {
        delete it->second;
        // Cleared before the new font is built, so a constructor that throws leaves null here, not
        // a freed pointer.
        it->second = nullptr;
    }
    fonts[name] = new hgeFontEx(fileName.c_str(), false);
}

hgeFontEx* FontRegistry::Find(const std::string& name) {
    FontMap& fonts = Instance();
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

void FontRegistry::DeleteAll() {
    for (auto& entry : Instance()) {
        delete entry.second;
        entry.second = nullptr;
    }
}
