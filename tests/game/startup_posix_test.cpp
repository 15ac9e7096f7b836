// Start-up on POSIX: the locale, which comes from the environment there.
#include "tests/game/game_fixture.h"

namespace {

// Starts the game once for each LANG value and compares the credits slot with the picture
// expected. Both hu_HU forms select the Hu picture; a bare "hu" does not. LANG has to be set
// before Start, which fills the slot.
TEST_F(GameScenario, TheCreditsPanelFollowsTheLocale) {
  struct LocaleCase {
    const char* lang;
    EmbeddedPicture expected;
  };
  const LocaleCase cases[] = {{"hu_HU.UTF-8", CreditsPictureHu()},
                              {"hu_HU", CreditsPictureHu()},
                              {"en_US.UTF-8", CreditsPictureEn()},
                              {"hu", CreditsPictureEn()},
                              {"C", CreditsPictureEn()}};
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.lang);
    FreshRun();
    userFolder_.Environment().Set("LANG", std::string(c.lang));
    Start();
    EXPECT_TRUE(SamePixels(*SlotPictureOf(CreditsSlot), FreshPicture(c.expected, 576, 576)));
    ReleaseGame();
  }
}

}  // namespace
