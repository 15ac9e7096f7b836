// Data folder on Windows: the path rules of its own that the shared ones do not cover.
#pragma once

#include <string>

// The path without the long-path marker "\\?\" at its start.
std::string WithoutLongPathMarker(const std::string& path);
