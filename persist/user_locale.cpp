// User locale: the locale setting of the environment reduced to language and region.
#include "persist/user_locale.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string_view EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The locale name of a setting such as hu_HU.UTF-8 or de_DE@euro, its parts joined by "-":
// the codeset and the modifier are cut off, and "C" and "POSIX" name no locale.
std::string LocaleNameOf(std::string_view setting) {
  std::string name(setting.substr(0, setting.find_first_of(".@")));
  if (name == "C" || name == "POSIX") {
    return std::string();
  }
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

// Field 1 is the text before the first "-" (all of it without one); field 2 runs from there to
// the second "-" or the end, and is empty without any "-".
std::string LocaleField(const std::string& name, int field) {
  size_t first = name.find('-');
  if (field == 1) {
    return name.substr(0, first);
  }
  if (first == std::string::npos) {
    return std::string();
  }
  size_t second = name.find('-', first + 1);
  return name.substr(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

std::string LocaleNameFromSettings(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang, int kind) {
  std::string_view setting = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  std::string name = LocaleNameOf(setting);
  switch (kind) {
    case 0:
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    case 1:
    case 2:
      return LocaleField(name, kind);
    default:
      return std::string();
  }
}

std::string UserLocaleName(int kind) {
  return LocaleNameFromSettings(EnvironmentValue("LC_ALL"), EnvironmentValue("LC_MESSAGES"),
                                EnvironmentValue("LANG"), kind);
}
