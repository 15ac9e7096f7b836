// User locale on POSIX: the locale setting of the environment reduced to language and region.
#include <algorithm>

#include "persist/environment_posix.h"
#include "persist/user_locale.h"
#include "persist/user_locale_posix.h"

namespace {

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

}  // namespace

std::string LocaleNameFromSettings(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang, int kind) {
  std::string_view setting = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  return LocaleNameOfKind(LocaleNameOf(setting), kind);
}

std::string UserLocaleName(int kind) {
  return LocaleNameFromSettings(EnvironmentValue("LC_ALL"), EnvironmentValue("LC_MESSAGES"),
                                EnvironmentValue("LANG"), kind);
}
