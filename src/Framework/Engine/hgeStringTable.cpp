/*
 * Loads named texts written as name="text" and looks them up by exact name. The constructor has
 * the engine read the whole file, and Parse walks that buffer once, appending each completed entry
 * to the deque that AddString also extends. GetString searches from the back and hands out a
 * pointer into the entry itself, so writing through it changes the stored text.
 */
#include "Framework/Engine/hgeStringTable.h"

#include <cstring>

#include "Framework/Engine/hge.h"

namespace {

const char kHeader[] = "[HGESTRINGTABLE]";
// sizeof counts the terminating null; without it 16 characters are compared.
const size_t kHeaderLength = sizeof kHeader - 1;

bool IsInlineBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

hgeStringTable::hgeStringTable(const char* filename) {
    if (!filename) return;
    HGE* hge = hgeCreate(HGE_VERSION);
    DWORD size = 0;
    void* data = hge->Resource_Load(filename, &size);
    if (data) {
        if (!Parse(static_cast<const char*>(data), size))
            hge->System_Log("String table %s has incorrect format.", filename);
        hge->Resource_Free(data);
    }
    // A missing file has been reported by the engine's loader.
    hge->Release();
}

hgeStringTable::~hgeStringTable() {}

char* hgeStringTable::GetString(const char* name) {
    if (!name) return nullptr;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->name == name) return &it->text[0];
    return nullptr;
}

void hgeStringTable::AddString(const char* name, const char* text) {
    Entry entry;
    // A longer name is cut to 63 characters, whereas Parse rejects it; GetString then finds only
    // the cut form.
    if (name) entry.name.assign(name, strnlen(name, kMaxNameLength));
    if (text) entry.text = text;
    m_entries.push_back(std::move(entry));
}

bool hgeStringTable::Parse(const char* data, size_t size) {
    if (size < kHeaderLength || std::memcmp(data, kHeader, kHeaderLength) != 0) return false;
    const char* p = data + kHeaderLength;
    const char* end = data + size;
    for (;;) {
        while (p < end && IsBlank(*p)) ++p;
        // Only between entries is the end of the data a success, so a bare header gives an empty
        // table.
        if (p >= end) return true;
        if (*p == ';') {
            while (p < end && *p != '\n') ++p;
            continue;
        }

        Entry entry;
        while (p < end && *p != '=' && !IsBlank(*p)) {
            // Tested before appending: 63 characters pass, a 64th fails.
            if (entry.name.size() == kMaxNameLength) return false;
            entry.name += *p++;
        }
        while (p < end && IsBlank(*p)) ++p;
        if (p >= end || *p != '=') return false;
        ++p;
        while (p < end && IsBlank(*p)) ++p;
        if (p >= end || *p != '"') return false;
        ++p;

        for (;;) {
            if (p >= end) return false;
            char c = *p++;
            if (c == '"') break;
            if (c == '\n') {
                // A line break inside the quotes, with the blanks around it, is one blank.
                // Only blanks of the file are trimmed, never an escaped line break.
                while (!entry.text.empty() && IsInlineBlank(entry.text.back())) entry.text.pop_back();
                while (p < end && IsBlank(*p)) ++p;
                entry.text += ' ';
            } else if (c == '\\') {
                if (p >= end) return false;
                c = *p++;
                // Only n is translated; any other character stands for itself, so \" adds a quote
                // without ending the text.
                entry.text += c == 'n' ? '\n' : c;
            } else {
                entry.text += c;
            }
            if (entry.text.size() > kMaxTextLength) return false;
        }
        // Reached only after the closing quote, so a fault drops just the unfinished entry.
        m_entries.push_back(std::move(entry));
    }
}
