// User locale on POSIX: read from the environment's locale settings.
#pragma once

#include <string>
#include <string_view>

// The answer of UserLocaleName from the values of LC_ALL, LC_MESSAGES and LANG ("" for an unset
// one).
std::string LocaleNameFromSettings(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang, int kind);
