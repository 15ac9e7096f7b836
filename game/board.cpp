// Board and moves: the 4 x 4 cells, the deal, the single-step slide, the solved test.
#include "game/board.h"

#include <utility>

#include "game/hit_rect.h"
#include "game/random.h"

TileOrder InitialTileOrder() {
  TileOrder order{};
  for (int i = 0; i < CellCount; ++i) {
    order[i] = i + 1;
  }
  return order;
}

// Fisher-Yates run upward from the front. The blank takes part, and no solvability test is made:
// about every second deal cannot be solved, and another shuffle is the player's way out.
void ShuffleTileOrder(TileOrder& order) {
  for (int i = 1; i < CellCount; ++i) {
    int j = RandomUpTo(i);
    if (j != i) {
      std::swap(order[i], order[j]);
    }
  }
}

// Column by column: the first four entries fill the left column from top to bottom.
void DealBoard(Board& board, const TileOrder& order) {
  int k = 0;
  for (auto& column : board) {
    for (auto& cell : column) {
      cell.value = order[k++];
    }
  }
}

void ShuffleBoard(Board& board, TileOrder& order) {
  ShuffleTileOrder(order);
  DealBoard(board, order);
}

// Exclusive bounds: the pixel line shared by two neighbouring cells belongs to neither.
std::optional<CellPosition> CellAt(const Board& board, int32_t x, int32_t y) {
  for (int column = 0; column < BoardSide; ++column) {
    for (int row = 0; row < BoardSide; ++row) {
      const Cell& cell = board[column][row];
      if (HitsRect(HitRect{cell.x1, cell.y1, cell.x2, cell.y2}, x, y)) {
        return CellPosition{column, row};
      }
    }
  }
  return std::nullopt;
}

bool TryMove(Board& board, int column, int row) {
  const CellPosition neighbours[] = {
      {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
  for (const CellPosition& next : neighbours) {
    if (next.column < 0 || next.column >= BoardSide || next.row < 0 || next.row >= BoardSide) {
      continue;
    }
    Cell& target = board[next.column][next.row];
    if (target.value == BlankTile) {
      target.value = board[column][row].value;
      board[column][row].value = BlankTile;
      return true;
    }
  }
  return false;
}

// Read row by row, although the deal fills column by column.
bool IsSolved(const Board& board) {
  int32_t expected = 1;
  for (int row = 0; row < BoardSide; ++row) {
    for (int column = 0; column < BoardSide; ++column) {
      if (board[column][row].value != expected) {
        return false;
      }
      ++expected;
    }
  }
  return true;
}
