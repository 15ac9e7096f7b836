// Board and moves: the deal, the slide into the empty cell, the cell under a point, the solved
// test.
#include "game/board.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/layout.h"
#include "game/random.h"

namespace {

// Dealing runs down the columns, so a row of the solved board takes every fourth entry: indexes 0,
// 4, 8 and 12 hold 1, 2, 3 and 4.
constexpr TileOrder SolvedOrder = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};

// The board starts zeroed and dealing sets values only, so its cell rectangles stay empty; that is
// enough for tests that look at tile values alone.
Board DealtBoard(const TileOrder& order) {
  Board board{};
  DealBoard(board, order);
  return board;
}

// Values in reading order (row by row), which is how the test cases below are written.
Board BoardFromRows(const std::array<int32_t, 16>& rows) {
  Board board{};
  for (int i = 0; i < 16; ++i) {
    // The board is indexed column first: i = 6 is the third cell of the second row and lands in
    // board[2][1].
    board[i % 4][i / 4].value = rows[i];
  }
  return board;
}

// Undoes BoardFromRows with the same index mapping, so a failed comparison prints both boards in
// reading order.
std::array<int32_t, 16> RowsOf(const Board& board) {
  std::array<int32_t, 16> rows{};
  for (int i = 0; i < 16; ++i) {
    rows[i] = board[i % 4][i / 4].value;
  }
  return rows;
}

TEST(DealBoard, FillsColumnByColumn) {
  Board board = DealtBoard(InitialTileOrder());
  EXPECT_EQ(board[0][0].value, 1);
  EXPECT_EQ(board[0][3].value, 4);
  EXPECT_EQ(board[1][0].value, 5);
  EXPECT_EQ(board[3][3].value, 16);
  EXPECT_FALSE(IsSolved(board)) << "the unshuffled order reads 1, 5, 9, 13 in the first row";
}

TEST(DealBoard, LeavesRectanglesAlone) {
  Board board{};
  Layout layout;
  // The layout has to come before the copy is taken: on a zeroed board the comparison would also
  // pass if dealing cleared the rectangles.
  ApplySizeMode(layout, board, 0);
  Board before = board;
  DealBoard(board, SolvedOrder);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(board[c][r].x1, before[c][r].x1);
      EXPECT_EQ(board[c][r].y2, before[c][r].y2);
    }
  }
}

TEST(IsSolved, OnlyTheReadingOrderOneToFifteenWithTheBlankLast) {
  EXPECT_TRUE(IsSolved(DealtBoard(SolvedOrder)));
  EXPECT_FALSE(IsSolved(BoardFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 16})));
  // The tiles are in ascending order here, but the blank leads, so order alone must not count as
  // solved.
  EXPECT_FALSE(IsSolved(BoardFromRows({16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})));
  EXPECT_FALSE(IsSolved(BoardFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15})));
}

struct MoveCase {
  const char* name;
  std::array<int32_t, 16> rows;
  // Column first, then row: {2, 3} is the third cell of the bottom row, index 14 in rows.
  CellPosition clicked;
  bool moves;
  // Equal to rows when the move is refused, which proves that a refused click leaves the board
  // untouched.
  std::array<int32_t, 16> after;
};

constexpr std::array<int32_t, 16> BlankLast = {1, 2,  3,  4,  5,  6,  7,  8,
                                               9, 10, 11, 12, 13, 14, 15, 16};
constexpr std::array<int32_t, 16> BlankFirst = {16, 1, 2,  3,  4,  5,  6,  7,
                                                8,  9, 10, 11, 12, 13, 14, 15};

// In the first case tile 15 at index 14 and the blank, 16, at index 15 change places. Being in
// line with the blank is not enough: the refused clicks include one two cells away in its row and
// one three cells away in its column, so a click never pushes several tiles.
const MoveCase MoveCases[] = {
    {"right into the corner",
     BlankLast,
     {2, 3},
     true,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15}},
    {"down into the corner",
     BlankLast,
     {3, 2},
     true,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 13, 14, 15, 12}},
    {"two cells away", BlankLast, {1, 3}, false, BlankLast},
    {"diagonal", BlankLast, {2, 2}, false, BlankLast},
    {"left into the top-left corner",
     BlankFirst,
     {1, 0},
     true,
     {1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"up into the top-left corner",
     BlankFirst,
     {0, 1},
     true,
     {4, 1, 2, 3, 16, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"far corner, no neighbour empty", BlankFirst, {3, 3}, false, BlankFirst},
    {"edge cell with the blank beyond nothing", BlankFirst, {0, 3}, false, BlankFirst},
};

TEST(TryMove, SlidesOnlyIntoAnAdjacentEmptyCell) {
  for (const MoveCase& test : MoveCases) {
    Board board = BoardFromRows(test.rows);
    EXPECT_EQ(TryMove(board, test.clicked.column, test.clicked.row), test.moves) << test.name;
    EXPECT_EQ(RowsOf(board), test.after) << test.name;
  }
}

TEST(TryMove, AnUnsolvableDealIsPlayedLikeAnyOther) {
  // 14 and 15 exchanged: solvable by no sequence of moves, yet every move works as usual.
  Board board = BoardFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 16});
  // Tile 14 slides right into the corner, the next move brings it back, and then 12 slides down,
  // which leaves the blank at column 3, row 2.
  EXPECT_TRUE(TryMove(board, 2, 3));
  EXPECT_TRUE(TryMove(board, 3, 3));
  EXPECT_TRUE(TryMove(board, 3, 2));
  EXPECT_FALSE(IsSolved(board));
}

