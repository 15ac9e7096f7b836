// Pacing of the screen under a flood of input: a drawing pass that ends while more input waits
// is held back and goes up with the passes after it, once that input is taken, so that a flood of
// clicks costs one present per batch rather than one per click. The screen never lags the back
// buffer by more than MaxHeldPassMs, and is up to date whenever the shell waits for input.
#pragma once

#include <cstdint>

#include "artwork/picture.h"

constexpr int64_t MaxHeldPassMs = 10;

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
