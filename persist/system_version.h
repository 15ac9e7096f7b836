// System version rank on Windows: a small number that orders the Windows releases, from which the
// user locale decides whether the system can name the user's locale at all.
#pragma once

#include <cstdint>

// Ranks below this one are the systems before Windows Vista.
constexpr int FirstVistaRank = 66;
constexpr int UnrecognisedVersionRank = 200;
constexpr uint32_t WindowsFamilyPlatform = 1;  // Windows 95, 98 and ME
constexpr uint32_t NtFamilyPlatform = 2;
constexpr uint8_t WorkstationProduct = 1;

struct SystemVersion {
  uint32_t platform = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  uint8_t productType = 0;  // 1 a workstation; every other type counts as a server
};

// The rank of the running system; UnrecognisedVersionRank when its version cannot be read.
int SystemVersionRank();
// The rank of a version by the table of releases; UnrecognisedVersionRank for any version that
// is not in it.
int SystemVersionRankOf(const SystemVersion& version);
