#include "Framework/GameLog.h"

#include <cstdio>

// First cut: rows are appended. The full page format replaces this.
CGameLog::CGameLog() {}
CGameLog::~CGameLog() {}

void CGameLog::SetPath(const std::string& path) { m_path = path; }
void CGameLog::WriteHeader() {}

void CGameLog::Info(const std::string& message) { WriteRow("Info: " + message); }
void CGameLog::Debug(const std::string& message) { WriteRow("Debug: " + message); }
void CGameLog::Error(const std::string& message) { WriteRow("Error: " + message); }
void CGameLog::Warning(const std::string& message) { WriteRow("Warning: " + message); }

void CGameLog::WriteRow(const std::string& row) {
    if (m_path.empty()) return;
    FILE* f = std::fopen(m_path.c_str(), "ab");
    if (!f) return;
    std::fwrite(row.data(), 1, row.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

CGameLog* GetGameLog() {
    static CGameLog log;
    return &log;
}
