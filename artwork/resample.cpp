// Resampling: area averaging for large opaque pictures, the Mitchell-Netravali cubic otherwise.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "artwork/picture_storage.h"
#include "artwork/resample.h"

namespace {

template <typename T>
std::unique_ptr<T[]> AllocateArray(size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

bool UsesAreaAveraging(const Picture& from) {
  return from.depth == 24 && from.width >= AreaAveragingMinSide &&
         from.height >= AreaAveragingMinSide;
}

// ---- Area averaging -------------------------------------------------------------------------

// One destination pixel of an axis: the source pixels it covers and by how much. On an axis of
// `from` source and `to` destination pixels, source pixel l spans [l * to, (l + 1) * to) and
// destination pixel i spans [i * from, (i + 1) * from), so the integer coverages of one
// destination pixel add up to `from`.
struct AreaSpan {
  int first = 0;
  int count = 0;
  int weightsAt = 0;  // index of the first coverage in AreaAxis::weights
};

struct AreaAxis {
  std::unique_ptr<AreaSpan[]> spans;
  std::unique_ptr<uint32_t[]> weights;
  uint32_t total = 0;  // the sum of every span's coverages: the source size
};

bool MakeAreaAxis(int from, int to, AreaAxis& axis) {
  // A destination pixel covers at most from / to + 2 source pixels; the spans together list at
  // most from + to coverages.
  axis.spans = AllocateArray<AreaSpan>(static_cast<size_t>(to));
  axis.weights = AllocateArray<uint32_t>(static_cast<size_t>(from) + to);
  if (!axis.spans || !axis.weights) {
    return false;
  }
  axis.total = static_cast<uint32_t>(from);
  int weightsAt = 0;
  for (int i = 0; i < to; ++i) {
    const int64_t start = int64_t{i} * from;
    const int64_t end = start + from;
    AreaSpan& span = axis.spans[i];
    span.first = static_cast<int>(start / to);
    span.count = static_cast<int>((end - 1) / to) - span.first + 1;
    span.weightsAt = weightsAt;
    for (int l = span.first; l < span.first + span.count; ++l) {
      const int64_t covered = std::min(int64_t{l + 1} * to, end) - std::max(int64_t{l} * to, start);
      axis.weights[weightsAt++] = static_cast<uint32_t>(covered);
    }
  }
  return true;
}

// The exact mean of every destination pixel's area, rounded to nearest: a vertical weighted sum
// of the covered source rows (below 2^32: at most the source height times 255), then the
// horizontal one in 64 bits, divided once at the end.
bool AverageAreas(const Picture& from, Picture& to) {
  AreaAxis columns;
  AreaAxis rows;
  const size_t rowBytes = static_cast<size_t>(from.width) * 3;
  const auto rowSums = AllocateArray<uint32_t>(rowBytes);
  if (!rowSums || !MakeAreaAxis(from.width, to.width, columns) ||
      !MakeAreaAxis(from.height, to.height, rows)) {
    return false;
  }
  const uint64_t area = uint64_t{columns.total} * rows.total;
  for (int y = 0; y < to.height; ++y) {
    const AreaSpan& rowSpan = rows.spans[y];
    std::fill_n(rowSums.get(), rowBytes, 0u);
    for (int k = 0; k < rowSpan.count; ++k) {
      const uint32_t weight = rows.weights[rowSpan.weightsAt + k];
      const uint8_t* source = PixelAt(from, 0, rowSpan.first + k);
      for (size_t n = 0; n < rowBytes; ++n) {
        rowSums[n] += weight * source[n];
      }
    }
    uint8_t* out = PixelAt(to, 0, y);
    for (int x = 0; x < to.width; ++x) {
      const AreaSpan& columnSpan = columns.spans[x];
      for (int channel = 0; channel < 3; ++channel) {
        uint64_t sum = area / 2;
        for (int k = 0; k < columnSpan.count; ++k) {
          sum += uint64_t{columns.weights[columnSpan.weightsAt + k]} *
                 rowSums[static_cast<size_t>(columnSpan.first + k) * 3 + channel];
        }
        out[x * 3 + channel] = static_cast<uint8_t>(sum / area);
      }
    }
  }
  return true;
}

template <int Factor>
void ReduceRowBy(const uint8_t* const* rows, size_t rowBytes, const BlockReductionRows& work,
                 uint8_t* out, int outWidth) {
  constexpr unsigned Area = Factor * Factor;
  uint16_t* sums = work.sums;
  uint8_t* means = work.means;
  for (size_t n = 0; n < rowBytes; ++n) {
    unsigned sum = 0;
    for (int k = 0; k < Factor; ++k) {
      sum += rows[k][n];
    }
    sums[n] = static_cast<uint16_t>(sum);
  }
  for (size_t span = 3; span < 3 * Factor; span *= 2) {
    for (size_t n = 0; n + span < rowBytes; ++n) {
      sums[n] = static_cast<uint16_t>(sums[n] + sums[n + span]);
    }
  }
  const size_t blockBytes = rowBytes - 3 * (Factor - 1);
  for (size_t n = 0; n < blockBytes; ++n) {
    means[n] = static_cast<uint8_t>((sums[n] + Area / 2) / Area);
  }
  for (int x = 0; x < outWidth; ++x) {
    std::memcpy(out + x * 3, &means[static_cast<size_t>(x) * Factor * 3], 3);
  }
}

// Turns a row of 24-bit pixels from red, green, blue into blue, green, red.
void SwapRedAndBlueInPlace(uint8_t* row, int width) {
  for (int x = 0; x < width; ++x) {
    std::swap(row[x * 3], row[x * 3 + 2]);
  }
}

bool AverageBlocks(const Picture& from, Picture& to, int factor) {
  const size_t rowBytes = static_cast<size_t>(from.width) * 3;
  const auto sums = AllocateArray<uint16_t>(rowBytes);
  const auto means = AllocateArray<uint8_t>(rowBytes);
  if (!sums || !means) {
    return false;
  }
  const BlockReductionRows work{sums.get(), means.get()};
  for (int y = 0; y < to.height; ++y) {
    const uint8_t* rows[MaxReductionFactor];
    for (int k = 0; k < factor; ++k) {
      rows[k] = PixelAt(from, 0, y * factor + k);
    }
    ReduceBlockRow(factor, rows, rowBytes, work, PixelAt(to, 0, y), to.width);
  }
  return true;
}

bool AverageArea(const Picture& from, Picture& to) {
  const int factor = BlockReductionFactor(from.width, from.height, to.width, to.height);
  return factor != 0 ? AverageBlocks(from, to, factor) : AverageAreas(from, to);
}

// ---- Cubic filtering ------------------------------------------------------------------------

// The Mitchell-Netravali cubic with B = C = 1/3, zero from 2 on.
double MitchellNetravali(double x) {
  constexpr double B = 1.0 / 3.0;
  constexpr double C = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
  }
  if (x < 2.0) {
    return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
            (8 * B + 24 * C)) /
           6;
  }
  return 0.0;
}

