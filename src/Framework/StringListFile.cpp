/*
 * Splits a data file into lines on load and joins them with line feeds on save, so CR LF input is
 * written back with plain LF and a line end after the last line is dropped. The name given to the
 * constructor is kept even when the read fails, and Save falls back on it.
 */
#include "Framework/StringListFile.h"

#include <cstdio>

#include "Platform/System/DataPath.h"

CStringListFile::CStringListFile() {}

CStringListFile::CStringListFile(const std::string& fileName) : m_fileName(fileName) {
    std::vector<char> bytes;
    if (!Platform::ReadDataFile(fileName, bytes)) return;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            // Files written on Windows end their lines with CR LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only text after the last line feed is left here: "a\nb" and "a\nb\n" both give two lines,
    // while "a\n\nb" keeps its empty middle line.
    if (!line.empty()) m_lines.push_back(line);
}

const std::string& CStringListFile::GetLine(int index) const {
    static const std::string empty;
    if (index < 0 || index >= GetCount()) return empty;
    return m_lines[static_cast<size_t>(index)];
}

bool CStringListFile::Save(const std::string& fileName) const {
    const std::string& target = fileName.empty() ? m_fileName : fileName;
    if (target.empty()) return false;
    FILE* f = Platform::OpenDataFile(target, "wb");
    if (!f) return false;
    bool ok = true;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0 && std::fputc('\n', f) == EOF) ok = false;
        const std::string& line = m_lines[i];
        if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f) != line.size()) ok = false;
        std::fflush(f);
    }
    if (std::fclose(f) != 0) ok = false;
    return ok;
}
