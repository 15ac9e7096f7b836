// Tests of the system version rank: the table of Windows releases, and the running system's.
#include "persist/system_version.h"

#include <gtest/gtest.h>

namespace {

// Checks the rank of a Windows version, first for a table of literal version records and then for
// the machine that runs the test. Known releases get ranks from 5 to 120, and whatever the table
// treats as unknown gets 200. The table needs no Windows calls of its own, as each record is
// passed in directly.
constexpr uint8_t Server = 3;
// Ranks like a server: version 6.1 with this product type gives 85, where the workstation gives
// 80.
constexpr uint8_t DomainController = 2;

struct RankCase {
  const char* release;
  // The rows fill it in the order of platform family, major, minor, build and product type.
  SystemVersion version;
  int rank;
};

TEST(SystemVersionRankOf, FollowsTheTableOfReleases) {
  const uint32_t Nine = WindowsFamilyPlatform;
  const uint32_t Nt = NtFamilyPlatform;
  const uint8_t Desk = WorkstationProduct;
  // The product type changes the rank for 5.2 and for 6.0 to 6.3, where a server stands 5 above
  // the desktop. For 10.0 the build decides instead: 21999 gives 110 and 22000 gives 120, on
  // servers too.
  const RankCase cases[] = {
      {"Windows 95", {Nine, 4, 0, 950, 0}, 10},
      {"Windows 98", {Nine, 4, 10, 1998, 0}, 30},
      {"Windows ME", {Nine, 4, 90, 3000, 0}, 40},
      {"an unknown member of the 95 family", {Nine, 4, 20, 0, 0}, 200},
      {"Windows NT 3.51", {Nt, 3, 51, 1057, Desk}, 5},
      {"Windows NT 3.51 Server", {Nt, 3, 51, 1057, Server}, 5},
      {"Windows NT 4.0", {Nt, 4, 0, 1381, Desk}, 20},
      {"Windows NT 4.0 Server", {Nt, 4, 0, 1381, Server}, 20},
      {"Windows 2000", {Nt, 5, 0, 2195, Desk}, 50},
      {"Windows 2000 Server", {Nt, 5, 0, 2195, Server}, 50},
      {"Windows XP", {Nt, 5, 1, 2600, Desk}, 60},
      {"Windows XP x64", {Nt, 5, 2, 3790, Desk}, 60},
      {"Windows Server 2003", {Nt, 5, 2, 3790, Server}, 65},
      {"an unknown 5.x", {Nt, 5, 3, 0, Desk}, 200},
      {"Windows Vista", {Nt, 6, 0, 6002, Desk}, 70},
      {"Windows Server 2008", {Nt, 6, 0, 6003, Server}, 75},
      {"Windows 7", {Nt, 6, 1, 7601, Desk}, 80},
      {"Windows Server 2008 R2", {Nt, 6, 1, 7601, DomainController}, 85},
      {"Windows 8", {Nt, 6, 2, 9200, Desk}, 90},
      {"Windows Server 2012", {Nt, 6, 2, 9200, Server}, 95},
      {"Windows 8.1", {Nt, 6, 3, 9600, Desk}, 100},
      {"Windows Server 2012 R2", {Nt, 6, 3, 9600, Server}, 105},
      {"an unknown 6.x", {Nt, 6, 4, 0, Desk}, 200},
      {"Windows 10 without a build number", {Nt, 10, 0, 0, Desk}, 110},
      {"Windows 10 22H2", {Nt, 10, 0, 19045, Desk}, 110},
      {"the last build before Windows 11", {Nt, 10, 0, 21999, Server}, 110},
      {"Windows 11", {Nt, 10, 0, 22000, Desk}, 120},
      {"Windows Server 2025", {Nt, 10, 0, 26100, Server}, 120},
      {"a version 10.1", {Nt, 10, 1, 0, Desk}, 200},
      {"a version 11.0", {Nt, 11, 0, 30000, Desk}, 200},
      {"an NT version 0.0", {Nt, 0, 0, 0, 0}, 200},
      {"Win32s", {0, 3, 10, 0, 0}, 200},
      {"Windows CE", {3, 5, 0, 0, 0}, 200},
  };
  for (const RankCase& c : cases) {
    EXPECT_EQ(SystemVersionRankOf(c.version), c.rank) << c.release;
  }
}

// The running system (wine presents itself as Windows 10) is read as a known release from
// Windows Vista on.
TEST(SystemVersionRank, KnowsTheRunningSystem) {
  const int rank = SystemVersionRank();
  EXPECT_GE(rank, FirstVistaRank);
  // Unknown releases rank 200 in the table, above the known ones, so the lower bound alone would
  // let them pass.
  EXPECT_NE(rank, UnrecognisedVersionRank);
}

}  // namespace
