// The HTML log "Log.html" in the storage folder: one page, rewritten at each run start with a
// machine description, keeping the five previous runs. Each row reopens the file, so the page on
// disk is complete after every row and survives a crash.
#pragma once

#include <string>

class CGameLog {
public:
    CGameLog();
    ~CGameLog();

    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    void WriteHeader();

    // Messages are written as they stand: never used as a format.
    void Info(const std::string& message);
    void Debug(const std::string& message);
    void Error(const std::string& message);
    void Warning(const std::string& message);
    void WriteRow(const std::string& row);

private:
    std::string m_path;
    std::string m_page;
    std::string m_footer;
};

// The one log, made on first use and destroyed at process exit.
CGameLog* GetGameLog();
