// Crash reporting as the game sets it up: one archive per crash in the storage folder, the last
// six kept as "memory.dmp0.zip" (newest) to "memory.dmp5.zip" (oldest).
#pragma once

#include <cstdint>
#include <string>

// The archive names of one storage folder. They are made once, at installation, so that the
// rotation in a crash needs no allocation.
class CrashArchives {
public:
    static const int kCount = 6;

    // folder may end with either separator, or with none; back slashes become slashes.
    void SetFolder(const std::string& folder);

    // Storage folder + "memory.dmp".
    const std::string& GetBase() const { return m_base; }
    // "memory.dmp" + n + ".zip" in the folder, 0 <= n < kCount.
    const char* GetName(int n) const { return m_names[n].c_str(); }
    // Archive 0, where the new report goes.
    const char* GetSnapshotName() const { return GetName(0); }

    // Moves every archive one number up, dropping the oldest; folders of those names stay.
    // Async-signal-safe.
    void Rotate() const;

private:
    std::string m_base;
    std::string m_names[kCount];
};

// On the first call only: sets the archive names and installs the crash reporter with the
// application name (the window title, Windows-1250). Later calls do nothing.
void InstallCrashHandler(const std::string& storageFolder, const std::string& appName);

// The reporter's pre-error handler: rotates the archives and saves the new one.
bool CrashPreErrorHandler(intptr_t param);

// The archives of the installed handler (empty names before installation).
const CrashArchives& GetCrashArchives();
