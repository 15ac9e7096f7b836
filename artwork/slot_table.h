// The slot table's internals, shared by the slot operations, the PNG decoder and the resampler.
#pragma once

#include "artwork/image_slots.h"

// Largest side a slot picture may have; larger pictures are refused before any allocation.
constexpr int MaxPictureSide = 32767;

// Gives the picture storage for width x height at the depth, its pixels uninitialised and the fill
// bytes at the row ends zero; false (and the picture left empty) for a side outside 1 to
// MaxPictureSide, a depth other than 24 and 32, or storage that cannot be had.
bool AllocatePicture(SlotPicture& picture, int width, int height, int depth);

// The slot's entry, growing the table when the slot is new; nullptr for a negative slot.
SlotPicture* SlotEntry(ImageSlot slot);

// Puts the picture into the slot, releasing what was there.
void PlacePicture(ImageSlot slot, SlotPicture&& picture);

// Fills `to` with `from` resampled to width x height by the rule that fits the picture (area
// averaging or the cubic); false, and `to` left empty, when the new picture cannot be made.
bool ResamplePicture(const SlotPicture& from, int width, int height, SlotPicture& to);
