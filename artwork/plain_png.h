// The fast road of PNG decoding, for the plain PNGs the artwork tool writes: 8-bit RGB or RGBA,
// not interlaced, with no chunks but IHDR, IDAT and IEND. At full size libdeflate inflates the
// whole stream at once straight into the picture's storage, checking its Adler-32 as it goes;
// then the rows are unfiltered, turned into blue, green, red and stored bottom-up in place. A
// reduction by 2 or 4 inflates a few rows at a time with zlib instead, so that the full picture
// is never held, and checks the Adler-32 with libdeflate's, which is many times as fast as
// zlib's. Every chunk's CRC is checked. Any other PNG, and any fault at all, is left to libpng,
// which then decodes it as ever and gives the verdict.
#pragma once

#include <cstddef>
#include <cstdint>

#include "artwork/picture.h"

// libdeflate's state for inflating a whole stream at once.
struct PlainPngInflater;

// Working memory of the fast road that a decoding, reduced by the factor (1: kept at full size),
// takes from its scratch: the joined IDAT data, at most the PNG itself, and a few rows; a
// reduction also zlib's state and window.
size_t PlainPngScratchBytes(size_t pngBytes, int width, int factor);

// Nullptr where the program is built without libdeflate: every PNG then takes libpng's road.
PlainPngInflater* NewPlainPngInflater();
void FreePlainPngInflater(PlainPngInflater* inflater);

// True when the PNG is plain and sound and its pixels are now in the picture, whose storage is
// AllocatePicture's at the PNG's size and depth; false leaves the pixels undefined. The scratch
// must hold PlainPngScratchBytes.
bool DecodePlainPng(const uint8_t* bytes, size_t length, PlainPngInflater* inflater,
                    uint8_t* scratch, size_t scratchBytes, Picture& picture);

// The same for an RGB PNG reduced by 2 or 4 into `reduced`, whose sides are the PNG's divided by
// the factor: each pixel the rounded mean of its block, as ResizeImageSlot makes it.
bool DecodePlainPngReduced(const uint8_t* bytes, size_t length, uint8_t* scratch,
                           size_t scratchBytes, Picture& reduced);
