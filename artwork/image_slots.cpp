// Image slots: the slot table, solid pictures, the drawing target and the opaque clipped copy.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "artwork/slot_table.h"

namespace {

std::vector<SlotPicture> slots;

// Either a slot receives drawing (targetSlot >= 0) or the canvas does (canvasTarget); the slot
// is kept by number because the table may grow, and move its entries, while drawing goes on.
ImageSlot targetSlot = -1;
SlotPicture* canvasTarget = nullptr;

SlotPicture* CurrentTarget() {
  if (targetSlot >= 0) {
    return SlotEntry(targetSlot);
  }
  return canvasTarget;
}

bool HasPixels(const SlotPicture* picture) {
  return picture != nullptr && picture->pixels;
}

// Copies the blue, green and red bytes of a run of pixels; alpha bytes on either side stay.
void CopyPixelRun(uint8_t* to, int toBytes, const uint8_t* from, int fromBytes, int count) {
  if (toBytes == 3 && fromBytes == 3) {
    std::memmove(to, from, static_cast<size_t>(count) * 3);
    return;
  }
  for (int i = 0; i < count; ++i) {
    std::memmove(to + i * toBytes, from + i * fromBytes, 3);
  }
}

// Zeroes the fill bytes at the end of every row, so that the storage is a clean BMP pixel block
// whatever fills the pixels themselves.
void ClearRowFill(uint8_t* pixels, size_t rowBytes, size_t pitch, int height) {
  if (rowBytes == pitch) {
    return;
  }
  for (int row = 0; row < height; ++row) {
    std::memset(pixels + static_cast<size_t>(row) * pitch + rowBytes, 0, pitch - rowBytes);
  }
}

}  // namespace

int RowPitch(int width, int depth) {
  return depth == 32 ? width * 4 : ((width * 3 + 3) / 4) * 4;
}

uint8_t* PixelAt(SlotPicture& picture, int x, int y) {
  const int storedRow = picture.height - 1 - y;
  return picture.pixels.get() +
         static_cast<size_t>(storedRow) * RowPitch(picture.width, picture.depth) +
         static_cast<size_t>(x) * (picture.depth / 8);
}

const uint8_t* PixelAt(const SlotPicture& picture, int x, int y) {
  return PixelAt(const_cast<SlotPicture&>(picture), x, y);
}

bool AllocatePicture(SlotPicture& picture, int width, int height, int depth) {
  picture = SlotPicture{};
  if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide ||
      (depth != 24 && depth != 32)) {
    return false;
  }
  const size_t pitch = static_cast<size_t>(RowPitch(width, depth));
  picture.pixels.reset(new (std::nothrow) uint8_t[pitch * static_cast<size_t>(height)]);
  if (!picture.pixels) {
    return false;
  }
  ClearRowFill(picture.pixels.get(), static_cast<size_t>(width) * (depth / 8), pitch, height);
  picture.width = static_cast<int16_t>(width);
  picture.height = static_cast<int16_t>(height);
  picture.depth = static_cast<uint8_t>(depth);
  picture.sourceDepth = static_cast<uint8_t>(depth);
  return true;
}

SlotPicture* SlotEntry(ImageSlot slot) {
  if (slot < 0) {
    return nullptr;
  }
  if (static_cast<size_t>(slot) >= slots.size()) {
    slots.resize(static_cast<size_t>(slot) + 1);
  }
  return &slots[static_cast<size_t>(slot)];
}

void PlacePicture(ImageSlot slot, SlotPicture&& picture) {
  SlotPicture* entry = SlotEntry(slot);
  if (entry != nullptr) {
    *entry = std::move(picture);
  }
}

bool CreateSolidImage(ImageSlot slot, int width, int height, uint8_t red, uint8_t green,
                      uint8_t blue) {
  FreeImageSlot(slot);
  SlotPicture picture;
  if (SlotEntry(slot) == nullptr || !AllocatePicture(picture, width, height, 24)) {
    return false;
  }
  const int pitch = RowPitch(width, 24);
  uint8_t* firstRow = picture.pixels.get();
  std::memset(firstRow, 0, static_cast<size_t>(pitch));
  for (int x = 0; x < width; ++x) {
    firstRow[x * 3] = blue;
    firstRow[x * 3 + 1] = green;
    firstRow[x * 3 + 2] = red;
  }
  for (int row = 1; row < height; ++row) {
    std::memcpy(firstRow + static_cast<size_t>(row) * pitch, firstRow, static_cast<size_t>(pitch));
  }
  PlacePicture(slot, std::move(picture));
  return true;
}

const SlotPicture* SlotPictureOf(ImageSlot slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) {
    return nullptr;
  }
  const SlotPicture& picture = slots[static_cast<size_t>(slot)];
  return picture.pixels ? &picture : nullptr;
}

void FreeImageSlot(ImageSlot slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < slots.size()) {
    slots[static_cast<size_t>(slot)] = SlotPicture{};
  }
}

void FreeAllImageSlots() {
  slots.clear();
  slots.shrink_to_fit();
}

bool BeginSlotDrawing(ImageSlot slot) {
  if (SlotPictureOf(slot) == nullptr) {
    return false;
  }
  targetSlot = slot;
  canvasTarget = nullptr;
  return true;
}

void EndSlotDrawing() {
  targetSlot = -1;
}

void SetDrawingTarget(SlotPicture* target) {
  canvasTarget = target;
  targetSlot = -1;
}

bool DrawPicture(const SlotPicture& picture, int x, int y) {
  SlotPicture* target = CurrentTarget();
  if (!HasPixels(&picture) || !HasPixels(target)) {
    return false;
  }
  // Far positions must not overflow: the edges are worked out in 64 bits before clipping.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + picture.width, target->width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + picture.height, target->height);
  if (left >= right || top >= bottom) {
    return true;
  }
  const int fromBytes = picture.depth / 8;
  const int toBytes = target->depth / 8;
  for (int row = static_cast<int>(top); row < bottom; ++row) {
    CopyPixelRun(PixelAt(*target, static_cast<int>(left), row), toBytes,
                 PixelAt(picture, static_cast<int>(left - x), static_cast<int>(row - y)), fromBytes,
                 static_cast<int>(right - left));
  }
  return true;
}

bool DrawImageSlot(ImageSlot slot, int x, int y) {
  const SlotPicture* picture = SlotPictureOf(slot);
  return picture != nullptr && DrawPicture(*picture, x, y);
}
