// The fast road of PNG decoding on libdeflate (see plain_png.h). The stream is inflated with its
// filter bytes into the picture's storage, which AllocatePicture makes one byte per row longer
// than the picture for it; the rows are then moved down into place, and last turned upside
// down, since the storage keeps the bottom row first.
#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "artwork/plain_png.h"
#include "artwork/slot_table.h"

struct PlainPngInflater {
  libdeflate_decompressor* decompressor = nullptr;
};

namespace {

constexpr uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t ChunkFrameBytes = 12;  // length, type and CRC around the data
constexpr uint32_t MaxChunkLength = 0x7FFFFFFF;
constexpr uint32_t HeaderLength = 13;
constexpr uint8_t RgbColourType = 2;
constexpr uint8_t RgbaColourType = 6;

uint32_t BigEndianWord(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

struct Chunk {
  uint32_t length = 0;
  const uint8_t* type = nullptr;
  const uint8_t* data = nullptr;
};

bool IsType(const Chunk& chunk, const char* type) {
  return std::memcmp(chunk.type, type, 4) == 0;
}

// The chunk at the offset, with a sound CRC, and the offset moved past it.
bool TakeChunk(const uint8_t* bytes, size_t length, size_t& offset, Chunk& chunk) {
  if (length - offset < ChunkFrameBytes) {
    return false;
  }
  chunk.length = BigEndianWord(bytes + offset);
  if (chunk.length > MaxChunkLength || chunk.length > length - offset - ChunkFrameBytes) {
    return false;
  }
  chunk.type = bytes + offset + 4;
  chunk.data = chunk.type + 4;
  const uint32_t crc = BigEndianWord(chunk.data + chunk.length);
  offset += ChunkFrameBytes + chunk.length;
  return libdeflate_crc32(0, chunk.type, chunk.length + 4) == crc;
}

// IHDR of exactly the picture: its size, 8 bits, RGB at depth 24 or RGBA at 32, no interlace.
bool IsPlainHeaderOf(const Chunk& chunk, const SlotPicture& picture) {
  if (!IsType(chunk, "IHDR") || chunk.length != HeaderLength) {
    return false;
  }
  const uint8_t colourType = picture.depth == 32 ? RgbaColourType : RgbColourType;
  const uint8_t* data = chunk.data;
  return BigEndianWord(data) == static_cast<uint32_t>(picture.width) &&
         BigEndianWord(data + 4) == static_cast<uint32_t>(picture.height) && data[8] == 8 &&
         data[9] == colourType && data[10] == 0 && data[11] == 0 && data[12] == 0;
}

// The IDAT chunks that follow, their data joined in the scratch, and then IEND; nullptr for any
// other chunk.
const uint8_t* JoinImageData(const uint8_t* bytes, size_t length, size_t offset, uint8_t* joined,
                             size_t room, size_t& joinedBytes) {
  joinedBytes = 0;
  Chunk chunk;
  while (TakeChunk(bytes, length, offset, chunk)) {
    if (IsType(chunk, "IEND")) {
      return chunk.length == 0 && joinedBytes > 0 ? joined : nullptr;
    }
    if (!IsType(chunk, "IDAT") || chunk.length > room - joinedBytes) {
      return nullptr;
    }
    std::memcpy(joined + joinedBytes, chunk.data, chunk.length);
    joinedBytes += chunk.length;
  }
  return nullptr;
}

uint8_t PaethPredictor(int left, int above, int aboveLeft) {
  const int estimate = left + above - aboveLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toAboveLeft = std::abs(estimate - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) {
    return static_cast<uint8_t>(left);
  }
  return static_cast<uint8_t>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// Undoes one row's filter in place against the row above (nullptr for the first row); false
// for a filter type PNG does not have.
bool UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* above, size_t rowBytes,
                 size_t pixelBytes) {
  for (size_t n = 0; n < rowBytes; ++n) {
    const int left = n >= pixelBytes ? row[n - pixelBytes] : 0;
    const int up = above != nullptr ? above[n] : 0;
    const int upLeft = above != nullptr && n >= pixelBytes ? above[n - pixelBytes] : 0;
    switch (filter) {
      case 1:
        row[n] = static_cast<uint8_t>(row[n] + left);
        break;
      case 2:
        row[n] = static_cast<uint8_t>(row[n] + up);
        break;
      case 3:
        row[n] = static_cast<uint8_t>(row[n] + (left + up) / 2);
        break;
      case 4:
        row[n] = static_cast<uint8_t>(row[n] + PaethPredictor(left, up, upLeft));
        break;
      default:
        return false;
    }
  }
  return true;
}

bool UnfilterRows(uint8_t* filtered, size_t rowBytes, size_t pixelBytes, int height) {
  const size_t stride = rowBytes + 1;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = filtered + static_cast<size_t>(y) * stride;
    const uint8_t* above = y > 0 ? row - stride + 1 : nullptr;
    if (row[0] != 0 && !UnfilterRow(row[0], row + 1, above, rowBytes, pixelBytes)) {
      return false;
    }
  }
  return true;
}

// One row's pixels from red, green, blue (, alpha) into blue, green, red (, alpha): plain loops
// that the compiler vectorises; for 3-byte pixels that takes byte shuffles, so the same loop is
// also built for AVX2 and taken where the processor has it, about three times as fast.
[[gnu::always_inline]] inline void SwapRedAndBlue(const uint8_t* __restrict from,
                                                  uint8_t* __restrict to, size_t rowBytes,
                                                  size_t pixelBytes) {
  if (pixelBytes == 4) {
    for (size_t n = 0; n < rowBytes; n += 4) {
      to[n] = from[n + 2];
      to[n + 1] = from[n + 1];
      to[n + 2] = from[n];
      to[n + 3] = from[n + 3];
    }
    return;
  }
  for (size_t n = 0; n < rowBytes; n += 3) {
    to[n] = from[n + 2];
    to[n + 1] = from[n + 1];
    to[n + 2] = from[n];
  }
}

[[gnu::target("avx2")]] void SwapRedAndBlueAvx2(const uint8_t* from, uint8_t* to, size_t rowBytes,
                                                size_t pixelBytes) {
  SwapRedAndBlue(from, to, rowBytes, pixelBytes);
}

void SwapRedAndBlueBaseline(const uint8_t* from, uint8_t* to, size_t rowBytes, size_t pixelBytes) {
  SwapRedAndBlue(from, to, rowBytes, pixelBytes);
}

// Each row moves down past the filter bytes before it, its red and blue swapped on the way
// through the spare row.
void MoveRowsIntoPlace(uint8_t* pixels, size_t rowBytes, size_t pixelBytes, int height,
                       uint8_t* spareRow) {
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  const auto swap = hasAvx2 ? SwapRedAndBlueAvx2 : SwapRedAndBlueBaseline;
  for (int y = 0; y < height; ++y) {
    std::memcpy(spareRow, pixels + static_cast<size_t>(y) * (rowBytes + 1) + 1, rowBytes);
    swap(spareRow, pixels + static_cast<size_t>(y) * rowBytes, rowBytes, pixelBytes);
  }
}

void TurnRowsUpsideDown(uint8_t* pixels, size_t rowBytes, int height, uint8_t* spareRow) {
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = pixels + static_cast<size_t>(y) * rowBytes;
    uint8_t* bottom = pixels + static_cast<size_t>(height - 1 - y) * rowBytes;
    std::memcpy(spareRow, top, rowBytes);
    std::memcpy(top, bottom, rowBytes);
    std::memcpy(bottom, spareRow, rowBytes);
  }
}

