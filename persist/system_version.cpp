// System version rank: the table of Windows releases.
#include "persist/system_version.h"

#include <array>

namespace {

constexpr uint32_t AnyMinor = UINT32_MAX;
constexpr uint32_t Windows11Build = 22000;

struct ReleaseRank {
  uint32_t major;
  uint32_t minor;
  int workstation;
  int server;
};

// Version 10.0 is split by build number; see SystemVersionRankOf.
constexpr std::array<ReleaseRank, 10> NtReleases = {{
    {3, AnyMinor, 5, 5},    // Windows NT 3
    {4, AnyMinor, 20, 20},  // Windows NT 4.0
    {5, 0, 50, 50},         // Windows 2000
    {5, 1, 60, 60},         // Windows XP
    {5, 2, 60, 65},         // Windows XP x64, Server 2003
    {6, 0, 70, 75},         // Windows Vista, Server 2008
    {6, 1, 80, 85},         // Windows 7, Server 2008 R2
    {6, 2, 90, 95},         // Windows 8, Server 2012
    {6, 3, 100, 105},       // Windows 8.1, Server 2012 R2
    {10, 0, 110, 110},      // Windows 10 and its servers
}};

int WindowsFamilyRank(uint32_t minor) {
  switch (minor) {
    case 0:
      return 10;  // Windows 95
    case 10:
      return 30;  // Windows 98
    case 90:
      return 40;  // Windows ME
    default:
      return UnrecognisedVersionRank;
  }
}

int NtFamilyRank(const SystemVersion& version) {
  if (version.major == 10 && version.minor == 0 && version.build >= Windows11Build) {
    return 120;  // Windows 11 and the servers of its time
  }
  for (const ReleaseRank& release : NtReleases) {
    if (release.major == version.major &&
        (release.minor == AnyMinor || release.minor == version.minor)) {
      return version.productType == WorkstationProduct ? release.workstation : release.server;
    }
  }
  return UnrecognisedVersionRank;
}

}  // namespace

int SystemVersionRankOf(const SystemVersion& version) {
  switch (version.platform) {
    case WindowsFamilyPlatform:
      return WindowsFamilyRank(version.minor);
    case NtFamilyPlatform:
      return NtFamilyRank(version);
    default:
      return UnrecognisedVersionRank;
  }
}
