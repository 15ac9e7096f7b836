// ResizeImageSlot: exact block means, area averaging, the cubic rule, its threshold and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/artwork/test_pictures.h"

namespace {

// The slots are shared by all tests in the process, so they are emptied on both sides of each test
// and none depends on what another left behind.
class ResampleTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeAllImageSlots(); }
  void TearDown() override { FreeAllImageSlots(); }
};

// A plain top-down picture for the reference computations below.
struct Plain {
  int width;
  int height;
  // Bytes per pixel: 3 for 24-bit pictures, 4 with alpha.
  int channels;
  // Rows run from the top with no fill between them, which At's index relies on.
  std::vector<uint8_t> bytes;
  int At(int x, int y, int channel) const {
    return bytes[(static_cast<size_t>(y) * width + x) * channels + channel];
  }
};

Plain PlainOf(const Picture& picture) {
  return {picture.width, picture.height, picture.depth / 8, TopDownBytes(picture)};
}

// The exact mean over destination pixel (x, y)'s area in source coordinates, worked out as
// rectangle overlaps in floating point.
double AreaMean(const Plain& from, int toWidth, int toHeight, int x, int y, int channel) {
  // Going from 100 to 30 columns, destination column 1 covers 3.33 to 6.67: two thirds of source
  // column 3, all of 4 and 5, and two thirds of 6. Enlarging works the same way: from 90 to 150,
  // column 1 covers 0.6 to 1.2.
  const double x0 = x * static_cast<double>(from.width) / toWidth;
  const double x1 = (x + 1) * static_cast<double>(from.width) / toWidth;
  const double y0 = y * static_cast<double>(from.height) / toHeight;
  const double y1 = (y + 1) * static_cast<double>(from.height) / toHeight;
  double sum = 0.0;
  double area = 0.0;
  // x1 and y1 can come out a hair above the source size through rounding; the second condition
  // then stops the loop from reading past the last row or column.
  for (int m = static_cast<int>(y0); m < y1 && m < from.height; ++m) {
    for (int l = static_cast<int>(x0); l < x1 && l < from.width; ++l) {
      const double overlap = (std::min(l + 1.0, x1) - std::max<double>(l, x0)) *
                             (std::min(m + 1.0, y1) - std::max<double>(m, y0));
      sum += overlap * from.At(l, m, channel);
      area += overlap;
    }
  }
  // Dividing by the overlaps actually summed keeps the weights consistent with each other,
  // whatever their rounding.
  return sum / area;
}

// True when every pixel is its area mean rounded to a nearest value.
bool IsAreaAverage(const Plain& from, const Plain& to) {
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      // Only the three colours are compared; a 32-bit picture's alpha is not looked at.
      for (int channel = 0; channel < 3; ++channel) {
        const double mean = AreaMean(from, to.width, to.height, x, y, channel);
        // A mean of 4.5 accepts both 4 and 5, so this check leaves the direction of halfway
        // rounding open; HalfwayMeansRoundToNearest pins it. The 1e-9 absorbs floating-point error
        // in the mean.
        if (std::fabs(to.At(x, y, channel) - mean) > 0.5 + 1e-9) {
          return false;
        }
      }
    }
  }
  return true;
}

