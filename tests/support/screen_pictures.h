// Shared by the tools that check the real game's window from outside (the end-to-end tests and
// the start-up harness): the three display sizes as a player sees them, and binary PPM pictures,
// the form in which the reference pictures are written and the screen is read back.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct DisplaySize {
  const char* name;
  int windowWidth;
  int windowHeight;
  int tileSize;
};

// Full, half and quarter size, by size mode.
constexpr std::array<DisplaySize, 3> DisplaySizes = {{
    {"full", 1152, 1408, 256},
    {"half", 576, 704, 128},
    {"quarter", 288, 352, 64},
}};

// A picture top row first, three bytes (red, green, blue) a pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// The next number of a PPM header. Comments run from "#" to the end of their line; ImageMagick
// writes one when it converts a screen dump.
inline bool ReadPpmHeaderNumber(std::istream& file, int& number) {
  file >> std::ws;
  while (file.peek() == '#') {
    file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    file >> std::ws;
  }
  return static_cast<bool>(file >> number);
}

// A binary PPM with 8-bit samples: "P6", width, height, 255, one white-space byte, the pixels.
inline std::optional<RgbPicture> ReadPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  RgbPicture picture;
  int maxValue = 0;
  if (file.get() != 'P' || file.get() != '6' || !ReadPpmHeaderNumber(file, picture.width) ||
      !ReadPpmHeaderNumber(file, picture.height) || !ReadPpmHeaderNumber(file, maxValue) ||
      maxValue != 255 || picture.width <= 0 || picture.height <= 0 || picture.width > 32767 ||
      picture.height > 32767) {
    return std::nullopt;
  }
  file.get();
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  if (!file.read(reinterpret_cast<char*>(picture.rgb.data()),
                 static_cast<std::streamsize>(picture.rgb.size()))) {
    return std::nullopt;
  }
  return picture;
}
