// Pictures: their storage, the areas drawing changes and the opaque clipped copy.
#include <algorithm>
#include <cstring>
#include <new>

#include "artwork/picture_storage.h"

namespace {

bool HasPixels(const Picture& picture) {
  return static_cast<bool>(picture.pixels);
}

// Where pixel (x, y) is stored: the rows are kept bottom row first.
size_t PixelOffset(const Picture& picture, int x, int y) {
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

// Pictures are made and drawn on the game's thread alone: the workers that decode meanwhile
// only fill storage made for them beforehand.
uint64_t lastVersion = 0;

uint64_t NextVersion() {
  return ++lastVersion;
}

bool Overlap(const PictureArea& first, const PictureArea& second) {
  return first.left < second.right && second.left < first.right && first.top < second.bottom &&
         second.top < first.bottom;
}

bool StillShows(const DrawnRecord& record, const DrawnPicture& copy) {
  return copy.version != 0 && std::find(record.copies.begin(), record.copies.begin() + record.count,
                                        copy) != record.copies.begin() + record.count;
}

// The new copy hides every earlier one it overlaps; when the record is full the oldest goes,
// which only costs a copy later that could have been passed over.
void RecordCopy(DrawnRecord& record, const DrawnPicture& copy) {
  const auto end =
      std::remove_if(record.copies.begin(), record.copies.begin() + record.count,
                     [&](const DrawnPicture& earlier) { return Overlap(earlier.area, copy.area); });
  record.count = static_cast<int>(end - record.copies.begin());
  if (record.count == MaxDrawnPictures) {
    std::copy(record.copies.begin() + 1, record.copies.end(), record.copies.begin());
    --record.count;
  }
  record.copies[record.count++] = copy;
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

bool IsEmptyArea(const PictureArea& area) {
  return area.right <= area.left || area.bottom <= area.top;
}

PictureArea UnionOfAreas(const PictureArea& first, const PictureArea& second) {
  if (IsEmptyArea(first)) {
    return second;
  }
  if (IsEmptyArea(second)) {
    return first;
  }
  return PictureArea{std::min(first.left, second.left), std::min(first.top, second.top),
                     std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

int RowPitch(int width, int depth) {
  return depth == 32 ? width * 4 : ((width * 3 + 3) / 4) * 4;
}

uint8_t* PixelAt(Picture& picture, int x, int y) {
  return picture.pixels.get() + PixelOffset(picture, x, y);
}

const uint8_t* PixelAt(const Picture& picture, int x, int y) {
  return picture.pixels.get() + PixelOffset(picture, x, y);
}

bool AllocatePicture(Picture& picture, int width, int height, int depth) {
  picture = Picture{};
  if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide ||
      (depth != 24 && depth != 32)) {
    return false;
  }
  const size_t pitch = static_cast<size_t>(RowPitch(width, depth));
  const size_t rows = static_cast<size_t>(height);
  picture.pixels.reset(new (std::nothrow) uint8_t[pitch * rows + rows]);
  if (!picture.pixels) {
    return false;
  }
  ClearRowFill(picture.pixels.get(), static_cast<size_t>(width) * (depth / 8), pitch, height);
  picture.width = static_cast<int16_t>(width);
  picture.height = static_cast<int16_t>(height);
  picture.depth = static_cast<uint8_t>(depth);
  picture.sourceDepth = static_cast<uint8_t>(depth);
  picture.version = NextVersion();
  return true;
}

bool CreateSolidPicture(Picture& picture, int width, int height, uint8_t red, uint8_t green,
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

bool DrawPicture(Picture& target, const Picture& picture, int x, int y) {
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
  // The edges lie within the target now; the source offset within the picture.
  const DrawnPicture copy{picture.version,
                          PictureArea{static_cast<int>(left), static_cast<int>(top),
                                      static_cast<int>(right), static_cast<int>(bottom)},
                          static_cast<int>(left - x), static_cast<int>(top - y)};
  if (StillShows(target.drawn, copy)) {
    return true;
  }
  const int fromBytes = picture.depth / 8;
  const int toBytes = target.depth / 8;
  for (int row = copy.area.top; row < copy.area.bottom; ++row) {
    CopyPixelRun(PixelAt(target, copy.area.left, row), toBytes,
                 PixelAt(picture, copy.sourceX, copy.sourceY + row - copy.area.top), fromBytes,
                 copy.area.right - copy.area.left);
  }
  RecordCopy(target.drawn, copy);
  target.changed = UnionOfAreas(target.changed, copy.area);
  target.version = NextVersion();
  return true;
}
