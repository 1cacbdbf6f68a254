// Every text shown to the player by key comes from here. A key the table lacks yields the
// marker "$ NO STRING $" followed by the key, so a missing text shows on screen.
#pragma once

#include <string>

class hgeStringTable;

class StringManager {
public:
    StringManager();
    ~StringManager();

    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    // The process-wide table, created empty on first use and deleted at exit.
    static StringManager* Instance();

    // Replaces the table with the file's, then adds the built-in start-up texts, which win over
    // the file's entries of the same keys.
    void Load(const std::string& fileName);
    // The same without the built-in texts.
    void LoadTable(const char* fileName);

    std::string GetString(const std::string& key) const;
    bool HasString(const std::string& key) const;

private:
    hgeStringTable* m_table;
};
