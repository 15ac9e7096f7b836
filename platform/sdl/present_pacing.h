// Pacing of the screen under a flood of input: a drawing pass that ends while more input waits
// is held back and goes up with the passes after it, once no more input waits. A present waits
// for the X server, and while it waits Xlib reads all the input the server holds for the program
// into its queue, whose entries it keeps for good; so under a flood the screen is brought up to
// date once the flood pauses, and at least every MaxHeldPassMs, rather than once per click. It
// is up to date whenever the shell waits for input.
#pragma once

#include <cstdint>

#include "artwork/picture.h"

constexpr int64_t MaxHeldPassMs = 100;

struct HeldPasses {
  PictureArea area;     // what the held passes changed; empty when none is held
  int64_t shownMs = 0;  // when the screen was last brought up to date
};

// True when what is held, with a pass that ends now, goes on the screen now: always when no more
// input waits, else once the screen has gone MaxHeldPassMs without being brought up to date.
bool ShowsHeldPasses(const HeldPasses& held, bool inputWaiting, int64_t nowMs);
void HoldPass(HeldPasses& held, const PictureArea& changed);
// The area to put up with the pass that changed `changed` (which may be empty); nothing is held
// afterwards and the screen counts as brought up to date at nowMs.
PictureArea TakeHeldPasses(HeldPasses& held, const PictureArea& changed, int64_t nowMs);
