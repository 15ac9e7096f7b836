// PNG decoding: libpng reads from memory straight into the bottom-up rows of a slot picture.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "artwork/slot_table.h"

namespace {

constexpr size_t SignatureBytes = 8;

// Deflate turns at most 2 bits into 258 bytes, so no stream inflates by more than 1032 to 1. A
// header whose pixels could not fit in the bytes left is refused before its storage is made.
constexpr uint64_t MaxInflateRatio = 1032;

// No chunk the game needs is anywhere near this (a palette is 768 bytes); it also bounds what
// libpng inflates for a compressed text or profile chunk.
constexpr png_alloc_size_t MaxChunkBytes = 1 << 20;
constexpr png_uint_32 MaxStoredChunks = 64;

struct MemorySource {
  const uint8_t* bytes;
  size_t length;
  size_t offset;
};

struct PngHeader {
  int width = 0;
  int height = 0;
  int sourceBitsPerPixel = 0;  // of the stored samples, before any transformation
  int sourceDepth = 0;
  int depth = 0;  // of the transformed rows: 24 or 32
};

// Owns libpng's read structures for one decoding.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (count > source->length - source->offset) {
    png_error(png, "unexpected end of data");
  }
  std::memcpy(out, source->bytes + source->offset, count);
  source->offset += count;
}

// Errors end the decoding silently: back to the setjmp of the running step.
[[noreturn]] void StopDecoding(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

int SourceDepthOf(int colourType, int bitDepth) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
      return 24;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 32;
    default:
      return bitDepth;
  }
}

// Asks for 8-bit blue, green, red (and alpha when the source has any transparency) rows.
void RequestBgrRows(png_structp png, png_infop info, int colourType, int bitDepth) {
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
  }
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
    if (bitDepth < 8) {
      png_set_expand_gray_1_2_4_to_8(png);
    }
    png_set_gray_to_rgb(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    png_set_tRNS_to_alpha(png);
  }
  if (bitDepth == 16) {
    png_set_scale_16(png);
  }
  png_set_interlace_handling(png);
  png_set_bgr(png);
}

// The steps between setjmp and a decoder error hold nothing with a destructor: libpng's errors
// come back here by longjmp.
bool ReadHeader(png_structp png, png_infop info, PngHeader& header) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  header.width = static_cast<int>(png_get_image_width(png, info));
  header.height = static_cast<int>(png_get_image_height(png, info));
  header.sourceBitsPerPixel = png_get_channels(png, info) * bitDepth;
  header.sourceDepth = SourceDepthOf(colourType, bitDepth);
  RequestBgrRows(png, info, colourType, bitDepth);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4) ||
      png_get_rowbytes(png, info) != static_cast<size_t>(header.width) * channels) {
    return false;
  }
  header.depth = channels * 8;
  return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

bool PixelsCanFit(const PngHeader& header, size_t bytesLeft) {
  const uint64_t sampleBytes = static_cast<uint64_t>(header.width) *
                               static_cast<uint64_t>(header.height) *
                               static_cast<uint64_t>(header.sourceBitsPerPixel) / 8;
  return sampleBytes / MaxInflateRatio <= bytesLeft;
}

// The first picture row goes into the last stored row: the storage is bottom-up.
std::unique_ptr<png_bytep[]> BottomUpRows(SlotPicture& picture) {
  std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[picture.height]);
  if (rows) {
    for (int y = 0; y < picture.height; ++y) {
      rows[y] = PixelAt(picture, 0, y);
    }
  }
  return rows;
}

bool StartReader(PngReader& reader, MemorySource& source) {
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopDecoding, IgnoreWarning);
  if (reader.png == nullptr) {
    return false;
  }
  reader.info = png_create_info_struct(reader.png);
  if (reader.info == nullptr) {
    return false;
  }
  png_set_read_fn(reader.png, &source, ReadFromMemory);
  png_set_sig_bytes(reader.png, SignatureBytes);
  png_set_user_limits(reader.png, MaxPictureSide, MaxPictureSide);
  png_set_chunk_malloc_max(reader.png, MaxChunkBytes);
  png_set_chunk_cache_max(reader.png, MaxStoredChunks);
  // Every IDAT chunk's CRC already covers each compressed byte; zlib's Adler-32 over the
  // inflated pixels would find nothing more and costs a third of the decoding time.
  png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  return true;
}

}  // namespace

bool DecodePicture(const uint8_t* bytes, size_t length, SlotPicture& picture) {
  picture = SlotPicture{};
  if (bytes == nullptr || length < SignatureBytes || png_sig_cmp(bytes, 0, SignatureBytes) != 0) {
    return false;
  }
  MemorySource source{bytes, length, SignatureBytes};
  PngReader reader;
  PngHeader header;
  if (!StartReader(reader, source) || !ReadHeader(reader.png, reader.info, header) ||
      !PixelsCanFit(header, length - source.offset) ||
      !AllocatePicture(picture, header.width, header.height, header.depth)) {
    return false;
  }
  const std::unique_ptr<png_bytep[]> rows = BottomUpRows(picture);
  if (!rows || !ReadRows(reader.png, rows.get())) {
    picture = SlotPicture{};
    return false;
  }
  picture.sourceDepth = static_cast<uint8_t>(header.sourceDepth);
  return true;
}

bool LoadPicture(ImageSlot slot, const uint8_t* bytes, size_t length) {
  FreeImageSlot(slot);
  SlotPicture picture;
  if (SlotEntry(slot) == nullptr || !DecodePicture(bytes, length, picture)) {
    return false;
  }
  PlacePicture(slot, std::move(picture));
  return true;
}
