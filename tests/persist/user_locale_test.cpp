// Tests of the user locale: the name and its fields from the environment's locale settings.
#include "persist/user_locale.h"
#include "persist/user_locale_posix.h"

#include <gtest/gtest.h>

#include "environment.h"

namespace {

// Checks how the locale name and its fields come from LC_ALL, LC_MESSAGES and LANG, first with the
// values passed as arguments and then through the environment. The first value that is not empty
// decides alone, even if it is C or POSIX, which give an empty name. The name ends before a dot or
// an at sign, and a hyphen becomes an underscore.
struct LocaleCase {
  std::string lcAll, lcMessages, lang;
  std::string whole, language, region;
};

TEST(LocaleNameFromSettings, FollowsTheFirstSetVariableAndTheFieldRules) {
  // The region is simply the second field, so sr_Latn_RS gives Latn and not RS. A name of one
  // field, such as fi, has an empty region.
  const LocaleCase cases[] = {
      {"", "", "hu_HU.UTF-8", "hu_HU", "hu", "HU"},
      {"", "", "en_US", "en_US", "en", "US"},
      {"", "", "sr_Latn_RS", "sr_Latn_RS", "sr", "Latn"},
      {"", "", "sr_RS@latin", "sr_RS", "sr", "RS"},
      {"", "", "de_DE.ISO-8859-15@euro", "de_DE", "de", "DE"},
      {"", "", "en-GB", "en_GB", "en", "GB"},
      {"", "", "fi", "fi", "fi", ""},
      {"", "", "eo.UTF-8", "eo", "eo", ""},
      {"", "", "C", "", "", ""},
      {"", "", "C.UTF-8", "", "", ""},
      {"", "", "POSIX", "", "", ""},
      {"", "", "", "", "", ""},
      {"hu_HU.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "hu_HU", "hu", "HU"},
      {"", "hu_HU.UTF-8", "en_US.UTF-8", "hu_HU", "hu", "HU"},
      {"", "", "hu_HU.UTF-8", "hu_HU", "hu", "HU"},
      {"C", "hu_HU.UTF-8", "hu_HU.UTF-8", "", "", ""},
      {"en_GB.UTF-8", "", "hu_HU.UTF-8", "en_GB", "en", "GB"},
  };
  for (const LocaleCase& c : cases) {
    std::string where = "LC_ALL=" + c.lcAll + " LC_MESSAGES=" + c.lcMessages + " LANG=" + c.lang;
    EXPECT_EQ(LocaleNameFromSettings(c.lcAll, c.lcMessages, c.lang, WholeLocaleName), c.whole)
        << where;
    EXPECT_EQ(LocaleNameFromSettings(c.lcAll, c.lcMessages, c.lang, LocaleLanguage), c.language)
        << where;
    EXPECT_EQ(LocaleNameFromSettings(c.lcAll, c.lcMessages, c.lang, LocaleRegion), c.region)
        << where;
    // A kind outside the three known ones gives empty text, even where the settings name a locale.
    EXPECT_EQ(LocaleNameFromSettings(c.lcAll, c.lcMessages, c.lang, 3), "") << where;
    EXPECT_EQ(LocaleNameFromSettings(c.lcAll, c.lcMessages, c.lang, -1), "") << where;
  }
}

TEST(UserLocaleName, ReadsTheEnvironment) {
  ScopedEnvironment environment;
  environment.Set("LC_ALL", std::nullopt);
  // An empty variable is passed over like an unset one, so LANG decides here.
  environment.Set("LC_MESSAGES", "");
  environment.Set("LANG", "hu_HU.UTF-8");
  EXPECT_EQ(UserLocaleName(WholeLocaleName), "hu_HU");
  EXPECT_EQ(UserLocaleName(LocaleLanguage), "hu");
  EXPECT_EQ(UserLocaleName(LocaleRegion), "HU");
  environment.Set("LC_MESSAGES", "en_US.UTF-8");
  EXPECT_EQ(UserLocaleName(WholeLocaleName), "en_US");
  // LC_ALL wins over the en_US still set in LC_MESSAGES, and POSIX ends the search with an empty
  // name instead of falling through to it.
  environment.Set("LC_ALL", "POSIX");
  EXPECT_EQ(UserLocaleName(WholeLocaleName), "");
  environment.Set("LC_ALL", std::nullopt);
  environment.Set("LC_MESSAGES", std::nullopt);
  environment.Set("LANG", std::nullopt);
  EXPECT_EQ(UserLocaleName(WholeLocaleName), "");
}

}  // namespace