// The Mitchell-Netravali cubic with B = C = 1/3, its coefficients worked out by hand.
double Mitchell(double x) {
  // The curve is symmetric, so the sign of the distance is dropped. It gives 8/9 at 0, 1/18 at 1
  // from either piece, and 0 at 2. Between 1 and 2 it dips below zero (about -0.035 at 1.5), which
  // is why results can overshoot and CubicLine has to clamp.
  x = std::fabs(x);
  if (x < 1) {
    return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
  }
  if (x < 2) {
    return (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6;
  }
  return 0;
}

// One line of samples resampled to `size` by the cubic, rounded by +0.5 and truncation, clamped.
std::vector<uint8_t> CubicLine(const std::vector<uint8_t>& line, int size) {
  const int length = static_cast<int>(line.size());
  const double s = static_cast<double>(size) / length;
  // When shrinking, the kernel is stretched to cover all source samples that fall into one result:
  // halving gives s = 0.5, a reach of 4 and distances scaled by 0.5. When enlarging, the reach
  // stays 2 and distances are unscaled.
  const double reach = s < 1 ? 2 / s : 2;
  const double squeeze = s < 1 ? s : 1;
  const int mostTaps = 2 * static_cast<int>(std::ceil(reach)) + 1;
  std::vector<uint8_t> out;
  for (int i = 0; i < size; ++i) {
    // Maps the centre of result i to source coordinates, where sample l has its centre at l.
    // Halving 16 samples puts result 0 at 0.5 / 0.5 - 0.5 = 0.5, midway between samples 0 and 1.
    const double c = (i + 0.5) / s - 0.5;
    std::vector<int> taps;
    for (int l = 0; l < length; ++l) {
      // Samples beyond the ends of the line are left out, not repeated from the edge; the division
      // by weightSum below makes up for them.
      if (l >= std::floor(c - reach) && l <= std::ceil(c + reach)) {
        taps.push_back(l);
      }
    }
    // The floor and ceil bounds can admit one sample too many: with reach 2 and c = 2.5 they span
    // 0 to 5, six taps against a limit of 5. The one dropped is the leftmost, which lies at least
    // the reach away from c and so has no weight.
    const size_t skipped = static_cast<int>(taps.size()) > mostTaps ? 1 : 0;
    double weightSum = 0;
    double sum = 0;
    for (size_t k = skipped; k < taps.size(); ++k) {
      const int l = taps[k];
      const double weight = squeeze * Mitchell(squeeze * (c - l));
      weightSum += weight;
      sum += weight * line[static_cast<size_t>(l)];
    }
    // At the edges the weights add up to less or more than 1 because taps are missing. Without the
    // division a uniform line would change its value there.
    if (weightSum > 0 && weightSum != 1) {
      sum /= weightSum;
    }
    // Halfway sums go up, as in exact arithmetic, whatever side floating point puts them on.
    out.push_back(static_cast<uint8_t>(std::clamp(std::trunc(sum + 0.5 + 1e-9), 0.0, 255.0)));
  }
  return out;
}

// Resamples each channel of each row on its own. CubicLine returns whole bytes, so a second pass
// starts from rounded and clamped values, and the order of the two passes can show in the result.
Plain CubicRows(const Plain& from, int width) {
  Plain to{width, from.height, from.channels, {}};
  to.bytes.resize(static_cast<size_t>(width) * from.height * from.channels);
  for (int y = 0; y < from.height; ++y) {
    for (int channel = 0; channel < from.channels; ++channel) {
      std::vector<uint8_t> line;
      for (int x = 0; x < from.width; ++x) {
        line.push_back(static_cast<uint8_t>(from.At(x, y, channel)));
      }
      const std::vector<uint8_t> out = CubicLine(line, width);
      for (int x = 0; x < width; ++x) {
        to.bytes[(static_cast<size_t>(y) * width + x) * from.channels + channel] = out[x];
      }
    }
  }
  return to;
}

// The same as CubicRows, but along the columns: the width stays and each column is gathered,
// resampled and scattered back.
Plain CubicColumns(const Plain& from, int height) {
  Plain to{from.width, height, from.channels, {}};
  to.bytes.resize(static_cast<size_t>(from.width) * height * from.channels);
  for (int x = 0; x < from.width; ++x) {
    for (int channel = 0; channel < from.channels; ++channel) {
      std::vector<uint8_t> line;
      for (int y = 0; y < from.height; ++y) {
        line.push_back(static_cast<uint8_t>(from.At(x, y, channel)));
      }
      const std::vector<uint8_t> out = CubicLine(line, height);
      for (int y = 0; y < height; ++y) {
        to.bytes[(static_cast<size_t>(y) * from.width + x) * from.channels + channel] = out[y];
      }
    }
  }
  return to;
}

Plain CubicVerticalFirst(const Plain& from, int width, int height) {
  // The inner call runs first: columns, then rows.
  return CubicRows(CubicColumns(from, height), width);
}

Plain CubicHorizontalFirst(const Plain& from, int width, int height) {
  return CubicColumns(CubicRows(from, width), height);
}

Plain CubicReference(const Plain& from, int width, int height) {
  // This compares the two scales without dividing: the vertical pass goes first when the height is
  // scaled by the smaller factor. 9 x 40 to 9 x 13 gives 9 * 13 = 117 < 40 * 9 = 360, so vertical
  // first. Equal scales go horizontal first. The products are 64-bit so that large sides cannot
  // overflow.
  const bool verticalFirst = int64_t{from.width} * height < int64_t{from.height} * width;
  return verticalFirst ? CubicVerticalFirst(from, width, height)
                       : CubicHorizontalFirst(from, width, height);
}

// Resizes a copy of the picture in slot 1 and returns the result.
Plain Resized(const Picture& picture, int width, int height) {
  // The slot takes its picture by move, while callers still need the source to compute their
  // reference, so a copy is built from its bytes.
  Picture copy = PictureOf(picture.width, picture.height, picture.depth, TopDownBytes(picture));
  PlacePicture(1, std::move(copy));
  // EXPECT_ and not ASSERT_, because the fatal checks of GoogleTest only compile in functions
  // returning void.
  EXPECT_TRUE(ResizeImageSlot(1, width, height));
  const SlotPicture* resized = SlotPictureOf(1);
  EXPECT_EQ(resized->width, width);
  EXPECT_EQ(resized->height, height);
  EXPECT_EQ(resized->depth, picture.depth);
  EXPECT_TRUE(RowFillIsZero(*resized));
  return PlainOf(*resized);
}

// The rounded mean of every Factor x Factor block, in integers.
Plain BlockMeans(const Plain& from, int factor) {
  Plain to{from.width / factor, from.height / factor, 3, {}};
  const int area = factor * factor;
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int m = 0; m < factor; ++m) {
          for (int l = 0; l < factor; ++l) {
            sum += from.At(x * factor + l, y * factor + m, channel);
          }
        }
        // Adding half the area rounds halfway means up: for 2 x 2 blocks a sum of 2 gives (2 + 2)
        // / 4 = 1 and a sum of 1 gives 3 / 4 = 0. The loops push bytes in the order At expects.
        to.bytes.push_back(static_cast<uint8_t>((sum + area / 2) / area));
      }
    }
  }
  return to;
}

