// The engine's string table: named texts read from a "[HGESTRINGTABLE]" file. The newest entry
// of a name hides older ones.
#pragma once

#include <deque>
#include <string>

class hgeStringTable {
public:
    // Reads the file through the engine; a missing or malformed file is logged and keeps the
    // entries read so far (none for a missing file).
    explicit hgeStringTable(const char* filename);
    ~hgeStringTable();

    hgeStringTable(const hgeStringTable&) = delete;
    hgeStringTable& operator=(const hgeStringTable&) = delete;

    // The text of the newest entry with exactly this name, or null.
    char* GetString(const char* name);
    // Puts a new entry in front; an existing entry of the name is hidden, not replaced.
    void AddString(const char* name, const char* text);

    static const size_t kMaxNameLength = 63;
    static const size_t kMaxTextLength = 8191;

private:
    struct Entry {
        std::string name;
        std::string text;
    };
    // False on a broken file; the entries read before the fault stay.
    bool Parse(const char* data, size_t size);

    // Oldest first; look-ups walk from the back. A deque keeps handed-out texts in place.
    std::deque<Entry> m_entries;
};
