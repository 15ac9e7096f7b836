// Fuzz target: any bytes as an embedded PNG. A load either fails and leaves the slot empty, or
// gives a well-formed picture that can then be resized and drawn. Decoding in two steps, into
// storage made from the PNG's facts and reduced while decoding where it can be, gives the same
// verdict and the same pixels.
#include <cstdint>
#include <cstdlib>

#include "artwork/picture_storage.h"
#include "artwork/png_decode.h"
#include "artwork/resample.h"
#include "artwork/slot_table.h"
#include "tests/artwork/test_pictures.h"

namespace {

constexpr ImageSlot FuzzSlot = 1;
constexpr ImageSlot TwoStepSlot = 2;
constexpr int TargetSide = 64;
// Resizing is tried only on pictures small enough to keep every run quick.
constexpr int64_t MaxResizedPixels = 256 * 256;

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void CheckPicture(const Picture& picture) {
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
  Picture target;
  Require(AllocatePicture(target, TargetSide, TargetSide, 32));
  Require(DrawImageSlot(target, FuzzSlot, -width / 2, TargetSide / 2));
}

// The two-step decoding into its own slot, checked against the picture LoadPicture gave.
void CompareTwoStepDecoding(const uint8_t* data, size_t size, const Picture* loaded) {
  PngFacts facts;
  if (!ReadPngFacts(data, size, facts)) {
    Require(loaded == nullptr);
    return;
  }
  DecodeScratch scratch;
  Require(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, MaxReductionFactor)));
  SlotPicture* whole = ReserveSlotPicture(TwoStepSlot, facts.width, facts.height, facts.depth);
  Require(whole != nullptr);
  const bool decoded = DecodePictureInto(data, size, scratch, *whole);
  Require(decoded == (loaded != nullptr));
  if (!decoded) {
    return;
  }
  Require(TopDownBytes(*whole) == TopDownBytes(*loaded));
  const int width = facts.width / 2;
  const int height = facts.height / 2;
  if (!CanReduceWhileDecoding(facts, width, height) ||
      int64_t{facts.width} * facts.height > MaxResizedPixels) {
    return;
  }
  SlotPicture* reduced = ReserveSlotPicture(TwoStepSlot, width, height, 24);
  Require(reduced != nullptr && DecodeReducedInto(data, size, scratch, *reduced));
  Picture resampled;
  Require(ResamplePicture(*loaded, width, height, resampled));
  Require(TopDownBytes(*reduced) == TopDownBytes(resampled));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool loaded = LoadPicture(FuzzSlot, data, size);
  const SlotPicture* picture = SlotPictureOf(FuzzSlot);
  Require(loaded == (picture != nullptr));
  CompareTwoStepDecoding(data, size, picture);
  if (loaded) {
    CheckPicture(*picture);
    ResizeAndDraw(picture->width, picture->height);
  }
  FreeAllImageSlots();
  return 0;
}