TEST_F(ResampleTest, ReductionsBy2And4AreBlockMeans) {
  struct Case {
    int width;
    int height;
    int factor;
  };
  // Every source is 24-bit with both sides above 80, the smallest being 84, so none of them falls
  // under the cubic rule. Each side is a multiple of its factor, so the blocks leave no remainder.
  for (const Case c : {Case{256, 256, 2}, Case{256, 256, 4}, Case{1152, 256, 2}, Case{1152, 256, 4},
                       Case{162, 90 * 2, 2}, Case{324, 84, 4}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " / " +
                 std::to_string(c.factor));
    const Picture source = RandomPicture(c.width, c.height, 24, c.width + c.factor);
    const Plain reduced = Resized(source, c.width / c.factor, c.height / c.factor);
    EXPECT_EQ(reduced.bytes, BlockMeans(PlainOf(source), c.factor).bytes);
  }
}

TEST_F(ResampleTest, HalfwayMeansRoundToNearest) {
  // Blocks of 0, 0, 1, 1 (mean 0.5) and 1, 1, 1, 0 (mean 0.75) and 0, 0, 0, 1 (0.25).
  std::vector<uint8_t> bytes(static_cast<size_t>(82) * 82 * 3, 0);
  // Writes the same value to all three channels, so the checks below can each look at a different
  // one.
  auto set = [&](int x, int y, uint8_t value) {
    for (int channel = 0; channel < 3; ++channel) {
      bytes[(static_cast<size_t>(y) * 82 + x) * 3 + channel] = value;
    }
  };
  set(0, 1, 1);
  set(1, 1, 1);
  set(2, 0, 1);
  set(3, 0, 1);
  set(2, 1, 1);
  set(5, 1, 1);
  // 82 is the smallest even side above the 80-pixel threshold.
  const Plain reduced = Resized(PictureOf(82, 82, 24, bytes), 41, 41);
  EXPECT_EQ(reduced.At(0, 0, 0), 1);
  EXPECT_EQ(reduced.At(1, 0, 1), 1);
  EXPECT_EQ(reduced.At(2, 0, 2), 0);
}

