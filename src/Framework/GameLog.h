// The HTML log "Log.html" in the storage folder: one page, rewritten at each run start with a
// machine description, keeping the five previous runs. Each row reopens the file, so the page on
// disk is complete after every row and survives a crash.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// What the run block says about the machine (see SystemReport.h).
struct MachineDescription {
    std::string computerName;
    std::string os;
    std::string language;
    std::string processor;
    std::string video;
    std::string memory;
};

class CGameLog {
public:
    CGameLog();
    ~CGameLog();

    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    // Starts the run: keeps up to five earlier runs, writes this run's block.
    void WriteHeader();

    // Messages are written as they stand: never used as a format, never escaped.
    void Info(const std::string& message);
    void Debug(const std::string& message);
    void Error(const std::string& message);
    void Warning(const std::string& message);
    // row: the kind's label followed by the message.
    void WriteRow(const std::string& row);

    const std::string& GetPage() const { return m_page; }
    const std::string& GetFooter() const { return m_footer; }

    // Rows written before the path is set wait here (the start-up scripts run that early) and
    // go out right after the next run block. Bounded so a log with no file cannot grow forever.
    static constexpr size_t kMaxPendingRows = 256;
    size_t GetPendingRowCount() const { return m_pending.size(); }

    // The fixed texts of the page.
    static std::string Head();
    static std::string Footer();
    static std::string InfoLabel();
    static std::string DebugLabel();
    static std::string ErrorLabel();
    static std::string WarningLabel();
    static std::string BuildRow(const std::string& row, const std::tm& localTime);
    static std::string BuildRunBlock(const std::tm& localTime, const MachineDescription& machine);

    // Seams for tests: the clock and the machine description (defaults: local time, the system
    // report).
    void SetClock(std::function<std::tm()> clock);
    void SetMachineDescriber(std::function<MachineDescription()> describe);

private:
    std::tm Now() const;
    bool WriteRowToFile(const std::string& fullRow);

    std::string m_path;
    std::string m_page;
    std::string m_footer;
    std::vector<std::string> m_pending;
    std::function<std::tm()> m_clock;
    std::function<MachineDescription()> m_describe;
};

// The one log, made on first use and destroyed at process exit.
CGameLog* GetGameLog();
