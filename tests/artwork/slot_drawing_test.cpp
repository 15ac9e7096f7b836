// DrawImageSlot onto a target, slot drawing, solid pictures and freeing slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "tests/artwork/test_pictures.h"

namespace {

class SlotDrawingTest : public ::testing::Test {
 protected:
  // Slot contents outlive a test; starting empty lets the tests below rely on slots they have not
  // filled.
  void SetUp() override { FreeAllImageSlots(); }
  void TearDown() override { FreeAllImageSlots(); }
};

constexpr int TargetWidth = 50;
constexpr int TargetHeight = 40;
// Smaller than the target on both sides, so a copy can lie wholly inside it, as at (15, 12), where
// it ends at (35, 22).
constexpr int PictureWidth = 20;
constexpr int PictureHeight = 10;

// What a target should hold after the picture is drawn at (x, y): the picture's colour bytes
// where it lands, the target's own bytes (and always its own alpha) elsewhere.
std::vector<uint8_t> ExpectedAfterDrawing(const Picture& target, const Picture& picture, int64_t x,
                                          int64_t y) {
  const int toBytes = target.depth / 8;
  const int fromBytes = picture.depth / 8;
  const std::vector<uint8_t> before = TopDownBytes(target);
  const std::vector<uint8_t> drawn = TopDownBytes(picture);
  std::vector<uint8_t> expected = before;
  for (int ty = 0; ty < target.height; ++ty) {
    for (int tx = 0; tx < target.width; ++tx) {
      // The offsets are 64-bit: with x = INT_MIN and tx = 0 the difference is 2147483648, one more
      // than an int holds.
      const int64_t px = tx - x;
      const int64_t py = ty - y;
      if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
        continue;
      }
      // Both depths keep their colours in the first three bytes, so one loop serves all four
      // combinations. The fourth byte of a 32-bit picture is ignored, and that of a 32-bit target
      // is left as it was.
      for (int channel = 0; channel < 3; ++channel) {
        expected[(static_cast<size_t>(ty) * target.width + tx) * toBytes + channel] =
            drawn[(static_cast<size_t>(py) * picture.width + px) * fromBytes + channel];
      }
    }
  }
  return expected;
}

// Also used for width and height in FailedSolidImageEmptiesTheSlot.
struct Position {
  int x;
  int y;
};

std::string Name(Position at) {
  return std::to_string(at.x) + ", " + std::to_string(at.y);
}

const Position ClipPositions[] = {
    {0, 0},
    {15, 12},
    {-10, -10},                               // without its first 10 columns and rows
    {TargetWidth - 5, 0},                     // only its first 5 columns
    {0, TargetHeight - 3},                    // only its first 3 rows
    {-PictureWidth + 1, -PictureHeight + 1},  // only its last pixel
    {TargetWidth - 1, TargetHeight - 1},      // only its first pixel
    {-PictureWidth, 0},                       // just off the left edge
    {0, -PictureHeight},                      // just off the top edge
    {TargetWidth, 0},                         // just off the right edge
    {0, TargetHeight},                        // just off the bottom edge
    {INT_MIN, INT_MIN},
    {INT_MAX, INT_MAX},
    {INT_MAX - 5, 0},
    {0, INT_MIN + 3},
};

TEST_F(SlotDrawingTest, ClipsOnEverySideAndCopiesExactly) {
  for (int targetDepth : {24, 32}) {
    for (int pictureDepth : {24, 32}) {
      for (const Position at : ClipPositions) {
        SCOPED_TRACE(Name(at) + " depths " + std::to_string(pictureDepth) + " onto " +
                     std::to_string(targetDepth));
        // The target is rebuilt for each position because drawing changes it, and the expected
        // bytes are taken before the draw.
        Picture target = RandomPicture(TargetWidth, TargetHeight, targetDepth, 1);
        PlacePicture(2, RandomPicture(PictureWidth, PictureHeight, pictureDepth, 2));
        const std::vector<uint8_t> expected =
            ExpectedAfterDrawing(target, *SlotPictureOf(2), at.x, at.y);
        // Drawing succeeds even where no pixel lands on the target; false is kept for an empty
        // slot or an empty target.
        EXPECT_TRUE(DrawImageSlot(target, 2, at.x, at.y));
        EXPECT_EQ(TopDownBytes(target), expected);
        EXPECT_TRUE(RowFillIsZero(target));
      }
    }
  }
}

