// Artwork preparation: which stored picture each slot shows, at which size for the layout, and
// which pictures the state can still show; the artwork makes them (artwork/picture_preparation.h).
#pragma once

#include "game/game.h"
#include "game/slots.h"

// Start-up's road, in three steps: the layout of the game's size mode applied and the pictures
// begun, the splash first; waits for single pictures (WaitForPreparedPicture), the splash before
// the window is shown and the title at the first tick; the end (FinishPicturePreparation).
void BeginArtworkPreparation(GameVariables& game);

// The size button's road, in the same three steps: the layout of the game's size mode applied
// and every picture the game can still show begun for it; a wait for every picture that the full
// scene of the state draws; the end. The splash is shown only at start-up and the title only at
// the first tick of the splash, so neither is made again once it cannot appear any more.
void BeginArtworkForSize(GameVariables& game);
void WaitForSceneArtwork(ScreenState state);
// All three steps of the size button's road at once.
void PrepareArtworkForSize(GameVariables& game);
