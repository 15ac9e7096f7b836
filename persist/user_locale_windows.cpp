// User locale on Windows: GetUserDefaultLocaleName from Windows Vista on, a fixed English (United
// Kingdom) answer before it, and the version rank that tells the two apart. Both system calls that
// older systems lack are looked up at run time, so that the program still starts there.
#include <windows.h>

#include <optional>

#include "persist/system_version.h"
#include "persist/user_locale.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr std::string_view OlderSystemsLocale = "en-GB";
constexpr int LocaleNameBufferLength = 256;

using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOEXW*);
using GetUserDefaultLocaleNameCall = int(WINAPI*)(LPWSTR, int);

// A function of a system module that every process has loaded; nullptr when it has none of that
// name.
template <typename Function>
Function SystemEntryPoint(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  FARPROC address = loaded == nullptr ? nullptr : GetProcAddress(loaded, name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// The version as the system really is: GetVersionExW answers programs without a compatibility
// manifest with the version of Windows 8.
std::optional<SystemVersion> RealNtVersion() {
  auto rtlGetVersion = SystemEntryPoint<RtlGetVersionCall>(L"ntdll.dll", "RtlGetVersion");
  OSVERSIONINFOEXW real{};
  real.dwOSVersionInfoSize = sizeof real;
  if (rtlGetVersion == nullptr || rtlGetVersion(&real) != 0) {
    return std::nullopt;
  }
  return SystemVersion{NtFamilyPlatform, real.dwMajorVersion, real.dwMinorVersion,
                       real.dwBuildNumber, real.wProductType};
}

std::optional<SystemVersion> ReadSystemVersion() {
  OSVERSIONINFOW plain{};
  plain.dwOSVersionInfoSize = sizeof plain;
  if (!GetVersionExW(&plain)) {
    return std::nullopt;
  }
  SystemVersion version{plain.dwPlatformId, plain.dwMajorVersion, plain.dwMinorVersion, 0, 0};
  if (version.platform != NtFamilyPlatform) {
    return version;
  }
  if (std::optional<SystemVersion> real = RealNtVersion()) {
    return real;
  }
  OSVERSIONINFOEXW extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended))) {
    return std::nullopt;
  }
  version.productType = extended.wProductType;
  return version;
}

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

int SystemVersionRank() {
  std::optional<SystemVersion> version = ReadSystemVersion();
  return version ? SystemVersionRankOf(*version) : UnrecognisedVersionRank;
}

std::string UserLocaleName(int kind) {
  if (SystemVersionRank() < FirstVistaRank) {
    return LocaleNameOfKind(OlderSystemsLocale, kind);
  }
  return LocaleNameOfKind(WindowsLocaleName(), kind);
}
