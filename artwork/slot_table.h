// The slot table's internals, shared by the slot operations, the PNG decoder and the resampler.
#pragma once

#include "artwork/image_slots.h"

// Largest side a slot picture may have; larger pictures are refused before any allocation.
constexpr int MaxPictureSide = 32767;

// Gives the picture storage for width x height at the depth, its pixels uninitialised and the fill
// bytes at the row ends zero; false (and the picture left empty) for a side outside 1 to
// MaxPictureSide, a depth other than 24 and 32, or storage that cannot be had. The storage has
// one spare byte per row beyond the picture, room for a PNG's filter bytes (plain_png.h).
bool AllocatePicture(SlotPicture& picture, int width, int height, int depth);

// A bump allocator over a caller's scratch block: the working memory of one decoding, given back
// all at once when it ends.
constexpr size_t ScratchAlignment = 16;
struct ScratchArena {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t used = 0;
};
// Nullptr when the block has no room left.
void* TakeScratch(ScratchArena& arena, size_t size);

// DecodePictureInto's road through libpng alone, which decides on every PNG the fast road
// leaves to it.
bool DecodeWithLibpng(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                      SlotPicture& picture);

// The slot's entry, growing the table when the slot is new; nullptr for a negative slot.
SlotPicture* SlotEntry(ImageSlot slot);

// Puts the picture into the slot, releasing what was there.
void PlacePicture(ImageSlot slot, SlotPicture&& picture);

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

// Takes a reduction's working rows for source rows of rowBytes bytes from the arena; false when
// it has no room for them.
bool TakeBlockReductionRows(ScratchArena& arena, size_t rowBytes, BlockReductionRows& work);

// Row y of the reduced picture, blue, green, red, from `factor` source rows of red, green, blue
// (as a PNG holds them).
void ReduceRgbBlockRowInto(int factor, const uint8_t* const* rows, size_t rowBytes,
                           const BlockReductionRows& work, SlotPicture& reduced, int y);

// Fills `to` with `from` resampled to width x height by the rule that fits the picture (area
// averaging or the cubic); false, and `to` left empty, when the new picture cannot be made.
bool ResamplePicture(const SlotPicture& from, int width, int height, SlotPicture& to);
