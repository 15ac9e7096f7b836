// A picture for the BMP writer's tests, each pixel telling where it lies.
#pragma once

#include <cstdint>
#include <memory>

#include "artwork/picture.h"

// A 24-bit picture whose pixel (x, y), y from the top, is blue x, green y, red x + y.
inline Picture GradientPicture(int width, int height) {
  Picture picture;
  picture.width = static_cast<int16_t>(width);
  picture.height = static_cast<int16_t>(height);
  picture.depth = 24;
  picture.sourceDepth = 24;
  picture.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(RowPitch(width, 24)) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = PixelAt(picture, x, y);
      pixel[0] = static_cast<uint8_t>(x);
      pixel[1] = static_cast<uint8_t>(y);
      pixel[2] = static_cast<uint8_t>(x + y);
    }
  }
  return picture;
}
