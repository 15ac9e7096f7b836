// Layout and display sizes: the geometry of the full, half and quarter sizes.
#include "game/layout.h"

namespace {

// The half and quarter numbers are constants of their own, not the full ones scaled: at full size
// the block of cells starts 60 pixels from the left edge, at the smaller sizes the margins are
// even.
constexpr Layout kSizeTable[3] = {
    {1152,
     1408,
     256,
     0,
     256,
     60,
     320,
     {64, 64, 192, 192},
     {832, 64, 960, 192},
     {960, 64, 1088, 192}},
    {576, 704, 128, 0, 128, 32, 160, {32, 32, 96, 96}, {416, 32, 480, 96}, {480, 32, 544, 96}},
    {288, 352, 64, 0, 64, 16, 80, {16, 16, 48, 48}, {208, 16, 240, 48}, {240, 16, 272, 48}},
};

}  // namespace

bool HitsRect(const HitRect& rect, int32_t x, int32_t y) {
  return rect.x1 < x && x < rect.x2 && rect.y1 < y && y < rect.y2;
}

int32_t ButtonSide(const Layout& layout) {
  return layout.tileSize / 2;
}

bool IsKnownSizeMode(SizeMode mode) {
  return mode >= 0 && mode <= 2;
}

bool LayoutForSizeMode(SizeMode mode, Layout& layout) {
  if (!IsKnownSizeMode(mode)) {
    return false;
  }
  layout = kSizeTable[mode];
  return true;
}

void ApplySizeMode(Layout& layout, Board& board, SizeMode mode) {
  if (!LayoutForSizeMode(mode, layout)) {
    return;
  }
  const int32_t tile = layout.tileSize;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      Cell& cell = board[column][row];
      cell.x1 = layout.tilesX + column * tile;
      cell.x2 = cell.x1 + tile;
      cell.y1 = layout.tilesY + row * tile;
      cell.y2 = cell.y1 + tile;
    }
  }
}

SizeMode NextSizeMode(SizeMode mode) {
  int next = mode - 1;
  return static_cast<SizeMode>(next == -1 ? 2 : next);
}
