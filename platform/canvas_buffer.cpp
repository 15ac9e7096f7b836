// The canvas back buffer: a white 24-bit picture in the slot layout, resized keeping its picture
// in the top-left corner, and its conversion for the screen.
#include <algorithm>
#include <cstring>
#include <utility>

#include "artwork/processor_features.h"
#include "artwork/vector_rows.h"
#include "platform/shell_core.h"

namespace {

constexpr uint8_t White = 255;

bool MakeWhiteBuffer(Picture& buffer, int width, int height) {
  return CreateSolidPicture(buffer, std::max(width, 1), std::max(height, 1), White, White, White);
}

// One row into 32-bit pixels, the bits of filler set in each. Inlined with constant shifts, the
// loop vectorises.
[[gnu::always_inline]] inline void CopyRowToPixels32(const uint8_t* from, uint8_t* to, int width,
                                                     int redShift, int greenShift, int blueShift,
                                                     uint32_t filler = 0) {
  for (int x = 0; x < width; ++x, from += 3, to += 4) {
    const uint32_t pixel = (static_cast<uint32_t>(from[2]) << redShift) |
                           (static_cast<uint32_t>(from[1]) << greenShift) |
                           (static_cast<uint32_t>(from[0]) << blueShift) | filler;
    std::memcpy(to, &pixel, sizeof pixel);
  }
}

// The usual XRGB row: with SSE2 the compiler moves the 3-byte pixels one at a time; the AVX2
// build of the same loop, taken where the processor has it, shuffles them in whole vectors.
void CopyXrgbRowBaseline(const uint8_t* from, uint8_t* to, int width) {
  CopyRowToPixels32(from, to, width, 16, 8, 0);
}

TILORA_TARGET_AVX2 void CopyXrgbRowAvx2(const uint8_t* from, uint8_t* to, int width) {
  CopyRowToPixels32(from, to, width, 16, 8, 0);
}

}  // namespace

bool CreateCanvasBuffer(Picture& buffer, int width, int height) {
  Picture fresh;
  if (!MakeWhiteBuffer(fresh, width, height)) {
    return false;
  }
  buffer = std::move(fresh);
  return true;
}

bool ResizeCanvasBuffer(Picture& buffer, int width, int height) {
  Picture fresh;
  if (!MakeWhiteBuffer(fresh, width, height)) {
    return false;
  }
  DrawPicture(fresh, buffer, 0, 0);
  buffer = std::move(fresh);
  return true;
}

void CopyCanvasToPixels32(const Picture& canvas, int width, int height, uint8_t* destination,
                          int destinationPitch, int redShift, int greenShift, int blueShift) {
  CopyCanvasAreaToPixels32(canvas, PictureArea{0, 0, width, height}, destination, destinationPitch,
                           redShift, greenShift, blueShift);
}

void CopyCanvasAreaToPixels32(const Picture& canvas, const PictureArea& area, uint8_t* destination,
                              int destinationPitch, int redShift, int greenShift, int blueShift) {
  // X servers at 24 bits almost always use XRGB: red at 16, green at 8, blue at 0.
  const bool xrgb = redShift == 16 && greenShift == 8 && blueShift == 0;
  static const bool hasAvx2 = ProcessorHasAvx2();
  const auto copyXrgbRow = hasAvx2 ? CopyXrgbRowAvx2 : CopyXrgbRowBaseline;
  const int width = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint8_t* from = PixelAt(canvas, area.left, y);
    uint8_t* to = destination + static_cast<size_t>(y) * destinationPitch +
                  static_cast<size_t>(area.left) * 4;
    if (xrgb) {
      copyXrgbRow(from, to, width);
    } else {
      CopyRowToPixels32(from, to, width, redShift, greenShift, blueShift);
    }
  }
}

void CopyCanvasAreaToRgba(const Picture& canvas, const PictureArea& area, uint8_t* destination,
                          int destinationPitch) {
  constexpr uint32_t Opaque = 0xFFU << 24U;
  const int width = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint8_t* from = PixelAt(canvas, area.left, y);
    uint8_t* to = destination + static_cast<size_t>(y) * destinationPitch +
                  static_cast<size_t>(area.left) * 4;
    const int done = CopyBgrToRgbaInVectors(from, to, width);
    CopyRowToPixels32(from + static_cast<size_t>(done) * 3, to + static_cast<size_t>(done) * 4,
                      width - done, 0, 8, 16, Opaque);
  }
}
