// PNG files of the artwork tool: encoding with chosen row filters and zlib settings, decoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// How a picture is compressed. With libpngDefaults set, libpng chooses filters and level itself.
struct PngSettings {
  const char* label = "";
  bool libpngDefaults = false;
  int rowFilters = 0;  // PNG_FILTER_* mask
  int zlibLevel = 0;
  int zlibStrategy = 0;
};

PngSettings LibpngDefaultSettings();
// The game's start-up decodes every picture: filter None leaves the decoder no per-row work, and
// zlib level 1 still finds the long matches of flat artwork (repeated pixels and rows), which
// inflate copies quickly.
PngSettings FastDecodeSettings();

// A PNG holding only IHDR, IDAT and IEND: 8-bit RGB or RGBA, not interlaced. Empty on failure.
std::vector<uint8_t> EncodePng(const PixelImage& image, const PngSettings& settings);
// The pixels of a PNG as 8-bit RGB (or RGBA when the file has alpha); width 0 on failure.
PixelImage DecodePng(const std::vector<uint8_t>& file);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
