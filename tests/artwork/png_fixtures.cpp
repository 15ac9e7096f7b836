// PNG fixtures for the image slot tests: an in-memory libpng writer and chunk surgery.
#include "tests/artwork/png_fixtures.h"

#include <zlib.h>

#include <csetjmp>
#include <cstring>

#include "tests/artwork/test_pictures.h"

namespace {

// libpng calls this with each finished stretch of the stream, in order; the io pointer is the
// vector that EncodePng handed to png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing is buffered here, so there is nothing to flush. It must still be passed: given a null
// flush function, libpng may fall back to its own, which treats the io pointer as a FILE*.
void FlushNothing(png_structp) {}

void PutBigEndian32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

uint32_t GetBigEndian32(const uint8_t* at) {
  return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// One row in PNG's packed form: samples below 8 bits packed from the high bit, 16-bit samples
// big-endian.
std::vector<uint8_t> PackRow(const PngFixture& fixture, int y) {
  const int perRow = fixture.width * ChannelsOf(fixture.colourType);
  const uint16_t* samples = fixture.samples.data() + static_cast<size_t>(y) * perRow;
  // The bit count is rounded up to whole bytes: three 4-bit samples are 12 bits and take (12 + 7)
  // / 8 = 2 bytes. The zero fill matters because samples below 16 bits are ORed in.
  std::vector<uint8_t> row((static_cast<size_t>(perRow) * fixture.bitDepth + 7) / 8, 0);
  for (int n = 0; n < perRow; ++n) {
    if (fixture.bitDepth == 16) {
      row[n * 2] = static_cast<uint8_t>(samples[n] >> 8);
      row[n * 2 + 1] = static_cast<uint8_t>(samples[n]);
    } else {
      const int bit = n * fixture.bitDepth;
      // For 2-bit samples, n = 1 starts at bit 2 and is shifted by 8 - 2 - 2 = 4. A sample of
      // 2^bitDepth or more would spill into its neighbour's bits.
      row[bit / 8] |= static_cast<uint8_t>(samples[n] << (8 - fixture.bitDepth - bit % 8));
    }
  }
  return row;
}

void WriteInfo(png_structp png, png_infop info, const PngFixture& fixture) {
  png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colourType,
               fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!fixture.palette.empty()) {
    png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
  }
  if (!fixture.paletteAlpha.empty()) {
    png_set_tRNS(png, info, fixture.paletteAlpha.data(),
                 static_cast<int>(fixture.paletteAlpha.size()), nullptr);
  }
  if (fixture.hasTransparentColour) {
    png_set_tRNS(png, info, nullptr, 0, &fixture.transparentColour);
  }
}

// libpng reports an error by longjmp, which skips destructors. The jump lands in this frame, which
// owns no C++ objects, and EncodePng's vectors and structs are still there for it to clean up.
bool WritePng(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

int ChannelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    // Grey and palette pictures both hold one sample per pixel, a level or an index.
    default:
      return 1;
  }
}

PngFixture RandomFixture(int width, int height, int colourType, unsigned seed) {
  const std::vector<uint8_t> bytes =
      RandomBytes(static_cast<size_t>(width) * height * ChannelsOf(colourType), seed);
  PngFixture fixture;
  fixture.width = width;
  fixture.height = height;
  fixture.colourType = colourType;
  // Each random byte widens to one 16-bit sample, which suits the default depth of 8. The palette
  // stays empty, so a palette picture needs one from the caller before it is encoded.
  fixture.samples.assign(bytes.begin(), bytes.end());
  return fixture;
}

std::vector<uint8_t> EncodePng(const PngFixture& fixture) {
  std::vector<uint8_t> out;
  std::vector<std::vector<uint8_t>> packed;
  std::vector<png_bytep> rows;
  for (int y = 0; y < fixture.height; ++y) {
    packed.push_back(PackRow(fixture, y));
  }
  for (auto& row : packed) {
    rows.push_back(row.data());
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, FlushNothing);
  if (fixture.rowFilters != 0) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, fixture.rowFilters);
  }
  if (fixture.idatBytes != 0) {
    png_set_compression_buffer_size(png, fixture.idatBytes);
  }
  WriteInfo(png, info, fixture);
  const bool written = WritePng(png, info, rows.data());
  png_destroy_write_struct(&png, &info);
  // A failed write gives an empty vector, not the part of the stream already appended.
  return written ? out : std::vector<uint8_t>{};
}

long ChunkOffset(const std::vector<uint8_t>& png, const char* type) {
  // The walk starts behind the 8-byte signature. A chunk is 12 bytes (length, type, CRC) plus its
  // data, so an IHDR with 13 bytes at offset 8 is followed by a chunk at 33. The stored lengths
  // steer the walk, so look up offsets before changing a length with SetChunkLength.
  size_t at = 8;
  while (at + 12 <= png.size()) {
    if (std::memcmp(png.data() + at + 4, type, 4) == 0) {
      return static_cast<long>(at);
    }
    at += 12 + GetBigEndian32(png.data() + at);
  }
  return -1;
}

uint32_t ChunkLength(const std::vector<uint8_t>& png, long offset) {
  return GetBigEndian32(png.data() + offset);
}

void SetChunkLength(std::vector<uint8_t>& png, long offset, uint32_t length) {
  // Only the field changes; the data and the CRC stay where they are.
  PutBigEndian32(png.data() + offset, length);
}

void FixChunkCrc(std::vector<uint8_t>& png, long offset) {
  const uint32_t length = GetBigEndian32(png.data() + offset);
  // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
  // offset + 4. The stored length also decides where the CRC is written, so it must match the data
  // present.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + offset + 4, length + 4));
  PutBigEndian32(png.data() + offset + 8 + length, crc);
}

void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  const long offset = static_cast<long>(png.size());
  png.resize(png.size() + 12 + data.size());
  PutBigEndian32(png.data() + offset, static_cast<uint32_t>(data.size()));
  std::memcpy(png.data() + offset + 4, type, 4);
  if (!data.empty()) {
    std::memcpy(png.data() + offset + 8, data.data(), data.size());
  }
  // This comes last because it reads the length field and sums the type and data written above.
  FixChunkCrc(png, offset);
}

std::vector<uint8_t> HeaderOnlyPng(uint32_t width, uint32_t height, int bitDepth, int colourType) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Width, height, bit depth and colour type fill the first 10 bytes. The last three stay 0: the
  // standard compression and filter methods, and no interlacing. The values go in unchecked, so a
  // header can claim any size.
  std::vector<uint8_t> header(13, 0);
  PutBigEndian32(header.data(), width);
  PutBigEndian32(header.data() + 4, height);
  header[8] = static_cast<uint8_t>(bitDepth);
  header[9] = static_cast<uint8_t>(colourType);
  AppendChunk(png, "IHDR", header);
  return png;
}
