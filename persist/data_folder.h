// Data folder: where the preferences file and the screenshots live.
#pragma once

#include <cstdint>
#include <string>

// The folder of the running program, ending with "/".
std::string ProgramFolder();
// The per-user application-data folder + "/" + subpath + "/"; empty when it cannot be located.
std::string UserDataFolder(const std::string& subpath);
// The user's home folder ending with "/", or empty.
std::string UserHomeFolder();
// -2 for an existing folder, the size in bytes of an existing file, -1 for nothing (or "").
int64_t PathSize(const std::string& path);
// Creates one folder whose parent exists.
bool MakeFolder(const std::string& path);
// Creates every missing folder along the path, parent first.
bool CreateFolderPath(const std::string& path);

// The folder part of a file path: up to and including its last "/"; empty without one.
std::string FolderOfPath(const std::string& path);
