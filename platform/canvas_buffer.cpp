// The canvas back buffer: a white 24-bit picture in the slot layout, resized keeping its picture
// in the top-left corner, and its conversion for the screen.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "artwork/processor_features.h"
#include "artwork/vector_rows.h"
#include "platform/shell_core.h"

namespace {

constexpr uint8_t White = 255;

bool MakeWhiteBuffer(Picture& buffer, int width, int height) {
  return CreateSolidPicture(buffer, std::max(width, 1), std::max(height, 1), White, White, White);
}

constexpr uint32_t Opaque = 0xFFU << 24U;

uint32_t PixelOf(const Pixels32& layout, uint8_t red, uint8_t green, uint8_t blue) {
  return (static_cast<uint32_t>(red) << layout.redShift) |
         (static_cast<uint32_t>(green) << layout.greenShift) |
         (static_cast<uint32_t>(blue) << layout.blueShift) | layout.filler;
}

uint8_t* PixelAddress(const Pixels32& pixels, int x, int y) {
  return pixels.first + static_cast<ptrdiff_t>(y - pixels.originY) * pixels.pitch +
         static_cast<ptrdiff_t>(x - pixels.originX) * 4;
}

PictureArea Intersection(const PictureArea& first, const PictureArea& second) {
  return PictureArea{std::max(first.left, second.left), std::max(first.top, second.top),
                     std::min(first.right, second.right), std::min(first.bottom, second.bottom)};
}

// The columns of a row of 24-bit pixels that are not the colour, as an area of that one row;
// empty when none is.
PictureArea ColumnsUnlike(const uint8_t* row, const uint8_t* plainRow, int width, int y) {
  if (std::memcmp(row, plainRow, static_cast<size_t>(width) * 3) == 0) {
    return PictureArea{};
  }
  int left = 0;
  while (std::memcmp(row + static_cast<size_t>(left) * 3, plainRow, 3) == 0) {
    ++left;
  }
  int right = width;
  while (std::memcmp(row + static_cast<size_t>(right - 1) * 3, plainRow, 3) == 0) {
    --right;
  }
  return PictureArea{left, y, right, y + 1};
}

// One row into 32-bit pixels, the bits of filler set in each. Inlined with constant shifts, the
// loop vectorises.
[[gnu::always_inline]] inline void CopyRowToPixels32(const uint8_t* from, uint8_t* to, int width,
                                                     int redShift, int greenShift, int blueShift,
                                                     uint32_t filler) {
  for (int x = 0; x < width; ++x, from += 3, to += 4) {
    const uint32_t pixel = (static_cast<uint32_t>(from[2]) << redShift) |
                           (static_cast<uint32_t>(from[1]) << greenShift) |
                           (static_cast<uint32_t>(from[0]) << blueShift) | filler;
    std::memcpy(to, &pixel, sizeof pixel);
  }
}

using CopyRow = void (*)(const uint8_t* from, uint8_t* to, int width, const Pixels32& layout);

void CopyAnyRow(const uint8_t* from, uint8_t* to, int width, const Pixels32& layout) {
  CopyRowToPixels32(from, to, width, layout.redShift, layout.greenShift, layout.blueShift,
                    layout.filler);
}

// The usual XRGB row: with SSE2 the compiler moves the 3-byte pixels one at a time; the AVX2
// build of the same loop, taken where the processor has it, shuffles them in whole vectors.
void CopyXrgbRowBaseline(const uint8_t* from, uint8_t* to, int width, const Pixels32&) {
  CopyRowToPixels32(from, to, width, 16, 8, 0, 0);
}

TILORA_TARGET_AVX2 void CopyXrgbRowAvx2(const uint8_t* from, uint8_t* to, int width,
                                        const Pixels32&) {
  CopyRowToPixels32(from, to, width, 16, 8, 0, 0);
}

void CopyRgbaRow(const uint8_t* from, uint8_t* to, int width, const Pixels32&) {
  const int done = CopyBgrToRgbaInVectors(from, to, width);
  CopyRowToPixels32(from + static_cast<size_t>(done) * 3, to + static_cast<size_t>(done) * 4,
                    width - done, 0, 8, 16, Opaque);
}

bool HasShifts(const Pixels32& layout, int red, int green, int blue, uint32_t filler) {
  return layout.redShift == red && layout.greenShift == green && layout.blueShift == blue &&
         layout.filler == filler;
}

// X servers at 24 bits almost always use XRGB: red at 16, green at 8, blue at 0; a browser RGBA.
CopyRow CopyRowFor(const Pixels32& layout) {
  static const bool hasAvx2 = ProcessorHasAvx2();
  if (HasShifts(layout, 16, 8, 0, 0)) {
    return hasAvx2 ? CopyXrgbRowAvx2 : CopyXrgbRowBaseline;
  }
  if (HasShifts(layout, 0, 8, 16, Opaque)) {
    return CopyRgbaRow;
  }
  return CopyAnyRow;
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

AreasBesideCanvas AreasBeside(const ClientSize& client, int canvasWidth, int canvasHeight) {
  const int width = std::clamp(canvasWidth, 0, client.width);
  const int height = std::clamp(canvasHeight, 0, client.height);
  return AreasBesideCanvas{.right = PictureArea{width, 0, client.width, client.height},
                           .below = PictureArea{0, height, width, client.height}};
}

Pixels32 RgbaPixels(uint8_t* first, int pitch) {
  return Pixels32{.first = first,
                  .pitch = pitch,
                  .redShift = 0,
                  .greenShift = 8,
                  .blueShift = 16,
                  .filler = Opaque};
}

void CopyCanvasAreaToPixels32(const Picture& canvas, const PictureArea& area, const Pixels32& to) {
  const CopyRow copyRow = CopyRowFor(to);
  const int width = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y) {
    copyRow(PixelAt(canvas, area.left, y), PixelAddress(to, area.left, y), width, to);
  }
}

void PaintFaceColour(const Pixels32& to, const PictureArea& area) {
  const uint32_t face = PixelOf(to, FaceLevel, FaceLevel, FaceLevel);
  for (int y = area.top; y < area.bottom; ++y) {
    uint8_t* pixel = PixelAddress(to, area.left, y);
    for (int x = area.left; x < area.right; ++x, pixel += 4) {
      std::memcpy(pixel, &face, sizeof face);
    }
  }
}

void DrawClientArea(const Picture& canvas, const ClientSize& client, const Pixels32& to) {
  DrawClientAreaPart(canvas, client, PictureArea{0, 0, client.width, client.height}, to);
}

void DrawClientAreaPart(const Picture& canvas, const ClientSize& client, const PictureArea& part,
                        const Pixels32& to) {
  const AreasBesideCanvas beside = AreasBeside(client, canvas.width, canvas.height);
  PaintFaceColour(to, Intersection(beside.right, part));
  PaintFaceColour(to, Intersection(beside.below, part));
  const PictureArea onCanvas =
      Intersection(PictureArea{0, 0, beside.right.left, beside.below.top}, part);
  if (canvas.pixels != nullptr && !IsEmptyArea(onCanvas)) {
    CopyCanvasAreaToPixels32(canvas, onCanvas, to);
  }
}

// The canvas is compared row by row against a row of the top-left colour; the face colour beside
// it counts where it is another colour.
PictureArea AreaUnlikeTopLeft(const Picture& canvas, const ClientSize& client) {
  const AreasBesideCanvas beside = AreasBeside(client, canvas.width, canvas.height);
  const int width = beside.right.left;
  const int height = beside.below.top;
  const uint8_t face[3] = {FaceLevel, FaceLevel, FaceLevel};
  const bool onCanvas = canvas.pixels != nullptr && width > 0 && height > 0;
  const uint8_t* topLeft = onCanvas ? PixelAt(canvas, 0, 0) : face;
  std::vector<uint8_t> plainRow(static_cast<size_t>(std::max(width, 1)) * 3);
  for (size_t at = 0; at < plainRow.size(); at += 3) {
    std::memcpy(plainRow.data() + at, topLeft, 3);
  }
  PictureArea unlike;
  for (int y = 0; onCanvas && y < height; ++y) {
    unlike = UnionOfAreas(unlike, ColumnsUnlike(PixelAt(canvas, 0, y), plainRow.data(), width, y));
  }
  if (std::memcmp(topLeft, face, 3) != 0) {
    unlike = UnionOfAreas(UnionOfAreas(unlike, beside.right), beside.below);
  }
  return IsEmptyArea(unlike) ? PictureArea{} : unlike;
}
