#include "Platform/System/KnownFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace Platform {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME")) {
        if (*home) return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd pw;
    struct passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return std::string();
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are invalid
// by the XDG rules and ignored), otherwise the default under the home folder.
std::string XdgFolder(const char* variable, const char* homeDefault) {
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return WithoutTrailingSlashes(v);
    std::string home = HomeFolder();
    if (home.empty()) return std::string();
    return WithoutTrailingSlashes(home) + "/" + homeDefault;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    if (IsFolder(path)) return true;
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string prefix = path.substr(0, pos);
        if (prefix.empty() || prefix.back() == '/') continue;
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    return IsFolder(path);
}

}  // namespace

bool CreateFolders(const std::string& path) { return MakeFolders(path, 0777); }

bool GetKnownFolder(int folderId, std::string& path) {
    std::string folder;
    switch (folderId) {
    case FolderAppData: folder = XdgFolder("XDG_DATA_HOME", ".local/share"); break;
    case FolderLocalAppData: folder = XdgFolder("XDG_STATE_HOME", ".local/state"); break;
    // Machine-wide program state. XDG_DATA_DIRS names read-only shared data, so it is no match
    // for a folder the game wants to write; the game tests writability and moves on.
    case FolderCommonAppData: folder = "/var/lib"; break;
    default: return false;
    }
    // The XDG rules ask for 0700 on base folders the program creates itself.
    if (!MakeFolders(folder, 0700)) return false;
    path = folder;
    return true;
}

}  // namespace Platform
