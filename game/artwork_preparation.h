// Artwork preparation: every picture the game can still show, made afresh in its slot from its
// stored form at the display size.
#pragma once

#include "artwork/image_slots.h"
#include "game/game.h"

// Slots 1 to 15 hold the tiles of the same number, and the empty cell's value is its slot too.
constexpr ImageSlot FirstTileSlot = 1;
constexpr ImageSlot LastTileSlot = TileCount;
constexpr ImageSlot EmptyCellSlot = BlankTile;
constexpr ImageSlot BoardSlot = 17;
constexpr ImageSlot HeaderSlot = 18;
constexpr ImageSlot InfoButtonSlot = 19;
constexpr ImageSlot SplashSlot = 20;
constexpr ImageSlot ShuffleButtonSlot = 21;
constexpr ImageSlot SizeButtonSlot = 22;
constexpr ImageSlot TitleSlot = 23;
constexpr ImageSlot CreditsSlot = 24;
constexpr ImageSlot TrophySlot = 25;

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
