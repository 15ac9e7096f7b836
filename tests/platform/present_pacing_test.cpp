// The pacing of the screen under a flood of input: when held passes go up, and what goes up.
#include <gtest/gtest.h>

#include "platform/shell_core.h"

namespace {

// Checks when held drawing passes are due for the screen, against a fixed last-shown time, and
// that releasing them merges their areas with the new one and restarts the wait.
struct PacingCase {
  const char* name;
  bool inputWaiting;
  int64_t sinceShownMs;
  bool shows;
};

TEST(PresentPacing, HeldPassesGoUpOnceNoInputWaitsOrTheyWaitedTooLong) {
  const PacingCase cases[] = {
      {"no input waits", false, 0, true},
      {"input waits, just shown", true, 0, false},
      {"input waits, almost too long", true, MaxHeldPassMs - 1, false},
      {"input waits, long enough", true, MaxHeldPassMs, true},
  };
  for (const PacingCase& pacing : cases) {
    // Last shown at 1000, so a pass is due from 1000 + MaxHeldPassMs on, that moment included.
    const HeldPasses held{PictureArea{}, 1000};
    EXPECT_EQ(HeldPassesAreDue(held, pacing.inputWaiting, 1000 + pacing.sinceShownMs), pacing.shows)
        << pacing.name;
  }
}

TEST(PresentPacing, TheHeldAreasGoUpTogetherAndNothingIsHeldAfterwards) {
  HeldPasses held{PictureArea{}, 0};
  HoldPass(held, PictureArea{10, 20, 30, 40});
  HoldPass(held, PictureArea{50, 5, 60, 25});
  // The union takes the smallest left and top, 0 and 5, and the largest right and bottom, 60 and
  // 45.
  EXPECT_EQ(ReleaseHeldPasses(held, PictureArea{0, 30, 5, 45}, 77), (PictureArea{0, 5, 60, 45}));
  EXPECT_TRUE(IsEmptyArea(held.area));
  EXPECT_EQ(held.shownMs, 77);
  EXPECT_EQ(ReleaseHeldPasses(held, PictureArea{1, 2, 3, 4}, 80), (PictureArea{1, 2, 3, 4}));
}

}  // namespace
