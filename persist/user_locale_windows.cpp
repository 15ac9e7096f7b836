// User locale on Windows: GetUserDefaultLocaleName from Windows Vista on, and a fixed English
// (United Kingdom) answer before it, where the system version rank tells the two apart.
#include <windows.h>

#include "common/windows/wide_text.h"
#include "persist/system_entry_windows.h"
#include "persist/system_version.h"
#include "persist/user_locale.h"

namespace {

constexpr std::string_view OlderSystemsLocale = "en-GB";
constexpr int LocaleNameBufferLength = 256;

using GetUserDefaultLocaleNameCall = int(WINAPI*)(LPWSTR, int);

// The user's default locale name, such as hu-HU; empty when it cannot be read.
std::string WindowsLocaleName() {
  auto getUserDefaultLocaleName =
      SystemEntryPoint<GetUserDefaultLocaleNameCall>(L"kernel32.dll", "GetUserDefaultLocaleName");
  wchar_t name[LocaleNameBufferLength] = {};
  if (getUserDefaultLocaleName == nullptr ||
      getUserDefaultLocaleName(name, LocaleNameBufferLength) == 0) {
    return std::string();
  }
  return Utf8FromWide(name);
}

}  // namespace

std::string UserLocaleName(int kind) {
  if (SystemVersionRank() < FirstVistaRank) {
    return LocaleNameOfKind(OlderSystemsLocale, kind);
  }
  return LocaleNameOfKind(WindowsLocaleName(), kind);
}
