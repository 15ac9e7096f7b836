// The PNG decoder's insides, shared by its two roads (libpng and the fast road of plain_png.h)
// and their tests: the scratch block and how a decoding takes its working memory from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "artwork/plain_png.h"
#include "artwork/png_decode.h"
#include "artwork/resample.h"

struct PlainPngInflaterRelease {
  void operator()(PlainPngInflater* inflater) const;
};

struct DecodeScratchBlock {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  // The fast road's inflater; kept when the block is made again for another size.
  std::unique_ptr<PlainPngInflater, PlainPngInflaterRelease> inflater;
};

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
                      Picture& picture);

// Takes a reduction's working rows for source rows of rowBytes bytes from the arena; false when
// it has no room for them.
bool TakeBlockReductionRows(ScratchArena& arena, size_t rowBytes, BlockReductionRows& work);
