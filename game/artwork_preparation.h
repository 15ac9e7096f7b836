// Artwork preparation: every picture the game can still show, made afresh in its slot from its
// stored form at the display size.
#pragma once

#include "game/game.h"
#include "game/slots.h"

// Start-up's road, in three steps: the layout of the game's size mode applied and the pictures
// begun on worker threads, the splash first; a wait for one picture; the end, after which every
// picture is in its slot and no worker runs any more. Between the first and the last step only
// the waited-for picture may be drawn.
void BeginArtworkPreparation(GameVariables& game);
void WaitForArtwork(ImageSlot slot);
void FinishArtworkPreparation();

// The size button's road, all three steps at once: the layout of the game's size mode applied
// and every picture the game can still show made for it. The splash is shown only at start-up
// and the title only at the first tick of the splash, so neither is made again once it cannot
// appear any more.
void PrepareArtworkForSize(GameVariables& game);
