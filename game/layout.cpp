// Layout and display sizes: the geometry of the full, half and quarter sizes.
#include "game/layout.h"

#include <iterator>

namespace {

// The half and quarter numbers are constants of their own, not the full ones scaled: at full size
// the block of cells starts 60 pixels from the left edge, at the smaller sizes the margins are
// even.
constexpr Layout SizeTable[] = {
    {.windowWidth = 1152,
     .windowHeight = 1408,
     .tileSize = FullTileSize,
     .boardX = 0,
     .boardY = 256,
     .tilesX = 60,
     .tilesY = 320,
     .shuffleRect = {.x1 = 64, .y1 = 64, .x2 = 192, .y2 = 192},
     .sizeRect = {.x1 = 832, .y1 = 64, .x2 = 960, .y2 = 192},
     .infoRect = {.x1 = 960, .y1 = 64, .x2 = 1088, .y2 = 192}},
    {.windowWidth = 576,
     .windowHeight = 704,
     .tileSize = 128,
     .boardX = 0,
     .boardY = 128,
     .tilesX = 32,
     .tilesY = 160,
     .shuffleRect = {.x1 = 32, .y1 = 32, .x2 = 96, .y2 = 96},
     .sizeRect = {.x1 = 416, .y1 = 32, .x2 = 480, .y2 = 96},
     .infoRect = {.x1 = 480, .y1 = 32, .x2 = 544, .y2 = 96}},
    {.windowWidth = 288,
     .windowHeight = 352,
     .tileSize = 64,
     .boardX = 0,
     .boardY = 64,
     .tilesX = 16,
     .tilesY = 80,
     .shuffleRect = {.x1 = 16, .y1 = 16, .x2 = 48, .y2 = 48},
     .sizeRect = {.x1 = 208, .y1 = 16, .x2 = 240, .y2 = 48},
     .infoRect = {.x1 = 240, .y1 = 16, .x2 = 272, .y2 = 48}},
};

}  // namespace

int32_t ButtonSide(const Layout& layout) {
  return layout.tileSize / 2;
}

bool IsKnownSizeMode(SizeMode mode) {
  return mode >= 0 && mode < static_cast<int>(std::size(SizeTable));
}

bool LayoutForSizeMode(SizeMode mode, Layout& layout) {
  if (!IsKnownSizeMode(mode)) {
    return false;
  }
  layout = SizeTable[mode];
  return true;
}

void ApplySizeMode(Layout& layout, Board& board, SizeMode mode) {
  if (!LayoutForSizeMode(mode, layout)) {
    return;
  }
  const int32_t tile = layout.tileSize;
  for (int column = 0; column < BoardSide; ++column) {
    for (int row = 0; row < BoardSide; ++row) {
      Cell& cell = board[column][row];
      cell.x1 = layout.tilesX + column * tile;
      cell.x2 = cell.x1 + tile;
      cell.y1 = layout.tilesY + row * tile;
      cell.y2 = cell.y1 + tile;
    }
  }
}

SizeMode NextSizeMode(SizeMode mode) {
  return mode == FullSize ? QuarterSize : static_cast<SizeMode>(mode - 1);
}
