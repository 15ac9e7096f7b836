// The canvas back buffer: a white 24-bit picture in the slot layout, resized keeping its picture
// in the top-left corner, and its conversion for the screen.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/shell_core.h"

namespace {

constexpr uint8_t White = 255;

bool MakeWhiteBuffer(SlotPicture& buffer, int width, int height) {
  return CreateSolidPicture(buffer, std::max(width, 1), std::max(height, 1), White, White, White);
}

// One row into 32-bit pixels. Inlined with constant shifts, the loop vectorises.
[[gnu::always_inline]] inline void CopyRowToPixels32(const uint8_t* from, uint8_t* to, int width,
                                                     int redShift, int greenShift, int blueShift) {
  for (int x = 0; x < width; ++x, from += 3, to += 4) {
    const uint32_t pixel = (static_cast<uint32_t>(from[2]) << redShift) |
                           (static_cast<uint32_t>(from[1]) << greenShift) |
                           (static_cast<uint32_t>(from[0]) << blueShift);
    std::memcpy(to, &pixel, sizeof pixel);
  }
}

}  // namespace

bool CreateCanvasBuffer(SlotPicture& buffer, int width, int height) {
  SlotPicture fresh;
  if (!MakeWhiteBuffer(fresh, width, height)) {
    return false;
  }
  buffer = std::move(fresh);
  return true;
}

bool ResizeCanvasBuffer(SlotPicture& buffer, int width, int height) {
  SlotPicture fresh;
  if (!MakeWhiteBuffer(fresh, width, height)) {
    return false;
  }
  DrawPicture(fresh, buffer, 0, 0);
  buffer = std::move(fresh);
  return true;
}

void CopyCanvasToPixels32(const SlotPicture& canvas, int width, int height, uint8_t* destination,
                          int destinationPitch, int redShift, int greenShift, int blueShift) {
  // X servers at 24 bits almost always use XRGB: red at 16, green at 8, blue at 0.
  const bool xrgb = redShift == 16 && greenShift == 8 && blueShift == 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = PixelAt(canvas, 0, y);
    uint8_t* to = destination + static_cast<size_t>(y) * destinationPitch;
    if (xrgb) {
      CopyRowToPixels32(from, to, width, 16, 8, 0);
    } else {
      CopyRowToPixels32(from, to, width, redShift, greenShift, blueShift);
    }
  }
}
