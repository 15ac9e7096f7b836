// User locale: the locale name of the user's environment, as hu_HU.
#pragma once

#include <string>
#include <string_view>

// Kind 0 the whole name ("hu_HU"), 1 the language ("hu"), 2 the region ("HU"), other kinds "".
std::string UserLocaleName(int kind);

// The same answer from the values of LC_ALL, LC_MESSAGES and LANG ("" for an unset one).
std::string LocaleNameFromSettings(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang, int kind);
