// User locale: the field rules that reduce a platform locale name to the kinds of UserLocaleName.
#include "persist/user_locale.h"

#include <algorithm>

#include "persist/ascii_text.h"

namespace {

// Field 1 is the text before the first "-" (all of it without one); field 2 runs from there to
// the second "-" or the end, and is empty without any "-".
std::string LocaleField(std::string_view name, int field) {
  size_t first = name.find('-');
  if (field == 1) {
    return std::string(name.substr(0, first));
  }
  if (first == std::string_view::npos) {
    return std::string();
  }
  size_t second = name.find('-', first + 1);
  return std::string(name.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

}  // namespace

std::string LocaleNameOfKind(std::string_view name, int kind) {
  switch (kind) {
    case WholeLocaleName: {
      std::string whole(name);
      std::replace(whole.begin(), whole.end(), '-', '_');
      return whole;
    }
    case LocaleLanguage:
      return LocaleField(name, 1);
    case LocaleRegion:
      return LocaleField(name, 2);
    default:
      return std::string();
  }
}

std::string BrowserLocaleName(std::string_view tag) {
  if (AsciiTextsMatch(tag, "hu") || AsciiTextsMatch(tag, "hu-HU")) {
    return "hu-HU";
  }
  return std::string(tag);
}