TEST(CellAt, ExclusiveBoundsAtEverySize) {
  for (SizeMode mode : {0, 1, 2}) {
    Board board{};
    Layout layout;
    ApplySizeMode(layout, board, mode);
    const int32_t tile = layout.tileSize;
    // At mode 0 this is 60 + 256 = 316: x = 315 is in column 0 and x = 317 in column 1, while 316
    // belongs to neither, because both cells exclude their shared edge.
    const int32_t line = layout.tilesX + tile;  // x2 of column 0, x1 of column 1
    const int32_t midY = layout.tilesY + tile / 2;
    EXPECT_EQ(CellAt(board, line, midY), std::nullopt) << int{mode};
    EXPECT_EQ(CellAt(board, line - 1, midY), (CellPosition{0, 0})) << int{mode};
    EXPECT_EQ(CellAt(board, line + 1, midY), (CellPosition{1, 0})) << int{mode};
    EXPECT_EQ(CellAt(board, layout.tilesX, midY), std::nullopt) << "left edge of the block";
    EXPECT_EQ(CellAt(board, layout.tilesX + 1, layout.tilesY + 1), (CellPosition{0, 0}));
    const int32_t end = layout.tilesX + 4 * tile;
    const int32_t bottom = layout.tilesY + 4 * tile;
    EXPECT_EQ(CellAt(board, end - 1, bottom - 1), (CellPosition{3, 3}));
    EXPECT_EQ(CellAt(board, end, bottom - 1), std::nullopt);
    EXPECT_EQ(CellAt(board, end - 1, bottom), std::nullopt);
    // At each size x = 100 lies strictly inside a column, so only the height, above tilesY, rules
    // the point out.
    EXPECT_EQ(CellAt(board, 100, 10), std::nullopt) << "header";
  }
}

TEST(CellAt, FindsNothingOnAnUnlaidBoard) {
  Board board{};
  // A rectangle from 0 to 0 has no point strictly inside it, so even its own corner is a miss.
  EXPECT_EQ(CellAt(board, 0, 0), std::nullopt);
  EXPECT_EQ(CellAt(board, 100, 400), std::nullopt);
}

TEST(ShuffleTileOrder, KeepsAPermutationAndStartsFromThePreviousOrder) {
  SeedRandomSource(7);
  TileOrder order = InitialTileOrder();
  for (int round = 0; round < 200; ++round) {
    ShuffleTileOrder(order);
    TileOrder sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives back 1 to 16 only if no value was lost or doubled. The assertion ends the test
    // at the first bad round, since later rounds would start from the damaged order.
    ASSERT_EQ(sorted, InitialTileOrder());
  }
  // Each shuffle continues from the last order: re-running from the same seed and the same start
  // reproduces the same sequence, and a different start gives a different result.
  SeedRandomSource(99);
  TileOrder a = InitialTileOrder();
  ShuffleTileOrder(a);
  SeedRandomSource(99);
  // The seed is the same as for a, so only the starting order differs; a shuffle that ignored the
  // order passed in would make a and b equal.
  TileOrder b = SolvedOrder;
  ShuffleTileOrder(b);
  EXPECT_NE(a, b);
}

TEST(ShuffleBoard, DealsTheShuffledOrder) {
  SeedRandomSource(3);
  Board board{};
  TileOrder order = InitialTileOrder();
  ShuffleBoard(board, order);
  // ShuffleBoard updates order in place, so dealing it again must give the same board. Both boards
  // have zeroed rectangles, which lets whole boards be compared.
  EXPECT_EQ(DealtBoard(order), board);
  EXPECT_NE(order, InitialTileOrder());
}

}  // namespace
