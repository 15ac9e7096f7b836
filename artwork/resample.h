// Resampling inside the artwork: the whole-picture rules for the slots, and the block reduction
// by 2 or 4 that the decoders also make row by row while decoding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "artwork/picture.h"

// Area averaging needs at least this many pixels in both directions (and no alpha channel);
// smaller pictures, and any with alpha, take the cubic.
constexpr int AreaAveragingMinSide = 81;

// The reductions the game makes are by exactly 2 or 4 in both directions: every destination
// pixel is the rounded mean of its block. 2 or 4 when the sizes are such a reduction of a picture
// that area averaging takes, else 0.
constexpr int MaxReductionFactor = 4;
int BlockReductionFactor(int fromWidth, int fromHeight, int toWidth, int toHeight);

// Working rows of a reduction, each as long as a source row: the block sums and the means.
struct BlockReductionRows {
  uint16_t* sums = nullptr;
  uint8_t* means = nullptr;
};

// One destination row of outWidth 24-bit pixels from `factor` source rows of rowBytes bytes.
void ReduceBlockRow(int factor, const uint8_t* const* rows, size_t rowBytes,
                    const BlockReductionRows& work, uint8_t* out, int outWidth);

// Row y of the reduced picture, blue, green, red, from `factor` source rows of red, green, blue
// (as a PNG holds them).
void ReduceRgbBlockRowInto(int factor, const uint8_t* const* rows, size_t rowBytes,
                           const BlockReductionRows& work, Picture& reduced, int y);

// Fills `to` with `from` resampled to width x height by the rule that fits the picture (area
// averaging or the cubic); false, and `to` left empty, when the new picture cannot be made.
bool ResamplePicture(const Picture& from, int width, int height, Picture& to);
