/*
 * Looks texts up by key in a single owned hgeStringTable, which each load replaces as a whole.
 * Load goes through LoadTable and then adds the fixed texts, so these are put back after every
 * call of Load.
 */
#include "Framework/StringManager.h"

#include <memory>

#include "Framework/Engine/hgeStringTable.h"

namespace {

const char kNoString[] = "$ NO STRING $";

struct BuiltInText {
    const char* key;
    std::string text;
};

// The start-up warnings must have a text even without a language file.
const BuiltInText kBuiltInTexts[] = {
    {"NO_SOUND_CARD", "Sound card not detected. The game will continue without audio."},
    {"WARNING", "Warning!"},
    {"FORCING_FULLSCREEN",
     "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to "
     "full screen."},
    {"CANNOT_SWITCH_WINDOWED",
     "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported."},
};

}  // namespace

StringManager::StringManager() : m_table(nullptr) {}

StringManager::~StringManager() { delete m_table; }

StringManager* StringManager::Instance() {
    static std::unique_ptr<StringManager> instance(new StringManager);
    return instance.get();
}

void StringManager::Load(const std::string& fileName) {
    LoadTable(fileName.c_str());
    // m_table cannot be null here: LoadTable either sets a new table or leaves by an exception.
    for (const BuiltInText& pair : kBuiltInTexts) m_table->AddString(pair.key, pair.text.c_str());
}

void StringManager::LoadTable(const char* fileName) {
    delete m_table;
    // Cleared before the new, because a throwing constructor would otherwise leave a deleted
    // pointer for the destructor to delete again.
    m_table = nullptr;
    m_table = new hgeStringTable(fileName ? fileName : "");
}

std::string StringManager::GetString(const std::string& key) const {
    // Before the first load the marker comes without the key.
    if (!m_table) return kNoString;
    if (const char* text = m_table->GetString(key.c_str())) return text;
    return kNoString + key;
}

bool StringManager::HasString(const std::string& key) const {
    return m_table && m_table->GetString(key.c_str()) != nullptr;
}
