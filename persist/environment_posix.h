// Environment on POSIX: the variables from which the system's folders and the locale are read.
#pragma once

#include <string>

// An environment variable's value; empty when it is unset.
std::string EnvironmentValue(const char* name);
