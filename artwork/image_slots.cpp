// Image slots: the slot table, pictures decoded, made, resized and freed in their slots, and
// drawing a slot's picture.
#include <deque>
#include <utility>

#include "artwork/picture_storage.h"
#include "artwork/png_decode.h"
#include "artwork/resample.h"
#include "artwork/slot_table.h"

namespace {

// A deque keeps every entry in place as it grows, so a picture handed out for drawing stays
// where it is while further slots are filled.
std::deque<SlotPicture> slots;
bool slotDrawingOpen = false;

// The slot's entry, growing the table when the slot is new; nullptr for a negative slot.
SlotPicture* SlotEntry(ImageSlot slot) {
  if (slot < 0) {
    return nullptr;
  }
  if (static_cast<size_t>(slot) >= slots.size()) {
    slots.resize(static_cast<size_t>(slot) + 1);
  }
  return &slots[static_cast<size_t>(slot)];
}

// Releases the slot's picture first, then places the picture that `make` fills; the slot stays
// empty when it is negative or the picture cannot be made.
template <typename Make>
bool FillSlot(ImageSlot slot, Make make) {
  FreeImageSlot(slot);
  SlotPicture picture;
  if (SlotEntry(slot) == nullptr || !make(picture)) {
    return false;
  }
  PlacePicture(slot, std::move(picture));
  return true;
}

}  // namespace

void PlacePicture(ImageSlot slot, SlotPicture&& picture) {
  SlotPicture* entry = SlotEntry(slot);
  if (entry != nullptr) {
    *entry = std::move(picture);
  }
}

bool LoadPicture(ImageSlot slot, const uint8_t* bytes, size_t length) {
  return FillSlot(slot,
                  [&](SlotPicture& picture) { return DecodePicture(bytes, length, picture); });
}

bool CreateSolidImage(ImageSlot slot, int width, int height, uint8_t red, uint8_t green,
                      uint8_t blue) {
  return FillSlot(slot, [&](SlotPicture& picture) {
    return CreateSolidPicture(picture, width, height, red, green, blue);
  });
}

SlotPicture* ReserveSlotPicture(ImageSlot slot, int width, int height, int depth) {
  FreeImageSlot(slot);
  SlotPicture* entry = SlotEntry(slot);
  if (entry == nullptr || !AllocatePicture(*entry, width, height, depth)) {
    return nullptr;
  }
  return entry;
}

const SlotPicture* SlotPictureOf(ImageSlot slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) {
    return nullptr;
  }
  const SlotPicture& picture = slots[static_cast<size_t>(slot)];
  return picture.pixels ? &picture : nullptr;
}

bool ResizeImageSlot(ImageSlot slot, int width, int height) {
  const SlotPicture* current = SlotPictureOf(slot);
  if (current == nullptr) {
    return false;
  }
  if (width == current->width && height == current->height) {
    return true;
  }
  SlotPicture resized;
  if (!ResamplePicture(*current, width, height, resized)) {
    return false;
  }
  PlacePicture(slot, std::move(resized));
  return true;
}

void FreeImageSlot(ImageSlot slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < slots.size()) {
    slots[static_cast<size_t>(slot)] = SlotPicture{};
  }
}

void FreeAllImageSlots() {
  slots.clear();
  slots.shrink_to_fit();
  slotDrawingOpen = false;
}

SlotPicture* BeginSlotDrawing(ImageSlot slot) {
  if (slotDrawingOpen || SlotPictureOf(slot) == nullptr) {
    return nullptr;
  }
  slotDrawingOpen = true;
  return SlotEntry(slot);
}

void EndSlotDrawing() {
  slotDrawingOpen = false;
}

bool DrawImageSlot(Picture& target, ImageSlot slot, int x, int y) {
  const SlotPicture* picture = SlotPictureOf(slot);
  return picture != nullptr && DrawPicture(target, *picture, x, y);
}
