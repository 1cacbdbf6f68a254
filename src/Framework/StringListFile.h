// A text file read as a list of lines (line ends are not kept), and written back the same way.
#pragma once

#include <string>
#include <vector>

class CStringListFile {
public:
    CStringListFile();
    // Reads the data file line by line; a missing file gives no lines.
    explicit CStringListFile(const std::string& fileName);

    std::vector<std::string>& GetLines() { return m_lines; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    // The line at the index; an empty line for an index outside the list.
    const std::string& GetLine(int index) const;

    // Writes the lines separated by line feeds, none after the last; an empty name means the
    // name the list was read from. False when the file cannot be written.
    bool Save(const std::string& fileName = std::string()) const;

private:
    std::vector<std::string> m_lines;
    std::string m_fileName;
};
