// Tests of the field rules that turn a platform locale name into the kinds of UserLocaleName.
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

}  // namespace
