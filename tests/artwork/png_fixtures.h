// PNG fixtures for the image slot tests: an in-memory libpng writer and chunk surgery.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture to encode. Samples run row by row from the top, each pixel with the channels of its
// colour type (a palette index for palette pictures), each sample below 2^bitDepth.
struct PngFixture {
  int width = 0;
  int height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint16_t> samples;
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // a tRNS chunk for palette pictures when not empty
  bool hasTransparentColour = false;  // a tRNS chunk for grey and RGB pictures
  png_color_16 transparentColour{};
  int rowFilters = 0;    // the row filters the writer may choose (PNG_FILTER_*), 0 for its own
  size_t idatBytes = 0;  // the most data in one IDAT chunk, 0 for the writer's own
};

int ChannelsOf(int colourType);

// An 8-bit picture of the colour type with random samples from the seed.
PngFixture RandomFixture(int width, int height, int colourType, unsigned seed);

std::vector<uint8_t> EncodePng(const PngFixture& fixture);

// Offset of the first chunk of that type (its length field), or -1.
long ChunkOffset(const std::vector<uint8_t>& png, const char* type);

// The data length of the chunk whose length field is at `offset`, and a new value for it.
uint32_t ChunkLength(const std::vector<uint8_t>& png, long offset);
void SetChunkLength(std::vector<uint8_t>& png, long offset, uint32_t length);

// Recomputes the CRC of the chunk whose length field is at `offset`.
void FixChunkCrc(std::vector<uint8_t>& png, long offset);

// Appends a chunk with a correct CRC.
void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data);

// The signature and an IHDR chunk, nothing else.
std::vector<uint8_t> HeaderOnlyPng(uint32_t width, uint32_t height, int bitDepth, int colourType);
