// The slot table's internals, shared by the slot operations, the PNG decoder and the resampler.
#pragma once

#include "artwork/image_slots.h"

// Largest side a slot picture may have; larger pictures are refused before any allocation.
constexpr int MaxPictureSide = 32767;

// Gives the picture uninitialised storage for width x height at the depth; false (and the picture
// left empty) for a side outside 1 to MaxPictureSide or a depth other than 24 and 32.
bool AllocatePicture(SlotPicture& picture, int width, int height, int depth);

// The slot's entry, growing the table when the slot is new; nullptr for a negative slot.
SlotPicture* SlotEntry(ImageSlot slot);

// Puts the picture into the slot, releasing what was there.
void PlacePicture(ImageSlot slot, SlotPicture&& picture);
