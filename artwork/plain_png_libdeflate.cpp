// The fast road of PNG decoding on libdeflate (see plain_png.h). At full size the stream is
// inflated with its filter bytes into the picture's storage, which AllocatePicture makes one
// byte per row longer than the picture for it; the rows are then moved down into place, and last
// turned upside down, since the storage keeps the bottom row first.
#include <libdeflate.h>
// zlib's input pointer is const under this name.
#define ZLIB_CONST
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "artwork/picture_storage.h"
#include "artwork/plain_png.h"
#include "artwork/png_decode_internal.h"
#include "artwork/processor_features.h"
#include "artwork/resample.h"
#include "artwork/vector_adler32.h"
#include "artwork/vector_rows.h"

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
// zlib's state and its 32 KB window, with room to spare.
constexpr size_t ZlibStateBytes = 64 * 1024;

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

// The chunk at the offset, with a sound CRC, and the offset moved past it. The CRC is zlib's, the
// one libpng checks with: libdeflate's would be a second table of 8 KB in the web page's program,
// and takes 0.05 ms less for all the artwork's bytes.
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
  return crc32(0, chunk.type, static_cast<uInt>(chunk.length + 4)) == crc;
}

// The sizes of a plain PNG, and the colour type its picture depth asks for.
struct PlainHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t colourType = RgbColourType;
};

// IHDR of a plain PNG of the colour type: 8 bits, no interlace.
bool ReadPlainHeader(const Chunk& chunk, uint8_t colourType, PlainHeader& header) {
  if (!IsType(chunk, "IHDR") || chunk.length != HeaderLength) {
    return false;
  }
  const uint8_t* data = chunk.data;
  header = PlainHeader{BigEndianWord(data), BigEndianWord(data + 4), data[9]};
  return data[8] == 8 && data[9] == colourType && data[10] == 0 && data[11] == 0 && data[12] == 0;
}

// The IDAT chunks that follow, their data joined in the scratch, and then IEND; false for any
// other chunk.
bool JoinImageData(const uint8_t* bytes, size_t length, size_t offset, uint8_t* joined, size_t room,
                   size_t& joinedBytes) {
  joinedBytes = 0;
  Chunk chunk;
  while (TakeChunk(bytes, length, offset, chunk)) {
    if (IsType(chunk, "IEND")) {
      return chunk.length == 0 && joinedBytes > 0;
    }
    if (!IsType(chunk, "IDAT") || chunk.length > room - joinedBytes) {
      return false;
    }
    std::memcpy(joined + joinedBytes, chunk.data, chunk.length);
    joinedBytes += chunk.length;
  }
  return false;
}

