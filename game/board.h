// Board and moves: the 4 x 4 cells, the deal, the single-step slide, the solved test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The board is BoardSide cells wide and high; TileCount numbered tiles and one empty cell.
constexpr int BoardSide = 4;
constexpr int CellCount = BoardSide * BoardSide;
constexpr int32_t TileCount = CellCount - 1;
// The value of the empty cell, one above the highest tile.
constexpr int32_t BlankTile = TileCount + 1;

// One cell: its canvas rectangle (exclusive bounds) and the tile number it holds.
struct Cell {
  int32_t x1 = 0;
  int32_t x2 = 0;
  int32_t y1 = 0;
  int32_t y2 = 0;
  int32_t value = 0;
  bool operator==(const Cell&) const = default;
};

// Indexed [column][row]; column 0 is the leftmost, row 0 the top.
using Board = std::array<std::array<Cell, BoardSide>, BoardSide>;

// The sixteen values dealt into the board column by column.
using TileOrder = std::array<int32_t, CellCount>;

struct CellPosition {
  int column = 0;
  int row = 0;
  bool operator==(const CellPosition&) const = default;
};

// 1, 2, ..., 16: the order before the first shuffle.
TileOrder InitialTileOrder();

void ShuffleTileOrder(TileOrder& order);
void DealBoard(Board& board, const TileOrder& order);
void ShuffleBoard(Board& board, TileOrder& order);
std::optional<CellPosition> CellAt(const Board& board, int32_t x, int32_t y);
bool TryMove(Board& board, int column, int row);
bool IsSolved(const Board& board);
