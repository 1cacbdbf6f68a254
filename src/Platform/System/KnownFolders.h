// The three known folders the game asks for, on the XDG layout.
#pragma once

#include <string>

namespace Platform {

// The folder ids the game passes (the values it was written against).
enum KnownFolderId {
    FolderAppData = 26,        // $XDG_DATA_HOME, by default ~/.local/share
    FolderLocalAppData = 28,   // $XDG_STATE_HOME, by default ~/.local/state
    FolderCommonAppData = 35,  // the system-wide data folder, /var/lib
};

// The folder for id, created when missing, without a trailing slash. False for an unknown id or
// when it cannot be created.
bool GetKnownFolder(int folderId, std::string& path);

// Creates every missing folder of path (like mkdir -p). True when it exists afterwards.
bool CreateFolders(const std::string& path);

}  // namespace Platform