TEST_F(SlotDrawingTest, DrawingIntoASlotKeepsItsAlpha) {
  // The target slot has alpha and the drawn one has none, and the picture lies wholly inside it,
  // ending at (7, 5). The drawing must change the covered colours and leave every alpha byte
  // alone.
  PlacePicture(3, RandomPicture(8, 6, 32, 3));
  PlacePicture(4, RandomPicture(5, 4, 24, 4));
  const std::vector<uint8_t> expected =
      ExpectedAfterDrawing(*SlotPictureOf(3), *SlotPictureOf(4), 2, 1);
  SlotPicture* target = BeginSlotDrawing(3);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(DrawImageSlot(*target, 4, 2, 1));
  EndSlotDrawing();
  EXPECT_EQ(TopDownBytes(*SlotPictureOf(3)), expected);
}

TEST_F(SlotDrawingTest, SlotTargetSurvivesTheTableGrowing) {
  ASSERT_TRUE(CreateSolidImage(1, 4, 4, 0, 0, 0));
  SlotPicture* target = BeginSlotDrawing(1);
  ASSERT_NE(target, nullptr);
  // A slot far beyond the table makes it grow while slot 1 receives drawing.
  ASSERT_TRUE(CreateSolidImage(200, 2, 2, 255, 255, 255));
  // The pointer was obtained before the table grew and must still lead to slot 1's picture.
  EXPECT_TRUE(DrawImageSlot(*target, 200, 1, 1));
  EndSlotDrawing();
  // The 2 x 2 white picture covers (1, 1) to (2, 2), so (0, 0) keeps its black.
  EXPECT_EQ(PixelAt(*SlotPictureOf(1), 1, 1)[0], 255);
  EXPECT_EQ(PixelAt(*SlotPictureOf(1), 0, 0)[0], 0);
}

TEST_F(SlotDrawingTest, EmptySlotDrawsNothing) {
  Picture target = RandomPicture(TargetWidth, TargetHeight, 24, 5);
  const std::vector<uint8_t> before = TopDownBytes(target);
  // An empty slot, a negative one and one past the end of the table are all treated alike: false,
  // with the target untouched.
  EXPECT_FALSE(DrawImageSlot(target, 6, 0, 0));
  EXPECT_FALSE(DrawImageSlot(target, -1, 0, 0));
  EXPECT_FALSE(DrawImageSlot(target, 1000, 0, 0));
  EXPECT_EQ(TopDownBytes(target), before);
}

TEST_F(SlotDrawingTest, NothingIsDrawnOntoAnEmptyTarget) {
  ASSERT_TRUE(CreateSolidImage(1, 4, 4, 1, 2, 3));
  // A default-made picture has no pixels to draw onto, and both entry points must refuse it.
  Picture empty;
  EXPECT_FALSE(DrawImageSlot(empty, 1, 0, 0));
  EXPECT_FALSE(DrawPicture(empty, *SlotPictureOf(1), 0, 0));
}

TEST_F(SlotDrawingTest, BeginSlotDrawingNeedsAPictureAndNoOtherSlotDrawing) {
  EXPECT_EQ(BeginSlotDrawing(9), nullptr);
  EXPECT_EQ(BeginSlotDrawing(-1), nullptr);
  ASSERT_TRUE(CreateSolidImage(9, 2, 2, 1, 2, 3));
  ASSERT_TRUE(CreateSolidImage(10, 2, 2, 1, 2, 3));
  // The result is the slot's own picture, not a copy, so drawing onto it changes the slot
  // directly.
  EXPECT_EQ(BeginSlotDrawing(9), SlotPictureOf(9));
  EXPECT_EQ(BeginSlotDrawing(10), nullptr) << "one slot drawing at a time";
  // The refused call for slot 10 must leave the drawing in slot 9 open; ending that one makes room
  // for the next.
  EndSlotDrawing();
  EXPECT_EQ(BeginSlotDrawing(10), SlotPictureOf(10));
  EndSlotDrawing();
}

TEST_F(SlotDrawingTest, SolidImageIsOneColourInBgrOrder) {
  ASSERT_TRUE(CreateSolidImage(16, 5, 3, 217, 237, 240));
  const SlotPicture* picture = SlotPictureOf(16);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->depth, 24);
  EXPECT_EQ(picture->sourceDepth, 24);
  std::vector<uint8_t> expected;
  // 5 x 3 pixels, each with its bytes in blue, green, red order.
  for (int n = 0; n < 15; ++n) {
    expected.insert(expected.end(), {240, 237, 217});
  }
  EXPECT_EQ(TopDownBytes(*picture), expected);
  EXPECT_TRUE(RowFillIsZero(*picture));
}

