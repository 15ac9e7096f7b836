// Picture helpers for the image slot tests: made-up pictures and a top-down view of the storage.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "artwork/picture_storage.h"
#include "artwork/slot_table.h"

// The bytes of the pixels (3 or 4 per pixel), row by row from the top of the picture, read from
// the storage without PixelAt: stored row (height - 1 - y) is picture row y.
inline std::vector<uint8_t> TopDownBytes(const Picture& picture) {
  const int rowBytes = picture.width * (picture.depth / 8);
  const int pitch = RowPitch(picture.width, picture.depth);
  std::vector<uint8_t> bytes;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.pixels.get() + static_cast<size_t>(picture.height - 1 - y) * pitch;
    bytes.insert(bytes.end(), row, row + rowBytes);
  }
  return bytes;
}

// True when every fill byte at the end of every stored row is zero.
inline bool RowFillIsZero(const Picture& picture) {
  const int rowBytes = picture.width * (picture.depth / 8);
  const int pitch = RowPitch(picture.width, picture.depth);
  for (int row = 0; row < picture.height; ++row) {
    for (int n = rowBytes; n < pitch; ++n) {
      if (picture.pixels[static_cast<size_t>(row) * pitch + n] != 0) {
        return false;
      }
    }
  }
  return true;
}

// A picture whose pixels are the given top-down bytes.
inline Picture PictureOf(int width, int height, int depth, const std::vector<uint8_t>& bytes) {
  Picture picture;
  AllocatePicture(picture, width, height, depth);
  const int rowBytes = width * (depth / 8);
  for (int y = 0; y < height; ++y) {
    for (int n = 0; n < rowBytes; ++n) {
      PixelAt(picture, 0, y)[n] = bytes[static_cast<size_t>(y) * rowBytes + n];
    }
  }
  return picture;
}

inline std::vector<uint8_t> RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(count);
  for (auto& value : bytes) {
    value = static_cast<uint8_t>(byte(random));
  }
  return bytes;
}

inline Picture RandomPicture(int width, int height, int depth, unsigned seed) {
  return PictureOf(width, height, depth,
                   RandomBytes(static_cast<size_t>(width) * height * (depth / 8), seed));
}