// The taps of every destination pixel of one axis, each pixel with up to `maxTaps` weights.
struct CubicAxis {
  std::unique_ptr<int[]> first;
  std::unique_ptr<int[]> count;
  std::unique_ptr<double[]> weights;  // maxTaps per destination pixel
  int maxTaps = 0;
};

void MakeCubicTaps(int from, int to, int i, CubicAxis& axis) {
  const double scale = static_cast<double>(to) / from;
  const double radius = scale < 1.0 ? 2.0 / scale : 2.0;
  const double stretch = scale < 1.0 ? scale : 1.0;
  const double centre = (i + 0.5) / scale - 0.5;
  int first = std::max(0, static_cast<int>(std::floor(centre - radius)));
  const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)));
  if (last - first + 1 > axis.maxTaps) {
    ++first;
  }
  double* weights = &axis.weights[static_cast<size_t>(i) * axis.maxTaps];
  double sum = 0.0;
  for (int l = first; l <= last; ++l) {
    weights[l - first] = stretch * MitchellNetravali(stretch * std::fabs(centre - l));
    sum += weights[l - first];
  }
  if (sum > 0.0 && sum != 1.0) {
    for (int l = first; l <= last; ++l) {
      weights[l - first] /= sum;
    }
  }
  axis.first[i] = first;
  axis.count[i] = std::max(0, last - first + 1);
}

bool MakeCubicAxis(int from, int to, CubicAxis& axis) {
  const double scale = static_cast<double>(to) / from;
  const double radius = scale < 1.0 ? 2.0 / scale : 2.0;
  axis.maxTaps = 2 * static_cast<int>(std::ceil(radius)) + 1;
  axis.first = AllocateArray<int>(static_cast<size_t>(to));
  axis.count = AllocateArray<int>(static_cast<size_t>(to));
  axis.weights = AllocateArray<double>(static_cast<size_t>(to) * axis.maxTaps);
  if (!axis.first || !axis.count || !axis.weights) {
    return false;
  }
  for (int i = 0; i < to; ++i) {
    MakeCubicTaps(from, to, i, axis);
  }
  return true;
}

