// One line of the level's list of things to find: the text key for one object, the text key for
// more than one, and the names of the scene objects still to be found for it. A plain value,
// copied freely.
#pragma once

#include <string>
#include <vector>

struct lua_State;

class CTask {
public:
    CTask() = default;
    // Checks the keys against the string table: a missing or empty text is reported on the
    // developer console, which is then shown. Copies check nothing.
    explicit CTask(const std::string& singularKey, const std::string& pluralKey = std::string());

    void AddObject(const std::string& name) { m_objectNames.push_back(name); }
    bool HasObject(const std::string& name) const;
    // Removes the first occurrence; a name not listed changes nothing.
    void OnObjectFound(const std::string& name);

    const std::string& GetTextSingular() const { return m_singularKey; }
    const std::string& GetTextPlural() const { return m_pluralKey; }
    int GetNumberOfObjects() const { return static_cast<int>(m_objectNames.size()); }
    const std::vector<std::string>& GetObjectNames() const { return m_objectNames; }

private:
    std::string m_singularKey;
    std::string m_pluralKey;
    std::vector<std::string> m_objectNames;
};

// The script class "Task".
void RegisterTask(lua_State* L);
