// System version rank of the running Windows: its version record, read as the system really is,
// ranked by the table of releases.
#include <windows.h>

#include <optional>

#include "persist/system_entry_windows.h"
#include "persist/system_version.h"

namespace {

using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOEXW*);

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

}  // namespace

int SystemVersionRank() {
  std::optional<SystemVersion> version = ReadSystemVersion();
  return version ? SystemVersionRankOf(*version) : UnrecognisedVersionRank;
}
