// The one resolver that every open of a game data file goes through. The game's data names
// files with back slashes and in any letter case; on Linux each component is matched without
// regard to case, so "data\Lua\X.lua" finds "data/lua/x.lua".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Platform {

// Back slashes become slashes; repeated slashes collapse. Nothing else changes.
std::string NormalizeSlashes(const std::string& path);

// The non-empty components of path; either slash separates.
std::vector<std::string> SplitPathComponents(const std::string& path);

// Finds the existing file or folder that path names, matching each component without regard to
// case (an exact match wins). Relative paths start at the working folder. False when a component
// is missing or cannot be opened, or when one that another follows is not a folder; then out
// holds the normalized path as given.
bool ResolveDataPath(const std::string& path, std::string& out);

// The resolved path, or the normalized one when nothing matches (so a create lands where named).
std::string ResolvePathOrNormalize(const std::string& path);

// fopen through the resolver. For writing, the folder part is resolved and the last component is
// kept as given when no file of that name exists yet.
FILE* OpenDataFile(const std::string& path, const char* mode);

// The whole file through the resolver; false when it cannot be read.
bool ReadDataFile(const std::string& path, std::vector<char>& out);

}  // namespace Platform
