/*
 * Keeps the names still to be found for one task and checks its text keys once, when it is built
 * from them.
 */
#include "Screens/Level/Task.h"

#include <algorithm>

#include "Framework/StringManager.h"
#include "Script/Console.h"

namespace {

// A text the player would never see is told to the developer at once.
void CheckKey(const std::string& key) {
    // Not an error: the plural key is empty when a task is built from its singular key alone.
    if (key.empty()) return;
    StringManager* strings = StringManager::Instance();
    if (!strings->HasString(key)) {
        LogToConsole("ERROR: String \"" + key + "\" was not found in localization");
        ShowConsole();
    } else if (strings->GetString(key).empty()) {
        LogToConsole("WARNING: String \"" + key + "\" has empty localization");
        ShowConsole();
    }
}

}  // namespace

CTask::CTask(const std::string& singularKey, const std::string& pluralKey)
    : m_singularKey(singularKey), m_pluralKey(pluralKey) {
    CheckKey(m_singularKey);
    CheckKey(m_pluralKey);
}

bool CTask::HasObject(const std::string& name) const {
    return std::find(m_objectNames.begin(), m_objectNames.end(), name) != m_objectNames.end();
}

void CTask::OnObjectFound(const std::string& name) {
    // With "a", "b", "a" listed, finding "a" leaves "b", "a": a repeated name must be found once
    // for each entry.
    auto at = std::find(m_objectNames.begin(), m_objectNames.end(), name);
    if (at != m_objectNames.end()) m_objectNames.erase(at);
}
