// Image slots: numbered pictures, decoded from PNG, reduced smoothly and drawn by plain copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

using ImageSlot = int;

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
struct SlotPicture {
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
uint8_t* PixelAt(SlotPicture& picture, int x, int y);
const uint8_t* PixelAt(const SlotPicture& picture, int x, int y);

// Decodes a PNG into a picture of its own, outside the slot table (the shell's window icon).
bool DecodePicture(const uint8_t* bytes, size_t length, SlotPicture& picture);
// A new 24-bit picture of the size with every pixel the colour, outside the slot table (the
// canvas's back buffer); false, and the picture left empty, when it cannot be made.
bool CreateSolidPicture(SlotPicture& picture, int width, int height, uint8_t red, uint8_t green,
                        uint8_t blue);

// Decoding in two steps, for a caller that decodes on worker threads: the facts of a PNG and the
// storage and working memory for decoding it are made first, on the caller's thread; the
// decoding itself then allocates nothing and may run on any thread, one per scratch at a time.
struct PngFacts {
  int width = 0;
  int height = 0;
  int depth = 0;        // of the decoded picture: 24, or 32 with transparency
  int sourceDepth = 0;  // for the picture's sourceDepth
  bool interlaced = false;
  size_t pngBytes = 0;  // the length of the PNG
};

// libdeflate's state for inflating a whole stream at once (plain_png.h).
struct PlainPngInflater;
struct PlainPngInflaterRelease {
  void operator()(PlainPngInflater* inflater) const;
};

// Working memory for one decoding at a time.
struct DecodeScratch {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  std::unique_ptr<PlainPngInflater, PlainPngInflaterRelease> inflater;
};

// The PNG's facts from its header chunks; false for anything DecodePicture refuses before the
// pixels (a bad signature, a broken or oversized header, too little data for the pixels).
bool ReadPngFacts(const uint8_t* bytes, size_t length, PngFacts& facts);
// True when a reduction to width x height is made while decoding (DecodeReducedInto): a
// non-interlaced 24-bit picture reduced by exactly 2 or 4 with area averaging.
bool CanReduceWhileDecoding(const PngFacts& facts, int width, int height);
// The working memory of decoding the PNG, reduced by the factor (1: kept at full size).
size_t DecodeScratchBytes(const PngFacts& facts, int factor);
bool MakeDecodeScratch(DecodeScratch& scratch, size_t bytes);
// Decodes into a picture whose storage has the size and depth of the facts; false when the PNG
// does not decode to exactly that picture. The pixels are then undefined.
bool DecodePictureInto(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                       SlotPicture& picture);
// Decodes into a 24-bit picture whose storage has the reduced size, each of its pixels the
// rounded mean of its block, exactly as ResizeImageSlot reduces the decoded picture; the full
// picture is never held. False where CanReduceWhileDecoding is false or the PNG fails.
bool DecodeReducedInto(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                       SlotPicture& reduced);

// Gives the slot new storage of that size, its pixels not yet set, for a decoding into it; the
// picture stays where it is while the table grows. Nullptr, and the slot empty, when the storage
// cannot be had or the slot is negative.
SlotPicture* ReserveSlotPicture(ImageSlot slot, int width, int height, int depth);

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
// target; the colour bytes are copied exactly and the target keeps its own alpha. A copy that the
// target still shows (the same version of the same picture in the same place) is passed over;
// any other grows the target's changed area by its rectangle. False when the slot is empty.
bool DrawImageSlot(SlotPicture& target, ImageSlot slot, int x, int y);
// The same opaque clipped copy with any picture as its source (the screenshot copies the
// canvas's back buffer with it). False when either picture has no pixels.
bool DrawPicture(SlotPicture& target, const SlotPicture& picture, int x, int y);