TEST_F(ResampleTest, UniformPictureStaysUniform) {
  ASSERT_TRUE(CreateSolidImage(16, 256, 256, 217, 237, 240));
  // 128 and 64 are whole reductions by 2 and 4; 100 and 37 give fractional ratios, where weights
  // that do not add up exactly would shift the colour.
  for (int side : {128, 64, 100, 37}) {
    // The slot now holds the previous round's reduced picture, so each size starts again from a
    // fresh 256 x 256 one.
    ASSERT_TRUE(CreateSolidImage(16, 256, 256, 217, 237, 240));
    ASSERT_TRUE(ResizeImageSlot(16, side, side));
    const Plain reduced = PlainOf(*SlotPictureOf(16));
    for (size_t n = 0; n < reduced.bytes.size(); n += 3) {
      // The last colour argument comes out as the first byte: pixels are stored blue, green, red.
      ASSERT_EQ(reduced.bytes[n], 240);
      ASSERT_EQ(reduced.bytes[n + 1], 237);
      ASSERT_EQ(reduced.bytes[n + 2], 217);
    }
  }
}

TEST_F(ResampleTest, AreaAveragingTakesAnyRatio) {
  struct Case {
    int width;
    int height;
    int toWidth;
    int toHeight;
  };
  // Fractional ratios on both sides, a plain third, an unchanged width with a shrinking height, an
  // enlargement, and a reduction in which one result pixel averages about 85 columns by 256 rows.
  // All sources are above 80 on both sides.
  for (const Case c : {Case{100, 100, 30, 70}, Case{81, 81, 27, 27}, Case{97, 83, 97, 41},
                       Case{90, 120, 150, 130}, Case{256, 256, 3, 1}}) {
    SCOPED_TRACE(std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight));
    const Picture source = RandomPicture(c.width, c.height, 24, c.toWidth);
    EXPECT_TRUE(IsAreaAverage(PlainOf(source), Resized(source, c.toWidth, c.toHeight)));
  }
}

