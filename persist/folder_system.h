// The platform's side of the data folder: what data_folder_posix.cpp or data_folder_windows.cpp,
// chosen by the build, gives the shared rules of data_folder.cpp.
#pragma once

#include <string>

#include "persist/folder_rules.h"

// Every character that separates folders in a path: "/" on POSIX, "\" and "/" on Windows.
extern const char* const AcceptedSeparators;

// The full path of the running program file; empty when it cannot be read.
std::string RunningProgramPath();
ApplicationDataFolder LocateApplicationDataFolder();
// The profile (home) folder as the system gives it, with or without a final separator; empty when
// it cannot be located.
std::string ProfileFolderPath();
// Creates the one folder of exactly that name.
bool MakeFolderExactly(const std::string& name);
