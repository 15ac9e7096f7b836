// Layout and display sizes: the geometry of the full, half and quarter sizes.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/hit_rect.h"

// 0 full, 1 half, 2 quarter; a hand-edited preferences file may give any other value.
using SizeMode = int8_t;
constexpr SizeMode FullSize = 0;
constexpr SizeMode HalfSize = 1;
constexpr SizeMode QuarterSize = 2;

// The side of a tile at full size, the size every picture is drawn for.
constexpr int32_t FullTileSize = 256;

struct Layout {
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  int32_t tileSize = 0;
  int32_t boardX = 0;
  int32_t boardY = 0;
  int32_t tilesX = 0;
  int32_t tilesY = 0;
  HitRect shuffleRect;
  HitRect sizeRect;
  HitRect infoRect;
  bool operator==(const Layout&) const = default;
};

// Side of the three round buttons: half a tile.
int32_t ButtonSide(const Layout& layout);

bool IsKnownSizeMode(SizeMode mode);

// The layout of a size from the size table; false (layout untouched) for a mode outside 0 to 2.
bool LayoutForSizeMode(SizeMode mode, Layout& layout);

// Fills the layout and the rectangles of all sixteen cells; a mode outside 0 to 2 changes nothing.
void ApplySizeMode(Layout& layout, Board& board, SizeMode mode);

// The size button steps full -> quarter -> half -> full.
SizeMode NextSizeMode(SizeMode mode);
