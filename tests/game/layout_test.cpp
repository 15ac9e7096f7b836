// Layout and display sizes: the size table, the button hit tests, the cell rectangles, the cycle.
#include "game/layout.h"

#include <gtest/gtest.h>

namespace {

// The expected numbers are written out rather than computed, so that a mistake in the layout
// arithmetic cannot be repeated in the test.
struct SizeRow {
  SizeMode mode;
  Layout layout;
  int32_t buttonSide;
  // Five numbers describe four columns because neighbours share an edge: x2 of column c is x1 of
  // column c + 1.
  int32_t columnX1[5];  // x1 of columns 0 to 3, then x2 of column 3
  // The y1 of rows 0 to 3, then y2 of row 3.
  int32_t rowY1[5];
};

// Modes 1 and 2 have a half and a quarter of the window of mode 0, but not every number scales:
// the tiles start at x = 60 in mode 0 and at 32, not 30, in mode 1. Each size therefore needs its
// own row.
const SizeRow Sizes[] = {
    {0,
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
     128,
     {60, 316, 572, 828, 1084},
     {320, 576, 832, 1088, 1344}},
    {1,
     {576, 704, 128, 0, 128, 32, 160, {32, 32, 96, 96}, {416, 32, 480, 96}, {480, 32, 544, 96}},
     64,
     {32, 160, 288, 416, 544},
     {160, 288, 416, 544, 672}},
    {2,
     {288, 352, 64, 0, 64, 16, 80, {16, 16, 48, 48}, {208, 16, 240, 48}, {240, 16, 272, 48}},
     32,
     {16, 80, 144, 208, 272},
     {80, 144, 208, 272, 336}},
};

TEST(ApplySizeMode, GivesTheTableAndTheCellsOfEachSize) {
  for (const SizeRow& row : Sizes) {
    Layout layout;
    Board board{};
    // A value set beforehand on a zeroed board shows whether laying out the cells overwrites the
    // tiles.
    board[2][1].value = 7;
    ApplySizeMode(layout, board, row.mode);
    EXPECT_EQ(layout, row.layout) << int{row.mode};
    EXPECT_EQ(ButtonSide(layout), row.buttonSide);
    // The window is one tile taller than it is wide, which leaves room for the header above the
    // square board: 256 + 1152 = 1408 in mode 0.
    EXPECT_EQ(layout.tileSize + layout.windowWidth, layout.windowHeight);
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        const Cell& cell = board[c][r];
        EXPECT_EQ(cell.x1, row.columnX1[c]);
        EXPECT_EQ(cell.x2, row.columnX1[c + 1]);
        EXPECT_EQ(cell.y1, row.rowY1[r]);
        EXPECT_EQ(cell.y2, row.rowY1[r + 1]);
      }
    }
    EXPECT_EQ(board[2][1].value, 7) << "values are not touched";
  }
}

TEST(ApplySizeMode, UnknownModeChangesNothing) {
  // The values just outside 0 to 2, and the two ends of the signed 8-bit range.
  for (SizeMode mode : {-1, 3, 127, -128}) {
    Layout layout;
    Board board{};
    ApplySizeMode(layout, board, mode);
    EXPECT_EQ(layout, Layout{});
    EXPECT_EQ(board, Board{});
  }
}

// Each button has its own expectation, so a point that hits two buttons at once fails as well.
struct HitCase {
  SizeMode mode;
  int32_t x;
  int32_t y;
  bool shuffle;
  bool size;
  bool info;
};

// The size and info buttons touch: in mode 0 they share x = 960, where a click hits neither, while
// 959 hits size and 961 hits info. Top and bottom edges are excluded in the same way, so y = 191
// hits and y = 192 misses.
const HitCase Hits[] = {
    {0, 64, 100, false, false, false},  {0, 65, 100, true, false, false},
    {0, 191, 191, true, false, false},  {0, 192, 191, false, false, false},
    {0, 100, 64, false, false, false},  {0, 100, 192, false, false, false},
    {0, 960, 100, false, false, false}, {0, 959, 100, false, true, false},
    {0, 961, 100, false, false, true},  {0, 832, 100, false, false, false},
    {0, 1087, 191, false, false, true}, {0, 1088, 100, false, false, false},
    {0, 500, 100, false, false, false}, {1, 32, 50, false, false, false},
    {1, 33, 33, true, false, false},    {1, 95, 95, true, false, false},
    {1, 96, 50, false, false, false},   {1, 480, 50, false, false, false},
    {1, 479, 95, false, true, false},   {1, 481, 33, false, false, true},
    {1, 544, 50, false, false, false},  {2, 16, 30, false, false, false},
    {2, 17, 17, true, false, false},    {2, 47, 47, true, false, false},
    {2, 240, 30, false, false, false},  {2, 239, 30, false, true, false},
    {2, 241, 30, false, false, true},   {2, 271, 47, false, false, true},
    {2, 272, 30, false, false, false},  {2, 250, 48, false, false, false},
};

TEST(HitsRect, ButtonsOnAndBesideTheirExclusiveBounds) {
  for (const HitCase& hit : Hits) {
    Layout layout;
    Board board{};
    ApplySizeMode(layout, board, hit.mode);
    EXPECT_EQ(HitsRect(layout.shuffleRect, hit.x, hit.y), hit.shuffle)
        << int{hit.mode} << " " << hit.x << "," << hit.y;
    EXPECT_EQ(HitsRect(layout.sizeRect, hit.x, hit.y), hit.size)
        << int{hit.mode} << " " << hit.x << "," << hit.y;
    EXPECT_EQ(HitsRect(layout.infoRect, hit.x, hit.y), hit.info)
        << int{hit.mode} << " " << hit.x << "," << hit.y;
  }
}

TEST(HitsRect, TheSamePointIsJudgedByTheLayoutOfTheMoment) {
  Layout layout;
  Board board{};
  ApplySizeMode(layout, board, 0);
  EXPECT_TRUE(HitsRect(layout.sizeRect, 900, 100));
  // The same layout object is overwritten: the size button spanned x = 832 to 960 and now spans
  // 208 to 240, so x = 900 must miss.
  ApplySizeMode(layout, board, 2);
  EXPECT_FALSE(HitsRect(layout.sizeRect, 900, 100));
  EXPECT_FALSE(HitsRect(layout.infoRect, 900, 100));
}

// Starting from 0 the steps are 0, 2, 1 and back to 0, so repeated steps visit each size once per
// round.
TEST(NextSizeMode, StepsFullQuarterHalf) {
  EXPECT_EQ(NextSizeMode(0), 2);
  EXPECT_EQ(NextSizeMode(1), 0);
  EXPECT_EQ(NextSizeMode(2), 1);
}

}  // namespace
