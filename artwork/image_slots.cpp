// Image slots: the slot table, solid pictures, slot drawing and the opaque clipped copy.
#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <utility>

#include "artwork/slot_table.h"

namespace {

// A deque keeps every entry in place as it grows, so a picture handed out for drawing stays
// where it is while further slots are filled.
std::deque<SlotPicture> slots;
bool slotDrawingOpen = false;

bool HasPixels(const SlotPicture& picture) {
  return static_cast<bool>(picture.pixels);
}

// Where pixel (x, y) is stored: the rows are kept bottom row first.
size_t PixelOffset(const SlotPicture& picture, int x, int y) {
  const int storedRow = picture.height - 1 - y;
  return static_cast<size_t>(storedRow) * RowPitch(picture.width, picture.depth) +
         static_cast<size_t>(x) * (picture.depth / 8);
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
  return picture.pixels.get() + PixelOffset(picture, x, y);
}

const uint8_t* PixelAt(const SlotPicture& picture, int x, int y) {
  return picture.pixels.get() + PixelOffset(picture, x, y);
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

bool CreateSolidPicture(SlotPicture& picture, int width, int height, uint8_t red, uint8_t green,
                        uint8_t blue) {
  if (!AllocatePicture(picture, width, height, 24)) {
    return false;
  }
  const size_t pitch = static_cast<size_t>(RowPitch(width, 24));
  uint8_t* firstRow = picture.pixels.get();
  for (int x = 0; x < width; ++x) {
    firstRow[x * 3] = blue;
    firstRow[x * 3 + 1] = green;
    firstRow[x * 3 + 2] = red;
  }
  for (int row = 1; row < height; ++row) {
    std::memcpy(firstRow + static_cast<size_t>(row) * pitch, firstRow, pitch);
  }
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
  if (SlotEntry(slot) == nullptr || !CreateSolidPicture(picture, width, height, red, green, blue)) {
    return false;
  }
  PlacePicture(slot, std::move(picture));
  return true;
}

const SlotPicture* SlotPictureOf(ImageSlot slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) {
    return nullptr;
  }
  const SlotPicture& picture = slots[static_cast<size_t>(slot)];
  return HasPixels(picture) ? &picture : nullptr;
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

bool DrawPicture(SlotPicture& target, const SlotPicture& picture, int x, int y) {
  if (!HasPixels(picture) || !HasPixels(target)) {
    return false;
  }
  // Far positions must not overflow: the edges are worked out in 64 bits before clipping.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + picture.width, target.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + picture.height, target.height);
  if (left >= right || top >= bottom) {
    return true;
  }
  const int fromBytes = picture.depth / 8;
  const int toBytes = target.depth / 8;
  for (int row = static_cast<int>(top); row < bottom; ++row) {
    CopyPixelRun(PixelAt(target, static_cast<int>(left), row), toBytes,
                 PixelAt(picture, static_cast<int>(left - x), static_cast<int>(row - y)), fromBytes,
                 static_cast<int>(right - left));
  }
  return true;
}

bool DrawImageSlot(SlotPicture& target, ImageSlot slot, int x, int y) {
  const SlotPicture* picture = SlotPictureOf(slot);
  return picture != nullptr && DrawPicture(target, *picture, x, y);
}
