// The image slots the game fills and draws: a cell's value is also the slot of its picture.
#pragma once

#include "artwork/image_slots.h"
#include "game/board.h"

// Slot 0 is the screenshot's scratch picture, which the screenshot fills and frees itself; the
// game puts nothing there.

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