TEST_F(SlotDrawingTest, FailedSolidImageEmptiesTheSlot) {
  for (const Position size :
       {Position{0, 5}, Position{5, 0}, Position{-1, 5}, Position{MaxPictureSide + 1, 1}}) {
    SCOPED_TRACE(Name(size));
    // The slot is filled first so that the failure has something to remove. This is unlike
    // ResizeImageSlot, which keeps the old picture when it fails.
    ASSERT_TRUE(CreateSolidImage(8, 4, 4, 1, 2, 3));
    EXPECT_FALSE(CreateSolidImage(8, size.x, size.y, 1, 2, 3));
    EXPECT_EQ(SlotPictureOf(8), nullptr);
  }
  EXPECT_FALSE(CreateSolidImage(-2, 4, 4, 1, 2, 3));
}

TEST_F(SlotDrawingTest, FreeingTwiceOrEmptyDoesNothing) {
  ASSERT_TRUE(CreateSolidImage(5, 4, 4, 1, 2, 3));
  ASSERT_TRUE(CreateSolidImage(6, 4, 4, 1, 2, 3));
  // Slot 5 is freed twice, 7 was never filled, and -1 and 100000 lie outside the table. None of
  // these calls may disturb slot 6.
  FreeImageSlot(5);
  FreeImageSlot(5);
  FreeImageSlot(7);
  FreeImageSlot(-1);
  FreeImageSlot(100000);
  EXPECT_EQ(SlotPictureOf(5), nullptr);
  EXPECT_NE(SlotPictureOf(6), nullptr);
  FreeAllImageSlots();
  FreeAllImageSlots();
  EXPECT_EQ(SlotPictureOf(6), nullptr);
}

// ---- The changed area ----------------------------------------------------------------------

// The changed area is the copy's rectangle, cut to the target; the same copy again is passed
// over and changes nothing.
TEST_F(SlotDrawingTest, TheChangedAreaIsTheCopysRectangleAndARepeatChangesNothing) {
  for (const Position at : ClipPositions) {
    SCOPED_TRACE(Name(at));
    Picture target = RandomPicture(TargetWidth, TargetHeight, 24, 1);
    const Picture picture = RandomPicture(PictureWidth, PictureHeight, 24, 2);
    ASSERT_TRUE(DrawPicture(target, picture, at.x, at.y));
    // Left, top, right and bottom, with right and bottom one past the last pixel. At (45, 0) this
    // is {45, 0, 50, 10}. The sums are 64-bit because INT_MAX - 5 + 20 does not fit an int.
    const PictureArea expected{
        static_cast<int>(std::clamp<int64_t>(at.x, 0, TargetWidth)),
        static_cast<int>(std::clamp<int64_t>(at.y, 0, TargetHeight)),
        static_cast<int>(std::clamp<int64_t>(int64_t{at.x} + PictureWidth, 0, TargetWidth)),
        static_cast<int>(std::clamp<int64_t>(int64_t{at.y} + PictureHeight, 0, TargetHeight))};
    // An empty area can be written in many ways, such as {50, 0, 50, 10} just off the right edge,
    // so only its emptiness is compared.
    if (IsEmptyArea(expected)) {
      EXPECT_TRUE(IsEmptyArea(target.changed));
    } else {
      EXPECT_EQ(target.changed, expected);
    }
    const std::vector<uint8_t> drawn = TopDownBytes(target);
    // The area accumulates until it is reset; without this the repeat's own effect could not be
    // seen.
    target.changed = PictureArea{};
    ASSERT_TRUE(DrawPicture(target, picture, at.x, at.y));
    EXPECT_TRUE(IsEmptyArea(target.changed));
    EXPECT_EQ(TopDownBytes(target), drawn);
  }
}

// The target's bytes after copying each picture in turn at its place, worked out pixel by pixel.
std::vector<uint8_t> AfterCopies(const Picture& target,
                                 const std::vector<std::pair<const Picture*, Position>>& copies) {
  std::vector<uint8_t> bytes = TopDownBytes(target);
  for (const auto& [picture, at] : copies) {
    // Each round turns the running bytes back into a picture, so that the next copy lands on the
    // result of the previous one. Pictures are read at the time of the call, so one that was drawn
    // onto earlier counts with its present content.
    const Picture before = PictureOf(target.width, target.height, target.depth, bytes);
    bytes = ExpectedAfterDrawing(before, *picture, at.x, at.y);
  }
  return bytes;
}

