// Fixture for tests of the script host and of code that reports through it: a temporary folder
// of its own (unique per process and test) with the HTML log "Log.html" in it, and the rows this
// test wrote to that log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/GameLog.h"
#include "Support/LogRows.h"

namespace TestSupport {

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ScriptLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("scriptlog-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GetGameLog()->SetPath((folder / "Log.html").string());
        GetGameLog()->WriteHeader();
        // Rows that waited for a log file before this test are not this test's.
        m_baseline = LogPageRows(ReadWholeFile(folder / "Log.html")).size();
    }

    void TearDown() override {
        // The log is process-wide; it must not go on writing into a removed folder.
        GetGameLog()->SetPath("");
        std::filesystem::remove_all(folder);
    }

    // This test's rows, as "Info: text".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows = LogPageRows(ReadWholeFile(folder / "Log.html"));
        rows.erase(rows.begin(), rows.begin() + static_cast<long>(std::min(m_baseline, rows.size())));
        return rows;
    }

    // This test's Error rows' messages.
    std::vector<std::string> ErrorRows() const {
        std::vector<std::string> errors;
        for (const std::string& row : Rows())
            if (row.compare(0, 7, "Error: ") == 0) errors.push_back(row.substr(7));
        return errors;
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;

private:
    size_t m_baseline = 0;
};

}  // namespace TestSupport
