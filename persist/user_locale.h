// User locale: the locale name of the user's environment, as hu_HU.
#pragma once

#include <string>

// Kind 0 the whole name ("hu_HU"), 1 the language ("hu"), 2 the region ("HU"), other kinds "".
std::string UserLocaleName(int kind);