// A copy is passed over only while the target still shows it: after an overlapping copy, or
// once the picture itself was drawn onto, it is made again.
TEST_F(SlotDrawingTest, ACopyIsMadeAgainOnceItIsCoveredOrItsPictureChanged) {
  Picture target = RandomPicture(TargetWidth, TargetHeight, 24, 5);
  Picture picture = RandomPicture(PictureWidth, PictureHeight, 24, 6);
  const Picture cover = RandomPicture(5, 5, 24, 7);
  // Same seed as the target: an untouched twin from which the expected bytes are computed after
  // the target has been drawn on.
  const Picture original = RandomPicture(TargetWidth, TargetHeight, 24, 5);

  ASSERT_TRUE(DrawPicture(target, picture, 10, 10));
  // The cover spans (28, 18) to (32, 22) and overlaps the picture, which ends at (29, 19), in 2 x
  // 2 pixels. Those must come back with the next copy.
  ASSERT_TRUE(DrawPicture(target, cover, 28, 18));
  ASSERT_TRUE(DrawPicture(target, picture, 10, 10));
  const std::vector<uint8_t> covered =
      AfterCopies(original, {{&picture, {10, 10}}, {&cover, {28, 18}}, {&picture, {10, 10}}});
  EXPECT_EQ(TopDownBytes(target), covered) << "the covered copy is made again";

  // Drawing onto the picture changes its content, so the copy at the same place no longer shows
  // it.
  ASSERT_TRUE(DrawPicture(picture, cover, 0, 0));
  target.changed = PictureArea{};
  ASSERT_TRUE(DrawPicture(target, picture, 10, 10));
  EXPECT_EQ(target.changed, (PictureArea{10, 10, 30, 20})) << "the picture has changed since";
  // The second expectation starts from the state already checked above, not from the original
  // target.
  const Picture coveredPicture = PictureOf(TargetWidth, TargetHeight, 24, covered);
  EXPECT_EQ(TopDownBytes(target), AfterCopies(coveredPicture, {{&picture, {10, 10}}}));

  target.changed = PictureArea{};
  // The picture is unchanged this time and only its place moves by one column.
  ASSERT_TRUE(DrawPicture(target, picture, 11, 10));
  EXPECT_FALSE(IsEmptyArea(target.changed)) << "another place is another copy";
}

// A copy of a picture made by hand has no version: it is never taken for the picture the target
// shows, whatever was drawn before.
TEST_F(SlotDrawingTest, APictureWithoutAVersionIsAlwaysCopied) {
  Picture target = RandomPicture(8, 8, 24, 8);
  Picture first = RandomPicture(4, 4, 24, 9);
  Picture second = RandomPicture(4, 4, 24, 10);
  // Both pictures share version 0 and go to the same place. If 0 were compared like other
  // versions, the second would be mistaken for the first and skipped.
  first.version = 0;
  second.version = 0;
  ASSERT_TRUE(DrawPicture(target, first, 0, 0));
  ASSERT_TRUE(DrawPicture(target, second, 0, 0));
  EXPECT_EQ(TopDownBytes(target), ExpectedAfterDrawing(RandomPicture(8, 8, 24, 8), second, 0, 0));
}

TEST_F(SlotDrawingTest, TheChangedAreaGrowsOverSeveralCopies) {
  Picture target = RandomPicture(TargetWidth, TargetHeight, 24, 3);
  const Picture picture = RandomPicture(4, 3, 24, 4);
  ASSERT_TRUE(DrawPicture(target, picture, 2, 30));
  ASSERT_TRUE(DrawPicture(target, picture, 40, 5));
  // The copies cover {2, 30, 6, 33} and {40, 5, 44, 8}. The result is the one rectangle around
  // both, including pixels that neither touched.
  EXPECT_EQ(target.changed, (PictureArea{2, 5, 44, 33}));
}

struct AreaUnionCase {
  std::string name;
  PictureArea first;
  PictureArea second;
  PictureArea both;
};

// "empty second" has a height but no width, and it must not stretch the union to its coordinates.
// Two empty areas give the default area, even when the first had other numbers.
TEST(PictureAreas, TheUnionHoldsBothAndAnEmptyAreaAddsNothing) {
  const std::vector<AreaUnionCase> cases = {
      {"apart", {0, 0, 2, 2}, {5, 6, 7, 9}, {0, 0, 7, 9}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}},
      {"empty first", {}, {5, 6, 7, 9}, {5, 6, 7, 9}},
      {"empty second", {1, 1, 3, 3}, {8, 8, 8, 20}, {1, 1, 3, 3}},
      {"both empty", {4, 4, 4, 4}, {}, {}},
  };
  for (const AreaUnionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnionOfAreas(c.first, c.second), c.both);
  }
  EXPECT_TRUE(IsEmptyArea(PictureArea{3, 0, 3, 9}));
  // A bottom edge above the top counts as empty too, not only equal edges.
  EXPECT_TRUE(IsEmptyArea(PictureArea{0, 5, 9, 4}));
  EXPECT_FALSE(IsEmptyArea(PictureArea{0, 0, 1, 1}));
}

}  // namespace
