// The platform's side of the game's files: the file calls that file_io_posix.cpp or
// file_io_windows.cpp, chosen by the build, gives the rules of file_save.cpp.
#pragma once

#include "persist/file_rules.h"

extern const FileCalls SystemFileCalls;
