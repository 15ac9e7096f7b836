// Artwork preparation: every picture the game can still show, made afresh in its slot from its
// stored form at the display size.
#pragma once

#include "game/game.h"
#include "game/slots.h"

// Start-up's road, in three steps: the layout of the game's size mode applied and the pictures
// begun on worker threads, the splash first; a wait for one picture, which completes it and
// every picture made before it; the end, after which every picture held is in its slot and no
// worker runs any more. Between the first and the last step only the waited-for pictures may be
// drawn.
//
// A stored picture that the program does not hold yet (on the web page, all but the splash) is
// asked for at the end, and made when it is first waited for: a wait for one picture, or for
// all of them. Until then only the pictures waited for may be drawn.
void BeginArtworkPreparation(GameVariables& game);
void WaitForArtwork(ImageSlot slot);
void FinishArtworkPreparation();
void WaitForAllArtwork();

// The size button's road, in the same three steps: the layout of the game's size mode applied
// and every picture the game can still show begun for it; a wait for every picture that the full
// scene of the state draws; the end. The splash is shown only at start-up and the title only at
// the first tick of the splash, so neither is made again once it cannot appear any more.
void BeginArtworkForSize(GameVariables& game);
void WaitForSceneArtwork(ScreenState state);
// All three steps of the size button's road at once.
void PrepareArtworkForSize(GameVariables& game);
