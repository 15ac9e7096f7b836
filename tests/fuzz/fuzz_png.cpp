// Fuzz target: any bytes as an embedded PNG. A load either fails and leaves the slot empty, or
// gives a well-formed picture that can then be resized and drawn.
#include <cstdint>
#include <cstdlib>

#include "artwork/slot_table.h"
#include "tests/artwork/test_pictures.h"

namespace {

constexpr ImageSlot FuzzSlot = 1;
constexpr int TargetSide = 64;
// Resizing is tried only on pictures small enough to keep every run quick.
constexpr int64_t MaxResizedPixels = 256 * 256;

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void CheckPicture(const SlotPicture& picture) {
  Require(picture.pixels != nullptr);
  Require(picture.width >= 1 && picture.width <= MaxPictureSide);
  Require(picture.height >= 1 && picture.height <= MaxPictureSide);
  Require(picture.depth == 24 || picture.depth == 32);
  Require(RowFillIsZero(picture));
}

void ResizeAndDraw(int width, int height) {
  if (int64_t{width} * height <= MaxResizedPixels) {
    Require(ResizeImageSlot(FuzzSlot, (width + 1) / 2, height / 3 + 1));
    CheckPicture(*SlotPictureOf(FuzzSlot));
  }
  SlotPicture target;
  Require(AllocatePicture(target, TargetSide, TargetSide, 32));
  Require(DrawImageSlot(target, FuzzSlot, -width / 2, TargetSide / 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool loaded = LoadPicture(FuzzSlot, data, size);
  const SlotPicture* picture = SlotPictureOf(FuzzSlot);
  Require(loaded == (picture != nullptr));
  if (loaded) {
    CheckPicture(*picture);
    ResizeAndDraw(picture->width, picture->height);
  }
  FreeAllImageSlots();
  return 0;
}