// Which rule a picture takes: area averaging only for 24-bit pictures above 80 in both sides.
TEST_F(ResampleTest, RuleFollowsDepthAndThe80PixelThreshold) {
  struct Case {
    int width;
    int height;
    int depth;
    bool cubic;
  };
  // 80 x 200 and 200 x 80 exceed the threshold on one side only and still take the cubic; the
  // 32-bit pictures take it at any of these sizes.
  for (const Case c : {Case{81, 81, 24, false}, Case{80, 200, 24, true}, Case{200, 80, 24, true},
                       Case{80, 80, 24, true}, Case{81, 81, 32, true}, Case{200, 200, 32, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                 std::to_string(c.depth));
    const Picture source = RandomPicture(c.width, c.height, c.depth, c.width * c.depth);
    const int toWidth = c.width * 2 / 3;
    const int toHeight = c.height / 3;
    const Plain from = PlainOf(source);
    const Plain resized = Resized(source, toWidth, toHeight);
    // The result must match one rule and fail the other, so the source has to tell them apart.
    // Random bytes do that; a uniform picture would satisfy both.
    EXPECT_EQ(resized.bytes == CubicReference(from, toWidth, toHeight).bytes, c.cubic);
    EXPECT_EQ(IsAreaAverage(from, resized), !c.cubic);
  }
}

TEST_F(ResampleTest, CubicOfTwoPixelsWorkedByHand) {
  // 0 and 255 widened to 4: centres -0.25, 0.25, 0.75, 1.25; the outer two overshoot to -7.9
  // and 262.9 and are clamped, the inner two are 62.9 and 192.1.
  const Plain resized = Resized(PictureOf(2, 1, 24, {0, 0, 0, 255, 255, 255}), 4, 1);
  // The height of 1 adds nothing to the sums: its single tap is normalised to weight 1.
  EXPECT_EQ(resized.bytes,
            (std::vector<uint8_t>{0, 0, 0, 63, 63, 63, 192, 192, 192, 255, 255, 255}));
}

TEST_F(ResampleTest, CubicAtTheSameWidthStillFilters) {
  // A width that stays 3 is filtered with weights 1/18, 8/9, 1/18, normalised at the edges to
  // 16/17 and 1/17: 90 gives 90/17 = 5.3 beside it and 80 in place.
  const Plain resized = Resized(PictureOf(3, 1, 24, {0, 0, 0, 90, 90, 90, 0, 0, 0}), 3, 2);
  const std::vector<uint8_t> row = {5, 5, 5, 80, 80, 80, 5, 5, 5};
  std::vector<uint8_t> expected = row;
  expected.insert(expected.end(), row.begin(), row.end());
  EXPECT_EQ(resized.bytes, expected);
}

TEST_F(ResampleTest, CubicHalfwaySumsRoundUp) {
  // 9 with weights 1/18 beside it gives exactly 0.5 two pixels over, which rounds up to 1; at
  // the left edge the weights are normalised to 9/17 = 0.53.
  std::vector<uint8_t> row;
  for (int value : {0, 9, 0, 0, 0}) {
    row.insert(row.end(), 3, static_cast<uint8_t>(value));
  }
  std::vector<uint8_t> expected;
  // The 9 itself keeps 9 * 8/9 = 8. The fourth pixel lies at distance 2, where the weight is 0.
  for (int value : {1, 8, 1, 0, 0}) {
    expected.insert(expected.end(), 3, static_cast<uint8_t>(value));
  }
  const Plain resized = Resized(PictureOf(5, 1, 24, row), 5, 2);
  // Five pixels of 3 bytes make 15 bytes a row; both rows are copies of the same filtered line.
  EXPECT_EQ(std::vector<uint8_t>(resized.bytes.begin(), resized.bytes.begin() + 15), expected);
  EXPECT_EQ(std::vector<uint8_t>(resized.bytes.begin() + 15, resized.bytes.end()), expected);
}

TEST_F(ResampleTest, CubicMatchesTheReference) {
  struct Case {
    int width;
    int height;
    int depth;
    int toWidth;
    int toHeight;
  };
  // These cover equal and unequal scales, one side shrinking while the other grows, an unchanged
  // width, a single source pixel and a single result pixel. The 24-bit cases all have a side of 80
  // or less, which keeps them on the cubic.
  for (const Case c : {Case{16, 12, 24, 8, 6}, Case{16, 12, 32, 4, 3}, Case{5, 7, 32, 13, 11},
                       Case{64, 64, 24, 32, 32}, Case{50, 10, 32, 7, 23}, Case{9, 40, 24, 9, 13},
                       Case{1, 1, 32, 3, 2}, Case{40, 30, 24, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                 std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight));
    const Picture source = RandomPicture(c.width, c.height, c.depth, c.toWidth * 7 + c.depth);
    EXPECT_EQ(Resized(source, c.toWidth, c.toHeight).bytes,
              CubicReference(PlainOf(source), c.toWidth, c.toHeight).bytes);
  }
}

TEST_F(ResampleTest, CubicPassOrderFollowsTheAspectRule) {
  // 30 x 20 to 10 x 40: 30 * 40 is not below 20 * 10, so the horizontal pass runs first; 20 x 30
  // to 40 x 10 runs the vertical pass first. The two orders round differently here.
  struct Case {
    int width;
    int height;
    int toWidth;
    int toHeight;
    bool verticalFirst;
  };
  for (const Case c : {Case{30, 20, 10, 40, false}, Case{20, 30, 40, 10, true}}) {
    // A depth of 32 selects the cubic regardless of size.
    const Picture source = RandomPicture(c.width, c.height, 32, 99);
    const Plain from = PlainOf(source);
    const Plain vertical = CubicVerticalFirst(from, c.toWidth, c.toHeight);
    const Plain horizontal = CubicHorizontalFirst(from, c.toWidth, c.toHeight);
    // If both orders gave the same bytes, the comparison below would pass for either and show
    // nothing about the order.
    ASSERT_NE(vertical.bytes, horizontal.bytes);
    EXPECT_EQ(Resized(source, c.toWidth, c.toHeight).bytes,
              c.verticalFirst ? vertical.bytes : horizontal.bytes);
  }
}

TEST_F(ResampleTest, CubicFiltersAlphaLikeTheColours) {
  std::vector<uint8_t> bytes;
  for (int n = 0; n < 6 * 6; ++n) {
    // The largest value is 35 * 7 = 245, so nothing wraps. All four bytes of a pixel start equal
    // and stay equal if alpha goes through the same filter as the colours.
    const auto value = static_cast<uint8_t>(n * 7);
    bytes.insert(bytes.end(), {value, value, value, value});
  }
  const Plain resized = Resized(PictureOf(6, 6, 32, bytes), 4, 3);
  for (size_t n = 0; n < resized.bytes.size(); n += 4) {
    EXPECT_EQ(resized.bytes[n + 3], resized.bytes[n]);
  }
}

TEST_F(ResampleTest, SameSizeIsTrueAndUnchanged) {
  for (int depth : {24, 32}) {
    // With a side of 50 this size belongs to the cubic rule, which alters pixels even at scale 1,
    // so unchanged bytes show that no filter ran.
    PlacePicture(2, RandomPicture(90, 50, depth, 5));
    const SlotPicture* before = SlotPictureOf(2);
    const uint8_t* pixels = before->pixels.get();
    const std::vector<uint8_t> bytes = TopDownBytes(*before);
    EXPECT_TRUE(ResizeImageSlot(2, 90, 50));
    // The buffer itself must be the same one, not just a new buffer with equal contents.
    EXPECT_EQ(SlotPictureOf(2)->pixels.get(), pixels);
    EXPECT_EQ(TopDownBytes(*SlotPictureOf(2)), bytes);
  }
}

TEST_F(ResampleTest, EmptySlotIsFalse) {
  // SetUp has emptied the table, so slot 3 holds nothing; -1 is not a slot at all.
  EXPECT_FALSE(ResizeImageSlot(3, 10, 10));
  EXPECT_FALSE(ResizeImageSlot(-1, 10, 10));
  EXPECT_EQ(SlotPictureOf(3), nullptr);
}

TEST_F(ResampleTest, FailureKeepsTheOldPicture) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{0, 10}, Case{10, 0}, Case{-5, 10}, Case{MaxPictureSide + 1, 10}}) {
    // Placed anew in each round, so one round's outcome cannot hide the next one's.
    PlacePicture(4, RandomPicture(100, 100, 24, 8));
    const std::vector<uint8_t> bytes = TopDownBytes(*SlotPictureOf(4));
    EXPECT_FALSE(ResizeImageSlot(4, c.width, c.height));
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(SlotPictureOf(4), nullptr);
    EXPECT_EQ(SlotPictureOf(4)->width, 100);
    EXPECT_EQ(TopDownBytes(*SlotPictureOf(4)), bytes);
  }
}

TEST_F(ResampleTest, SourceDepthIsKept) {
  Picture picture = RandomPicture(100, 100, 24, 3);
  // Set to differ from the depth of 24, so a resize that filled the field from the depth would be
  // noticed.
  picture.sourceDepth = 8;
  PlacePicture(5, std::move(picture));
  ASSERT_TRUE(ResizeImageSlot(5, 50, 50));
  EXPECT_EQ(SlotPictureOf(5)->sourceDepth, 8);
}

}  // namespace
