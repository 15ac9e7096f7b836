// Pictures: pixel storage in the layout of a BMP pixel block, areas of it, and the opaque clipped
// copy of one picture onto another.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

// A rectangle of a picture's pixels: columns left to right - 1 and rows top to bottom - 1,
// counted from the picture's top-left corner; it holds no pixel when right <= left or
// bottom <= top.
struct PictureArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PictureArea&) const = default;
};

bool IsEmptyArea(const PictureArea& area);
// The smallest area that holds both.
PictureArea UnionOfAreas(const PictureArea& first, const PictureArea& second);

// One copy that a picture holds: which picture, at which version, went where, from which of its
// pixels; the rectangle is the copy's, cut to the target.
struct DrawnPicture {
  uint64_t version = 0;
  PictureArea area;
  int sourceX = 0;
  int sourceY = 0;
  bool operator==(const DrawnPicture&) const = default;
};

// What a picture still shows of the copies drawn onto it, the latest ones; a copy leaves the
// record when a later one overlaps it.
constexpr int MaxDrawnPictures = 32;
struct DrawnRecord {
  std::array<DrawnPicture, MaxDrawnPictures> copies{};
  int count = 0;
};

// A picture in the layout of a bottom-up BMP pixel block: the bottom row first, each pixel
// blue, green, red (and alpha at depth 32, not premultiplied), rows padded to 4 bytes.
struct Picture {
  std::unique_ptr<uint8_t[]> pixels;
  int16_t width = 0;
  int16_t height = 0;
  uint8_t depth = 0;        // bits per pixel of the storage: 24 or 32
  uint8_t sourceDepth = 0;  // bits per pixel of the source data; sets the depth of a BMP file
  // Where drawing onto the picture has changed pixels since the record was last cleared: the
  // canvas's is cleared when a drawing pass opens, so that only what the pass changed is put on
  // the screen.
  PictureArea changed;
  // A number that no other picture, nor this one before its last change, has had: a picture's
  // pixels change only when it is made and when something is drawn onto it, and both give it a
  // new version. 0 for a picture made otherwise (a copy), which is never taken as unchanged.
  uint64_t version = 0;
  // Lets a copy that the picture still shows be passed over: redrawing the sixteen cells of a
  // board copies only the two a move changed.
  DrawnRecord drawn;
};

// Bytes per stored row: ((width * 3 + 3) / 4) * 4 at depth 24, width * 4 at depth 32.
int RowPitch(int width, int depth);

// The stored bytes of pixel (x, y), y counted from the top of the picture.
uint8_t* PixelAt(Picture& picture, int x, int y);
const uint8_t* PixelAt(const Picture& picture, int x, int y);

// A new 24-bit picture of the size with every pixel the colour (the canvas's back buffer); false,
// and the picture left empty, when it cannot be made.
bool CreateSolidPicture(Picture& picture, int width, int height, uint8_t red, uint8_t green,
                        uint8_t blue);

// Copies the picture onto the target with its top-left corner at (x, y), clipped to the target;
// the colour bytes are copied exactly and the target keeps its own alpha. A copy that the target
// still shows (the same version of the same picture in the same place) is passed over; any other
// grows the target's changed area by its rectangle. False when either picture has no pixels.
bool DrawPicture(Picture& target, const Picture& picture, int x, int y);
