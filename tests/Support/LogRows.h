// Reading the HTML log back in tests: its rows as "Kind: message", in order.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/GameLog.h"

namespace TestSupport {

// The Info, Warning, Error and Debug rows of an HTML log page, in order, as "Info: text".
inline std::vector<std::string> LogPageRows(const std::string& page) {
    std::vector<std::string> rows;
    const std::string labels[] = {CGameLog::InfoLabel(), CGameLog::WarningLabel(), CGameLog::ErrorLabel(),
                                  CGameLog::DebugLabel()};
    const char* names[] = {"Info: ", "Warning: ", "Error: ", "Debug: "};
    size_t pos = 0;
    for (;;) {
        size_t best = std::string::npos;
        int kind = -1;
        for (int i = 0; i < 4; ++i) {
            size_t at = page.find(labels[i], pos);
            if (at < best) {
                best = at;
                kind = i;
            }
        }
        if (kind < 0) break;
        size_t start = best + labels[kind].size();
        size_t end = page.find("\t</FONT></TD>", start);
        if (end == std::string::npos) break;
        rows.push_back(names[kind] + page.substr(start, end - start));
        pos = end;
    }
    return rows;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// How often what occurs in text, overlaps included.
inline size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

}  // namespace TestSupport
