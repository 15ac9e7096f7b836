// Tests of the user locale on Windows: the names that GetUserDefaultLocaleName gives for the
// user's locale. Under wine the Windows locale follows LC_ALL, so that CTest runs the first case
// once for each locale of its table (tests/persist/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "persist/user_locale.h"

namespace {

struct WindowsLocaleCase {
  std::string lcAll, whole, language, region;
};

const WindowsLocaleCase WindowsLocales[] = {
    {"hu_HU.UTF-8", "hu_HU", "hu", "HU"},
    {"en_US.UTF-8", "en_US", "en", "US"},
    {"sr_RS.UTF-8@latin", "sr_Latn_RS", "sr", "Latn"},
};

TEST(UserLocaleName, FollowsTheWindowsUserLocale) {
  const char* lcAll = std::getenv("LC_ALL");
  for (const WindowsLocaleCase& c : WindowsLocales) {
    if (lcAll != nullptr && c.lcAll == lcAll) {
      EXPECT_EQ(UserLocaleName(WholeLocaleName), c.whole);
      EXPECT_EQ(UserLocaleName(LocaleLanguage), c.language);
      EXPECT_EQ(UserLocaleName(LocaleRegion), c.region);
      return;
    }
  }
  GTEST_SKIP() << "runs with an LC_ALL of its table, set by CTest";
}

TEST(UserLocaleName, OtherKindsAreEmpty) {
  EXPECT_EQ(UserLocaleName(3), "");
  EXPECT_EQ(UserLocaleName(-1), "");
  EXPECT_EQ(UserLocaleName(1000), "");
}

}  // namespace
