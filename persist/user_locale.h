// User locale: the locale name of the user's environment, as hu_HU.
#pragma once

#include <string>
#include <string_view>

// Kind 0 the whole name ("hu_HU"), 1 the language ("hu"), 2 the region ("HU"), other kinds "".
std::string UserLocaleName(int kind);

// The answer of UserLocaleName for a platform locale name whose parts are joined by "-", such as
// hu-HU or sr-Latn-RS: kind 0 with every "-" made "_", kind 1 the text before the first "-", kind 2
// the text from there to the next "-" or the end (empty without any "-"), other kinds "".
std::string LocaleNameOfKind(std::string_view name, int kind);