// Weights such as 8/9 are inexact in floating point, so a sum that is exactly halfway in exact
// arithmetic (it often is) may land just below; the allowance lets it round up as it should.
// It is far above the rounding noise of a sum of 8-bit samples and far below any real step.
constexpr double HalfwayAllowance = 1e-9;

uint8_t RoundAndClamp(double sum) {
  const double rounded = sum + 0.5 + HalfwayAllowance;
  if (rounded <= 0.0) {
    return 0;
  }
  if (rounded >= 255.0) {
    return 255;
  }
  return static_cast<uint8_t>(rounded);
}

// One pass along an axis: `to` has the destination size along it and the size of `from` across.
// The taps of one destination pixel lie one pixel apart along the axis: the next pixel to the
// right, or the next row down, which is one row pitch back in the bottom-up storage.
void FilterAxis(const Picture& from, Picture& to, const CubicAxis& axis, bool horizontal) {
  const int bytesPerPixel = from.depth / 8;
  const ptrdiff_t tapStep = horizontal ? bytesPerPixel : -RowPitch(from.width, from.depth);
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      const int i = horizontal ? x : y;
      const uint8_t* tap =
          horizontal ? PixelAt(from, axis.first[i], y) : PixelAt(from, x, axis.first[i]);
      const double* weights = &axis.weights[static_cast<size_t>(i) * axis.maxTaps];
      uint8_t* out = PixelAt(to, x, y);
      for (int channel = 0; channel < bytesPerPixel; ++channel) {
        double sum = 0.0;
        for (int k = 0; k < axis.count[i]; ++k) {
          sum += weights[k] * tap[k * tapStep + channel];
        }
        out[channel] = RoundAndClamp(sum);
      }
    }
  }
}

// Two separable passes through an 8-bit intermediate picture; the pass that leaves the smaller
// intermediate runs first.
bool FilterCubic(const Picture& from, Picture& to) {
  CubicAxis columns;
  CubicAxis rows;
  if (!MakeCubicAxis(from.width, to.width, columns) ||
      !MakeCubicAxis(from.height, to.height, rows)) {
    return false;
  }
  const bool verticalFirst = int64_t{from.width} * to.height < int64_t{from.height} * to.width;
  Picture between;
  if (verticalFirst) {
    if (!AllocatePicture(between, from.width, to.height, from.depth)) {
      return false;
    }
    FilterAxis(from, between, rows, false);
    FilterAxis(between, to, columns, true);
  } else {
    if (!AllocatePicture(between, to.width, from.height, from.depth)) {
      return false;
    }
    FilterAxis(from, between, columns, true);
    FilterAxis(between, to, rows, false);
  }
  return true;
}

}  // namespace

int BlockReductionFactor(int fromWidth, int fromHeight, int toWidth, int toHeight) {
  if (fromWidth < AreaAveragingMinSide || fromHeight < AreaAveragingMinSide) {
    return 0;
  }
  for (const int factor : {2, 4}) {
    if (fromWidth == toWidth * factor && fromHeight == toHeight * factor) {
      return factor;
    }
  }
  return 0;
}

// Each step is a plain loop over a whole row that the compiler vectorises: the column sums of the
// block's rows (all of them in one loop, so that their reads from memory overlap); the sums of
// Factor neighbouring pixels (3 bytes apart), by doubling the span; the rounded means; and last
// the mean at the start of every block, picked out pixel by pixel.
void ReduceBlockRow(int factor, const uint8_t* const* rows, size_t rowBytes,
                    const BlockReductionRows& work, uint8_t* out, int outWidth) {
  if (factor == 2) {
    ReduceRowBy<2>(rows, rowBytes, work, out, outWidth);
  } else {
    ReduceRowBy<4>(rows, rowBytes, work, out, outWidth);
  }
}

void ReduceRgbBlockRowInto(int factor, const uint8_t* const* rows, size_t rowBytes,
                           const BlockReductionRows& work, Picture& reduced, int y) {
  uint8_t* out = PixelAt(reduced, 0, y);
  ReduceBlockRow(factor, rows, rowBytes, work, out, reduced.width);
  SwapRedAndBlueInPlace(out, reduced.width);
}

bool ResamplePicture(const Picture& from, int width, int height, Picture& to) {
  if (!from.pixels || !AllocatePicture(to, width, height, from.depth)) {
    return false;
  }
  to.sourceDepth = from.sourceDepth;
  const bool filled = UsesAreaAveraging(from) ? AverageArea(from, to) : FilterCubic(from, to);
  if (!filled) {
    to = Picture{};
  }
  return filled;
}