bool InflateRows(PlainPngInflater& inflater, const uint8_t* stream, size_t streamBytes,
                 uint8_t* out, size_t outBytes) {
  size_t readBytes = 0;
  size_t writtenBytes = 0;
  return libdeflate_zlib_decompress_ex(inflater.decompressor, stream, streamBytes, out, outBytes,
                                       &readBytes, &writtenBytes) == LIBDEFLATE_SUCCESS &&
         readBytes == streamBytes && writtenBytes == outBytes;
}

}  // namespace

size_t PlainPngScratchBytes(size_t pngBytes, int width) {
  return pngBytes + static_cast<size_t>(width) * 4;
}

PlainPngInflater* NewPlainPngInflater() {
  auto* inflater = new (std::nothrow) PlainPngInflater;
  if (inflater != nullptr) {
    inflater->decompressor = libdeflate_alloc_decompressor();
    if (inflater->decompressor == nullptr) {
      delete inflater;
      return nullptr;
    }
  }
  return inflater;
}

void FreePlainPngInflater(PlainPngInflater* inflater) {
  if (inflater != nullptr) {
    libdeflate_free_decompressor(inflater->decompressor);
    delete inflater;
  }
}

bool DecodePlainPng(const uint8_t* bytes, size_t length, PlainPngInflater* inflater,
                    uint8_t* scratch, size_t scratchBytes, SlotPicture& picture) {
  const size_t pixelBytes = picture.depth / 8;
  const size_t rowBytes = static_cast<size_t>(picture.width) * pixelBytes;
  if (inflater == nullptr || !picture.pixels || length < sizeof PngSignature ||
      std::memcmp(bytes, PngSignature, sizeof PngSignature) != 0 ||
      static_cast<size_t>(RowPitch(picture.width, picture.depth)) != rowBytes ||
      scratchBytes < PlainPngScratchBytes(length, picture.width)) {
    return false;
  }
  size_t offset = sizeof PngSignature;
  Chunk header;
  if (!TakeChunk(bytes, length, offset, header) || !IsPlainHeaderOf(header, picture)) {
    return false;
  }
  uint8_t* spareRow = scratch + length;
  size_t streamBytes = 0;
  const uint8_t* stream = JoinImageData(bytes, length, offset, scratch, length, streamBytes);
  uint8_t* pixels = picture.pixels.get();
  const int height = picture.height;
  if (stream == nullptr ||
      !InflateRows(*inflater, stream, streamBytes, pixels,
                   (rowBytes + 1) * static_cast<size_t>(height)) ||
      !UnfilterRows(pixels, rowBytes, pixelBytes, height)) {
    return false;
  }
  MoveRowsIntoPlace(pixels, rowBytes, pixelBytes, height, spareRow);
  TurnRowsUpsideDown(pixels, rowBytes, height, spareRow);
  return true;
}
