// Folder rules: the parts of the data-folder operations that are the same on every platform. They
// take the separator and the file-system queries as arguments, so that the rules of either
// platform can be tested anywhere; data_folder.cpp applies them with the platform's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persist/data_folder.h"

// The per-user application-data folder as the platform locates it. A located folder may still
// have no path, when the system knows the folder but not where it is in the file system.
struct ApplicationDataFolder {
  bool located = false;
  std::string path;
};

// The path without the trailing characters of the set.
std::string WithoutTrailing(const std::string& path, std::string_view characters);
// The path with the separator appended unless it is empty or already ends with it.
std::string WithFinalSeparator(std::string path, char separator);
// The application-data folder + separator + subpath + separator; the home folder (ending with the
// separator, or empty) + subpath + separator when the folder has no path; empty when it was not
// located.
std::string ComposeUserDataFolder(const ApplicationDataFolder& appData,
                                  const std::string& homeFolder, const std::string& subpath,
                                  char separator);

using PathSizeQuery = int64_t (*)(const std::string& path);
using FolderMaker = bool (*)(const std::string& path);

// Walks the fields between the separators and makes each missing level, parent first, going on
// after a failure; true when every attempt succeeded. A path that already names something
// (PathSize not MissingPathSize) is left alone and gives true; an empty path gives false.
bool CreateFolderPath(const std::string& path, char separator, PathSizeQuery pathSize,
                      FolderMaker makeFolder);
