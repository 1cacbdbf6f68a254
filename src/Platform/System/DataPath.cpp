/*
 * Finds files on a case-sensitive file system from paths written with either slash and in any
 * letter case. ResolveDataPath tries the path as given, then walks it component by component, with
 * FindEntry supplying the spelling on disk inside the folder resolved so far.
 * ResolvePathOrNormalize adds a fallback for files that don't exist yet, which OpenDataFile needs
 * for writing; ReadDataFile accepts only a path that resolves. Nothing is cached, so every lookup
 * asks the disk again.
 */
#include "Platform/System/DataPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace Platform {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An empty dir stands for the current directory and keeps the result relative; the root is special
// so that it doesn't give "//name".
std::string Join(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
}

// Whether path names something that can be opened; a folder where one is needed.
bool Usable(const std::string& path, bool folder) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (!folder || S_ISDIR(st.st_mode));
}

// The entry of folder dir that equals name ignoring case (an exact match preferred) and can be
// used: a component that another one follows must be a folder, so "file/.." and a looping link
// never count as found.
bool FindEntry(const std::string& dir, const std::string& name, bool folder, std::string& found) {
    if (Usable(Join(dir, name), folder)) {
        found = name;
        return true;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    // If several entries differ only in case, the first usable one in readdir order wins.
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0 && Usable(Join(dir, e->d_name), folder)) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

}  // namespace

// Empty pieces are dropped, so "/a//b/" gives "a" and "b"; the caller must remember the leading
// slash itself.
std::vector<std::string> SplitPathComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

std::string NormalizeSlashes(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

bool ResolveDataPath(const std::string& path, std::string& out) {
    std::string norm = NormalizeSlashes(path);
    // Set before any test, so that on failure out holds the normalized path.
    out = norm;
    if (norm.empty()) return false;
    if (Exists(norm)) return true;

    bool absolute = norm[0] == '/';
    std::string cur = absolute ? "/" : "";
    const std::vector<std::string> parts = SplitPathComponents(norm);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Only the last component may be a plain file.
        const bool folder = i + 1 < parts.size();
        if (parts[i] == "." || parts[i] == "..") {
            cur = Join(cur, parts[i]);
            if (!Usable(cur, folder)) return false;
            continue;
        }
        std::string found;
        if (!FindEntry(cur, parts[i], folder, found)) return false;
        cur = Join(cur, found);
    }
    out = cur;
    return true;
}

std::string ResolvePathOrNormalize(const std::string& path) {
    std::string out;
    if (ResolveDataPath(path, out)) return out;
    // Resolve the folder part so a new file lands in the existing folder of another case.
    std::string norm = NormalizeSlashes(path);
    size_t slash = norm.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return norm;
    std::string dir;
    // For "Save\new.dat" with a folder "save", slash is 4 and the result is "save" + "/new.dat".
    if (ResolveDataPath(norm.substr(0, slash), dir)) return dir + norm.substr(slash);
    return norm;
}

FILE* OpenDataFile(const std::string& path, const char* mode) {
    return std::fopen(ResolvePathOrNormalize(path).c_str(), mode);
}

bool ReadDataFile(const std::string& path, std::vector<char>& out) {
    out.clear();
    std::string resolved;
    if (!ResolveDataPath(path, resolved)) return false;
    struct stat st;
    // Opening a directory for reading can succeed and a FIFO could block, so only regular files
    // pass.
    if (stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(resolved.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 at the end and on an error alike; after an error out keeps the bytes already
    // read.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace Platform
