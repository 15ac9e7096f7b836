// Tests of the field rules that turn a platform locale name into the kinds of UserLocaleName, and
// of the reading of a browser's language tag as a locale name.
#include <gtest/gtest.h>

#include "persist/user_locale.h"

namespace {

TEST(LocaleNameOfKind, SplitsTheNameAtItsHyphens) {
  const struct {
    std::string name, whole, language, region;
  } cases[] = {
      {"hu-HU", "hu_HU", "hu", "HU"},
      {"en-US", "en_US", "en", "US"},
      {"en-GB", "en_GB", "en", "GB"},
      // A script part is the second field.
      {"sr-Latn-RS", "sr_Latn_RS", "sr", "Latn"},
      {"fi", "fi", "fi", ""},
      {"x-", "x_", "x", ""},
      {"-x", "_x", "", "x"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleNameOfKind(c.name, WholeLocaleName), c.whole) << c.name;
    EXPECT_EQ(LocaleNameOfKind(c.name, LocaleLanguage), c.language) << c.name;
    EXPECT_EQ(LocaleNameOfKind(c.name, LocaleRegion), c.region) << c.name;
    EXPECT_EQ(LocaleNameOfKind(c.name, 3), "") << c.name;
    EXPECT_EQ(LocaleNameOfKind(c.name, -1), "") << c.name;
  }
}

TEST(BrowserLocaleName, ReadsHungarianInAnyCaseAndLeavesOtherTags) {
  const struct {
    std::string tag, name;
  } cases[] = {
      {"hu", "hu-HU"},
      {"HU", "hu-HU"},
      {"hu-HU", "hu-HU"},
      {"hu-hu", "hu-HU"},
      {"HU-hu", "hu-HU"},
      {"hU-Hu", "hu-HU"},
      // Another region, a longer tag or another language keeps its own name.
      {"hu-RO", "hu-RO"},
      {"hu-HU-x-test", "hu-HU-x-test"},
      {"hun", "hun"},
      {"h", "h"},
      {"en-US", "en-US"},
      {"en-us", "en-us"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrowserLocaleName(c.tag), c.name) << c.tag;
  }
  EXPECT_EQ(LocaleNameOfKind(BrowserLocaleName("hu"), WholeLocaleName), "hu_HU");
}

}  // namespace
