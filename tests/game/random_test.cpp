// The random source: RandomUpTo in range and uniform, ShuffleTileOrder uniform over positions.
#include "game/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/board.h"

namespace {

// Pearson's statistic of observed counts against a uniform expectation.
double ChiSquare(const std::vector<int>& counts, double expected) {
  double sum = 0;
  for (int count : counts) {
    double d = count - expected;
    sum += d * d / expected;
  }
  return sum;
}

TEST(RandomUpTo, StaysInRangeAndReachesBothEnds) {
  SeedRandomSource(1);
  for (int32_t n : {0, 1, 2, 15, 1000}) {
    bool sawZero = false;
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
      int32_t r = RandomUpTo(n);
      ASSERT_GE(r, 0);
      ASSERT_LE(r, n);
      sawZero |= r == 0;
      sawTop |= r == n;
    }
    EXPECT_TRUE(sawZero && sawTop) << n;
  }
}

TEST(RandomUpTo, IsUniform) {
  // 16 bins (15 degrees of freedom): the 0.9999 quantile of chi-square is about 44.3, so a correct
  // generator fails this fixed-seed test essentially never, while a biased one fails it at once.
  SeedRandomSource(12345);
  std::vector<int> counts(16, 0);
  const int draws = 160000;
  for (int i = 0; i < draws; ++i) {
    ++counts[RandomUpTo(15)];
  }
  EXPECT_LT(ChiSquare(counts, draws / 16.0), 44.3);
}

TEST(RandomUpTo, SameSeedSameSequence) {
  SeedRandomSource(42);
  std::vector<int32_t> first;
  for (int i = 0; i < 32; ++i) {
    first.push_back(RandomUpTo(1000000));
  }
  SeedRandomSource(42);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(RandomUpTo(1000000), first[i]);
  }
}

TEST(ShuffleTileOrder, EveryValueLandsInEveryPositionEquallyOften) {
  // 256 (value, position) bins with 225 degrees of freedom; 0.9999 quantile about 312.
  SeedRandomSource(2024);
  std::vector<int> counts(256, 0);
  const int shuffles = 64000;
  for (int i = 0; i < shuffles; ++i) {
    TileOrder order = InitialTileOrder();
    ShuffleTileOrder(order);
    for (int position = 0; position < 16; ++position) {
      ++counts[(order[position] - 1) * 16 + position];
    }
  }
  EXPECT_LT(ChiSquare(counts, shuffles / 16.0), 312.0);
}

}  // namespace
