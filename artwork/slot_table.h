// The slot table's own operation for the artwork and its tests: a picture made elsewhere put
// into a slot.
#pragma once

#include "artwork/image_slots.h"

// Puts the picture into the slot, releasing what was there; nothing for a negative slot.
void PlacePicture(ImageSlot slot, SlotPicture&& picture);
