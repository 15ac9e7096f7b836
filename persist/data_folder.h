// Data folder: where the preferences file and the screenshots live.
#pragma once

#include <cstdint>
#include <string>

// The platform's folder separator, "\" on Windows and "/" elsewhere; every folder path made here
// ends with it.
extern const char FolderSeparator;

// The folder of the running program, ending with its separator.
std::string ProgramFolder();
// The per-user application-data folder + separator + subpath + separator; empty when it cannot be
// located.
std::string UserDataFolder(const std::string& subpath);
// The user's home (profile) folder ending with the separator, or empty.
std::string UserHomeFolder();
// What PathSize answers for a name that is no file: an existing folder, and nothing at all.
constexpr int64_t FolderPathSize = -2;
constexpr int64_t MissingPathSize = -1;

// FolderPathSize for an existing folder, the size in bytes of an existing file, MissingPathSize
// for nothing (or "").
int64_t PathSize(const std::string& path);
// Creates one folder whose parent exists; trailing spaces and separators are not part of its name.
bool MakeFolder(const std::string& path);
// Creates every missing folder along the path, parent first.
bool CreateFolderPath(const std::string& path);

// The folder part of a file path: up to and including its last separator; empty without one.
std::string FolderOfPath(const std::string& path);
