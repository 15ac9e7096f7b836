// A PNG in memory as libpng's input: its bytes, and the read function that hands libpng the next
// ones, for the game's decoder (artwork/) and the PNG rows of the artwork tool and its tests.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

struct PngMemorySource {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  size_t offset = 0;
};

// libpng's read function over the PngMemorySource that is its io pointer; a read past the end is
// libpng's error.
inline void ReadPngFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<PngMemorySource*>(png_get_io_ptr(png));
  if (count > source->length - source->offset) {
    png_error(png, "unexpected end of data");
  }
  std::memcpy(out, source->bytes + source->offset, count);
  source->offset += count;
}
