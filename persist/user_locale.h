// User locale: the locale name of the user's environment, as hu_HU.
#pragma once

#include <string>
#include <string_view>

// The kinds of locale name that UserLocaleName gives.
constexpr int WholeLocaleName = 0;  // "hu_HU"
constexpr int LocaleLanguage = 1;   // "hu"
constexpr int LocaleRegion = 2;     // "HU"

// The user's locale name of that kind; "" for any other kind.
std::string UserLocaleName(int kind);

// The answer of UserLocaleName for a platform locale name whose parts are joined by "-", such as
// hu-HU or sr-Latn-RS: the whole name with every "-" made "_", the language as the text before
// the first "-", the region as the text from there to the next "-" or the end (empty without any
// "-"), other kinds "".
std::string LocaleNameOfKind(std::string_view name, int kind);

// The platform locale name of a browser's language tag: "hu" and "hu-HU" in any mix of cases are
// hu-HU, as a browser set to Hungarian most often names it plain "hu"; any other tag as it is.
std::string BrowserLocaleName(std::string_view tag);
