// Making a picture's storage, for the artwork's own code that fills it: the decoders, the
// resampler and the slots.
#pragma once

#include "artwork/picture.h"

// Largest side a picture may have; larger pictures are refused before any allocation.
constexpr int MaxPictureSide = 32767;

// Gives the picture storage for width x height at the depth, its pixels uninitialised and the fill
// bytes at the row ends zero; false (and the picture left empty) for a side outside 1 to
// MaxPictureSide, a depth other than 24 and 32, or storage that cannot be had. The storage has
// one spare byte per row beyond the picture, room for a PNG's filter bytes (plain_png.h).
bool AllocatePicture(Picture& picture, int width, int height, int depth);