// The zlib stream of a plain PNG of the colour type, its IDAT data joined in `joined`, which
// holds `room` bytes; false for anything that is not such a PNG or not sound.
bool FindPlainStream(const uint8_t* bytes, size_t length, uint8_t colourType, uint8_t* joined,
                     size_t room, PlainHeader& header, size_t& streamBytes) {
  if (length < sizeof PngSignature || std::memcmp(bytes, PngSignature, sizeof PngSignature) != 0) {
    return false;
  }
  size_t offset = sizeof PngSignature;
  Chunk chunk;
  return TakeChunk(bytes, length, offset, chunk) && ReadPlainHeader(chunk, colourType, header) &&
         JoinImageData(bytes, length, offset, joined, room, streamBytes);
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
// also built for AVX2 and taken where the processor has it, about three times as fast, and on
// WebAssembly the shuffles are written out (vector_rows.h).
[[gnu::always_inline]] inline void SwapRedAndBlue(const uint8_t* __restrict from,
                                                  uint8_t* __restrict to, size_t rowBytes,
                                                  size_t pixelBytes) {
  const size_t done = SwapRedAndBlueInVectors(from, to, rowBytes, pixelBytes);
  if (pixelBytes == 4) {
    for (size_t n = done; n < rowBytes; n += 4) {
      to[n] = from[n + 2];
      to[n + 1] = from[n + 1];
      to[n + 2] = from[n];
      to[n + 3] = from[n + 3];
    }
    return;
  }
  for (size_t n = done; n < rowBytes; n += 3) {
    to[n] = from[n + 2];
    to[n + 1] = from[n + 1];
    to[n + 2] = from[n];
  }
}

TILORA_TARGET_AVX2 void SwapRedAndBlueAvx2(const uint8_t* from, uint8_t* to, size_t rowBytes,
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
  static const bool hasAvx2 = ProcessorHasAvx2();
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

size_t PlainPngScratchBytes(size_t pngBytes, int width, int factor) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  if (factor == 1) {
    return pngBytes + rowBytes;
  }
  // The joined stream, zlib's state, the block's rows and the reduction's sums and means, each
  // taken at an aligned start.
  return pngBytes + ZlibStateBytes + (static_cast<size_t>(factor) + 3) * (rowBytes + 1) +
         8 * ScratchAlignment;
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
                    uint8_t* scratch, size_t scratchBytes, Picture& picture) {
  const size_t pixelBytes = picture.depth / 8;
  const size_t rowBytes = static_cast<size_t>(picture.width) * pixelBytes;
  if (inflater == nullptr || !picture.pixels ||
      static_cast<size_t>(RowPitch(picture.width, picture.depth)) != rowBytes ||
      scratchBytes < PlainPngScratchBytes(length, picture.width, 1)) {
    return false;
  }
  PlainHeader header;
  size_t streamBytes = 0;
  const uint8_t colourType = picture.depth == 32 ? RgbaColourType : RgbColourType;
  if (!FindPlainStream(bytes, length, colourType, scratch, length, header, streamBytes) ||
      header.width != static_cast<uint32_t>(picture.width) ||
      header.height != static_cast<uint32_t>(picture.height)) {
    return false;
  }
  uint8_t* spareRow = scratch + length;
  uint8_t* pixels = picture.pixels.get();
  const int height = picture.height;
  if (!InflateRows(*inflater, scratch, streamBytes, pixels,
                   (rowBytes + 1) * static_cast<size_t>(height)) ||
      !UnfilterRows(pixels, rowBytes, pixelBytes, height)) {
    return false;
  }
  MoveRowsIntoPlace(pixels, rowBytes, pixelBytes, height, spareRow);
  TurnRowsUpsideDown(pixels, rowBytes, height, spareRow);
  return true;
}

namespace {

voidpf AllocateFromArena(voidpf arena, uInt items, uInt size) {
  return TakeScratch(*static_cast<ScratchArena*>(arena), static_cast<size_t>(items) * size);
}

void LeaveInArena(voidpf, voidpf) {}

// zlib inflating a few rows at a time, without its own Adler-32, which is many times as slow as
// libdeflate's; the check is made over every inflated byte instead.
struct RowInflater {
  z_stream stream{};
  bool open = false;
  uint32_t adler = 1;
  ~RowInflater() {
    if (open) {
      inflateEnd(&stream);
    }
  }
};

bool StartRowInflater(RowInflater& inflater, ScratchArena& arena, const uint8_t* stream,
                      size_t streamBytes) {
  inflater.stream.zalloc = AllocateFromArena;
  inflater.stream.zfree = LeaveInArena;
  inflater.stream.opaque = &arena;
  inflater.stream.next_in = stream;
  inflater.stream.avail_in = static_cast<uInt>(streamBytes);
  inflater.open = inflateInit(&inflater.stream) == Z_OK;
  return inflater.open && inflateValidate(&inflater.stream, 0) == Z_OK;
}

// Exactly `count` more bytes of the stream; the stream may end with the last of them.
bool InflateExactly(RowInflater& inflater, uint8_t* out, size_t count) {
  z_stream& stream = inflater.stream;
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(count);
  int status = Z_OK;
  while (stream.avail_out > 0 && status == Z_OK) {
    status = inflate(&stream, Z_NO_FLUSH);
  }
  if (stream.avail_out > 0 || (status != Z_OK && status != Z_STREAM_END)) {
    return false;
  }
  const size_t checked = AddToAdler32InVectors(inflater.adler, out, count);
  inflater.adler = libdeflate_adler32(inflater.adler, out + checked, count - checked);
  return true;
}

// The stream ends after the last row, with no byte left over, and its Adler-32 is right.
bool EndsSoundly(RowInflater& inflater, const uint8_t* stream, size_t streamBytes) {
  uint8_t extra = 0;
  inflater.stream.next_out = &extra;
  inflater.stream.avail_out = 1;
  return inflate(&inflater.stream, Z_FINISH) == Z_STREAM_END && inflater.stream.avail_out == 1 &&
         inflater.stream.avail_in == 0 && streamBytes >= 4 &&
         BigEndianWord(stream + streamBytes - 4) == inflater.adler;
}

// The rows of one block row: each inflated with its filter byte, unfiltered against the row
// above, which for the first of them is the last of the block row before.
struct BlockRows {
  int factor = 0;
  size_t rowBytes = 0;
  uint8_t* rows = nullptr;  // factor rows of rowBytes + 1
  const uint8_t* pixels[MaxReductionFactor] = {};
  BlockReductionRows sums;
};

bool TakeBlockRows(ScratchArena& arena, int factor, size_t rowBytes, BlockRows& block) {
  block.factor = factor;
  block.rowBytes = rowBytes;
  block.rows = static_cast<uint8_t*>(TakeScratch(arena, (rowBytes + 1) * factor));
  return block.rows != nullptr && TakeBlockReductionRows(arena, rowBytes, block.sums);
}

bool InflateBlockRow(RowInflater& inflater, BlockRows& block, bool first) {
  const size_t stride = block.rowBytes + 1;
  for (int k = 0; k < block.factor; ++k) {
    uint8_t* row = block.rows + static_cast<size_t>(k) * stride;
    const int aboveIndex = (k + block.factor - 1) % block.factor;
    const uint8_t* above =
        first && k == 0 ? nullptr : block.rows + static_cast<size_t>(aboveIndex) * stride + 1;
    if (!InflateExactly(inflater, row, stride) ||
        (row[0] != 0 && !UnfilterRow(row[0], row + 1, above, block.rowBytes, 3))) {
      return false;
    }
    block.pixels[k] = row + 1;
  }
  return true;
}

}  // namespace

bool DecodePlainPngReduced(const uint8_t* bytes, size_t length, uint8_t* scratch,
                           size_t scratchBytes, Picture& reduced) {
  ScratchArena arena{scratch, scratchBytes, 0};
  auto* joined = static_cast<uint8_t*>(TakeScratch(arena, length));
  PlainHeader header;
  size_t streamBytes = 0;
  if (!reduced.pixels || reduced.depth != 24 || joined == nullptr ||
      !FindPlainStream(bytes, length, RgbColourType, joined, length, header, streamBytes) ||
      header.width > static_cast<uint32_t>(MaxPictureSide) ||
      header.height > static_cast<uint32_t>(MaxPictureSide)) {
    return false;
  }
  const int factor =
      BlockReductionFactor(static_cast<int>(header.width), static_cast<int>(header.height),
                           reduced.width, reduced.height);
  RowInflater inflater;
  BlockRows block;
  if (factor == 0 || !TakeBlockRows(arena, factor, size_t{header.width} * 3, block) ||
      !StartRowInflater(inflater, arena, joined, streamBytes)) {
    return false;
  }
  for (int y = 0; y < reduced.height; ++y) {
    if (!InflateBlockRow(inflater, block, y == 0)) {
      return false;
    }
    ReduceRgbBlockRowInto(factor, block.pixels, block.rowBytes, block.sums, reduced, y);
  }
  return EndsSoundly(inflater, joined, streamBytes);
}
