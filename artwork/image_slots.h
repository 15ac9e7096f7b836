// Image slots: numbered pictures, decoded from PNG, reduced smoothly and drawn by plain copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

using ImageSlot = int;

// A picture in the layout of a bottom-up BMP pixel block: the bottom row first, each pixel
// blue, green, red (and alpha at depth 32, not premultiplied), rows padded to 4 bytes.
struct SlotPicture {
  std::unique_ptr<uint8_t[]> pixels;
  int16_t width = 0;
  int16_t height = 0;
  uint8_t depth = 0;        // bits per pixel of the storage: 24 or 32
  uint8_t sourceDepth = 0;  // bits per pixel of the source data; sets the depth of a BMP file
};

// Bytes per stored row: ((width * 3 + 3) / 4) * 4 at depth 24, width * 4 at depth 32.
int RowPitch(int width, int depth);

// The stored bytes of pixel (x, y), y counted from the top of the picture.
uint8_t* PixelAt(SlotPicture& picture, int x, int y);
const uint8_t* PixelAt(const SlotPicture& picture, int x, int y);

// Decodes a PNG into a picture of its own, outside the slot table (the shell's window icon).
bool DecodePicture(const uint8_t* bytes, size_t length, SlotPicture& picture);
// A new 24-bit picture of the size with every pixel the colour, outside the slot table (the
// canvas's back buffer); false, and the picture left empty, when it cannot be made.
bool CreateSolidPicture(SlotPicture& picture, int width, int height, uint8_t red, uint8_t green,
                        uint8_t blue);

bool LoadPicture(ImageSlot slot, const uint8_t* bytes, size_t length);
bool CreateSolidImage(ImageSlot slot, int width, int height, uint8_t red, uint8_t green,
                      uint8_t blue);
bool ResizeImageSlot(ImageSlot slot, int width, int height);
void FreeImageSlot(ImageSlot slot);
void FreeAllImageSlots();

// Read access to a slot's picture; nullptr when the slot is empty.
const SlotPicture* SlotPictureOf(ImageSlot slot);

// Drawing goes onto a target that the caller holds: the canvas's back buffer, which the shell
// hands out for a drawing pass, or a slot's picture, which BeginSlotDrawing hands out. The
// slot's picture stays where it is while the table grows. Nullptr when the slot is empty or
// another slot is being drawn into; EndSlotDrawing ends it, and what was drawn stays.
SlotPicture* BeginSlotDrawing(ImageSlot slot);
void EndSlotDrawing();

// Copies the slot's picture onto the target with its top-left corner at (x, y), clipped to the
// target; the colour bytes are copied exactly and the target keeps its own alpha. False when
// the slot is empty.
bool DrawImageSlot(SlotPicture& target, ImageSlot slot, int x, int y);
// The same opaque clipped copy with any picture as its source (the screenshot copies the
// canvas's back buffer with it). False when either picture has no pixels.
bool DrawPicture(SlotPicture& target, const SlotPicture& picture, int x, int y);
