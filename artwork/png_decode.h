// PNG decoding: a whole PNG into a picture of its own, or in two steps into storage made
// beforehand, at full size or reduced by 2 or 4 while decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "artwork/picture.h"

// Decodes a PNG into a picture of its own (a slot's, or the shell's window icon).
bool DecodePicture(const uint8_t* bytes, size_t length, Picture& picture);

// Decoding in two steps, for a caller that decodes on worker threads: the facts of a PNG and the
// storage and working memory for decoding it are made first, on the caller's thread; the
// decoding itself then allocates nothing and may run on any thread, one per scratch at a time.
struct PngFacts {
  int width = 0;
  int height = 0;
  int depth = 0;        // of the decoded picture: 24, or 32 with transparency
  int sourceDepth = 0;  // for the picture's sourceDepth
  bool interlaced = false;
  size_t pngBytes = 0;  // the length of the PNG
};

// Working memory for one decoding at a time, held by the caller; what it holds is the
// decoder's own. Empty until MakeDecodeScratch.
struct DecodeScratchBlock;
struct DecodeScratchRelease {
  void operator()(DecodeScratchBlock* block) const;
};
using DecodeScratch = std::unique_ptr<DecodeScratchBlock, DecodeScratchRelease>;

// The PNG's facts from its header chunks; false for anything DecodePicture refuses before the
// pixels (a bad signature, a broken or oversized header, too little data for the pixels).
bool ReadPngFacts(const uint8_t* bytes, size_t length, PngFacts& facts);
// True when a reduction to width x height is made while decoding (DecodeReducedInto): a
// non-interlaced 24-bit picture reduced by exactly 2 or 4 with area averaging.
bool CanReduceWhileDecoding(const PngFacts& facts, int width, int height);
// The working memory of decoding the PNG, reduced by the factor (1: kept at full size).
size_t DecodeScratchBytes(const PngFacts& facts, int factor);
// Replaces the scratch by one of that many bytes; false, and the scratch without room for any
// decoding, when the memory cannot be had.
bool MakeDecodeScratch(DecodeScratch& scratch, size_t bytes);
// Decodes into a picture whose storage has the size and depth of the facts, and gives it the
// PNG's source depth; false when the PNG does not decode to exactly that picture. The pixels are
// then undefined.
bool DecodePictureInto(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                       Picture& picture);
// Decodes into a 24-bit picture whose storage has the reduced size, each of its pixels the
// rounded mean of its block, exactly as ResizeImageSlot reduces the decoded picture, and gives it
// the PNG's source depth; the full picture is never held. False where CanReduceWhileDecoding is
// false or the PNG fails.
bool DecodeReducedInto(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                       Picture& reduced);
