/*
 * Installs the crash reporter once and prepares the archive names that its pre-error callback
 * needs. On a crash the callback first shifts the existing archives to free slot 0, then saves the
 * new snapshot there. Installation and callback share the single g_archives object.
 */
#include "Framework/CrashHandler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "Platform/CrashReport/BugTrap.h"
#include "Platform/System/DataPath.h"

namespace {

bool g_installed = false;
CrashArchives g_archives;

bool IsFile(const char* path) {
    struct stat st;
    return ::lstat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool Exists(const char* path) {
    struct stat st;
    return ::lstat(path, &st) == 0;
}

}  // namespace

void CrashArchives::SetFolder(const std::string& folder) {
    std::string base = Platform::NormalizeSlashes(folder);
    // An empty folder means the working folder, not the root.
    if (!base.empty() && base.back() != '/') base += '/';
    m_base = base + "memory.dmp";
    for (int n = 0; n < kCount; ++n) m_names[n] = m_base + std::to_string(n) + ".zip";
}

// Works downward from 4, so that each move finds its target already vacated: 4 replaces 5, 3
// becomes 4, and so on until 0 becomes 1.
void CrashArchives::Rotate() const {
    // The base is empty only before SetFolder has run; even an empty folder name gives
    // "memory.dmp".
    if (m_base.empty()) return;
    // Failures are ignored: the new report is written in any case.
    for (int n = kCount - 2; n >= 0; --n) {
        if (!IsFile(GetName(n))) continue;
        if (Exists(GetName(n + 1))) ::unlink(GetName(n + 1));
        ::rename(GetName(n), GetName(n + 1));
    }
}

const CrashArchives& GetCrashArchives() { return g_archives; }

bool CrashPreErrorHandler(intptr_t) {
    g_archives.Rotate();
    return BT_SaveSnapshot(g_archives.GetSnapshotName());
}

void InstallCrashHandler(const std::string& storageFolder, const std::string& appName) {
    if (g_installed) return;
    g_installed = true;
    g_archives.SetFolder(storageFolder);
    BT_SetAppName(appName.c_str());
    BT_SetPreErrHandler(CrashPreErrorHandler, 0);
    BT_SetActivityType(BTA_SAVEREPORT);
    BT_SetFlags(BTF_DETAILEDMODE | BTF_SCREENCAPTURE);
    BT_InstallSehFilter();
    std::set_terminate(BT_CallCppFilter);
}
