// Pacing of the screen under a flood of input: passes held back while more input waits.
#include "platform/shell_core.h"

bool HeldPassesAreDue(const HeldPasses& held, bool inputWaiting, int64_t nowMs) {
  return !inputWaiting || nowMs - held.shownMs >= MaxHeldPassMs;
}

void HoldPass(HeldPasses& held, const PictureArea& changed) {
  held.area = UnionOfAreas(held.area, changed);
}

PictureArea ReleaseHeldPasses(HeldPasses& held, const PictureArea& changed, int64_t nowMs) {
  const PictureArea area = UnionOfAreas(held.area, changed);
  held = HeldPasses{PictureArea{}, nowMs};
  return area;
}
