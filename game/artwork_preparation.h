// Artwork preparation: every picture loaded afresh into its slot and reduced to the display size.
#pragma once

#include <string>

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

void LoadAllArtwork(int tileTheme, const std::string& localeName);

// Reduces the freshly loaded full-size pictures to the size; full size and unknown modes change
// nothing.
void ScaleArtwork(SizeMode mode);

// The pictures made anew for the game's size mode, around the layout step: every picture
// loaded, the layout and the cells set for the size, the pictures reduced to it. Start-up and
// the size button both take this road.
void PrepareArtworkForSize(GameVariables& game);
