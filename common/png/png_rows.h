// PNG rows: a whole PNG in memory read with libpng into its pixel rows, for the programs that make
// or check the artwork (the artwork tool, the catalogue's test). The game decodes with artwork/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the rows hold: the samples as stored, or 8-bit RGB (RGBA where the file has alpha).
enum class PngSamples { AsStored, Rgb8 };

struct PngRows {
  // The header as stored.
  int width = 0;
  int height = 0;
  int colourType = -1;
  int bitDepth = 0;
  int interlace = -1;
  // The rows as read, top first, rowBytes each.
  int channels = 0;
  size_t rowBytes = 0;
  std::vector<uint8_t> bytes;
};

// False, and the rows empty, where libpng refuses the bytes: not a PNG, truncated or corrupt.
bool ReadPngRows(const uint8_t* bytes, size_t length, PngSamples samples, PngRows& rows);
