// One line of the level's list of things to find: the text key for one object, the text key for
// more than one, and the names of the scene objects still to be found for it. A plain value,
// copied freely.
#pragma once

#include <string>
#include <vector>

class CTask {
public:
    CTask() = default;
    explicit CTask(const std::string& singularKey, const std::string& pluralKey = std::string())
        : m_singularKey(singularKey), m_pluralKey(pluralKey) {}

    void AddObject(const std::string& name) { m_objectNames.push_back(name); }

    const std::string& GetTextSingular() const { return m_singularKey; }
    const std::string& GetTextPlural() const { return m_pluralKey; }
    const std::vector<std::string>& GetObjectNames() const { return m_objectNames; }

private:
    std::string m_singularKey;
    std::string m_pluralKey;
    std::vector<std::string> m_objectNames;
};
