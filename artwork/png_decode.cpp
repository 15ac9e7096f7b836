// PNG decoding: libpng reads from memory straight into the bottom-up rows of a picture, or
// into a few rows that are reduced by 2 or 4 as they come. Every check of the format is on: each
// chunk's CRC and the Adler-32 of the zlib stream.
//
// A decoding takes all its working memory, libpng's and zlib's structures included, from a
// scratch block that the caller made beforehand. So a decoding on a worker thread allocates
// nothing: a thread that allocates gets a heap of its own from the C library, which keeps its
// memory after the thread has ended.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <new>
#include <utility>

#include "artwork/picture_storage.h"
#include "artwork/png_decode_internal.h"
#include "common/png/png_memory_source.h"

namespace {

constexpr size_t SignatureBytes = 8;

// Deflate turns at most 2 bits into 258 bytes, so no stream inflates by more than 1032 to 1. A
// header whose pixels could not fit in the bytes left is refused before its storage is made.
constexpr uint64_t MaxInflateRatio = 1032;

// No chunk the game needs is anywhere near this (a palette is 768 bytes).
constexpr png_alloc_size_t MaxChunkBytes = 1 << 20;
constexpr png_uint_32 MaxStoredChunks = 64;

// Compressed bytes handed to zlib at a time: the embedded pictures' streams mostly fit whole.
constexpr size_t CompressedReadBytes = 64 * 1024;

// What reading the header takes: libpng's two structures and the bytes of the chunks before the
// pixels that it keeps (a palette and its transparency at most).
constexpr size_t HeaderScratchBytes = 16 * 1024;
// What libpng and zlib allocate for one decoding besides the rows: the header's share, zlib's
// state and 32 KB window, and the buffer of compressed bytes, which libpng replaces by a larger
// one as it meets larger chunks.
constexpr size_t FixedScratchBytes = HeaderScratchBytes + 64 * 1024 + 2 * CompressedReadBytes;
// The widest row libpng works on: 16-bit RGBA, before any reduction to 8 bits; and its margin.
constexpr size_t WidestBytesPerPixel = 8;
constexpr size_t RowMarginBytes = 256;

png_voidp AllocateFromScratch(png_structp png, png_alloc_size_t size) {
  return TakeScratch(*static_cast<ScratchArena*>(png_get_mem_ptr(png)), size);
}

void LeaveInScratch(png_structp, png_voidp) {}

struct PngHeader {
  int width = 0;
  int height = 0;
  int sourceBitsPerPixel = 0;  // of the stored samples, before any transformation
  int sourceDepth = 0;
  int depth = 0;  // of the transformed rows: 24 or 32
  bool interlaced = false;
};

// Owns libpng's read structures for one decoding.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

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

// The order of the colour bytes in the rows libpng hands out. A reduction takes them in the PNG's
// own order and swaps red and blue in the reduced rows only, a quarter or a sixteenth of the work
// of libpng's swap.
enum class ChannelOrder { Bgr, Rgb };

// Asks for 8-bit rows in the order, blue, green, red or red, green, blue (and alpha when the
// source has any transparency).
void RequestRows(png_structp png, png_infop info, int colourType, int bitDepth,
                 ChannelOrder order) {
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
  if (order == ChannelOrder::Bgr) {
    png_set_bgr(png);
  }
}

bool HasAlpha(png_structp png, png_infop info) {
  return (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
         png_get_valid(png, info, PNG_INFO_tRNS) != 0;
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
  header.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  header.depth = HasAlpha(png, info) ? 32 : 24;
  return true;
}

// The transformations into the picture's rows, and libpng's confirmation of what they give.
bool StartRows(png_structp png, png_infop info, const PngHeader& header, ChannelOrder order) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  RequestRows(png, info, png_get_color_type(png, info), png_get_bit_depth(png, info), order);
  png_read_update_info(png, info);
  const int channels = header.depth / 8;
  return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == channels &&
         png_get_rowbytes(png, info) == static_cast<size_t>(header.width) * channels;
}

bool ReadImage(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// The rows of a reduction: each output row is made from the next Factor rows of the PNG.
struct ReductionRows {
  int factor = 0;
  png_bytep rows[MaxReductionFactor] = {};
  BlockReductionRows sums;
};

bool ReadReducedRows(png_structp png, ReductionRows& work, Picture& reduced) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(reduced.width) * work.factor * 3;
  for (int y = 0; y < reduced.height; ++y) {
    for (int k = 0; k < work.factor; ++k) {
      png_read_row(png, work.rows[k], nullptr);
    }
    ReduceRgbBlockRowInto(work.factor, work.rows, rowBytes, work.sums, reduced, y);
  }
  png_read_end(png, nullptr);
  return true;
}

bool PixelsCanFit(const PngHeader& header, size_t bytesLeft) {
  const uint64_t sampleBytes = static_cast<uint64_t>(header.width) *
                               static_cast<uint64_t>(header.height) *
                               static_cast<uint64_t>(header.sourceBitsPerPixel) / 8;
  return sampleBytes / MaxInflateRatio <= bytesLeft;
}

// Of the ancillary chunks only tRNS changes the pixels the game asks for; every other one is
// passed over unread (a negative count names all but IHDR, PLTE, tRNS, IDAT and IEND), so that
// none needs memory. A critical chunk that libpng does not know still ends the decoding.
void PassOverUnusedChunks(png_structp png) {
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

bool StartReader(PngReader& reader, PngMemorySource& source, ScratchArena& arena) {
  reader.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, StopDecoding, IgnoreWarning,
                                        &arena, AllocateFromScratch, LeaveInScratch);
  if (reader.png == nullptr) {
    return false;
  }
  reader.info = png_create_info_struct(reader.png);
  if (reader.info == nullptr) {
    return false;
  }
  png_set_read_fn(reader.png, &source, ReadPngFromMemory);
  png_set_sig_bytes(reader.png, SignatureBytes);
  png_set_user_limits(reader.png, MaxPictureSide, MaxPictureSide);
  png_set_chunk_malloc_max(reader.png, MaxChunkBytes);
  png_set_chunk_cache_max(reader.png, MaxStoredChunks);
  png_set_compression_buffer_size(reader.png, CompressedReadBytes);
  PassOverUnusedChunks(reader.png);
  return true;
}

bool HasSignature(const uint8_t* bytes, size_t length) {
  return bytes != nullptr && length >= SignatureBytes && png_sig_cmp(bytes, 0, SignatureBytes) == 0;
}

// Opens the PNG and reads its header, on the scratch the arena hands out.
bool OpenPng(const uint8_t* bytes, size_t length, ScratchArena& arena, PngMemorySource& source,
             PngReader& reader, PngHeader& header) {
  source = PngMemorySource{bytes, length, SignatureBytes};
  return HasSignature(bytes, length) && StartReader(reader, source, arena) &&
         ReadHeader(reader.png, reader.info, header) &&
         PixelsCanFit(header, length - source.offset);
}

bool OpenPngRows(const uint8_t* bytes, size_t length, ScratchArena& arena, PngMemorySource& source,
                 PngReader& reader, PngHeader& header, ChannelOrder order) {
  return OpenPng(bytes, length, arena, source, reader, header) &&
         StartRows(reader.png, reader.info, header, order);
}

// A scratch never made has no room: every decoding on it fails.
ScratchArena ArenaOf(const DecodeScratch& scratch) {
  return scratch ? ScratchArena{scratch->bytes.get(), scratch->size, 0} : ScratchArena{};
}

PlainPngInflater* InflaterOf(const DecodeScratch& scratch) {
  return scratch ? scratch->inflater.get() : nullptr;
}

// A plain PNG (8-bit RGB or RGBA, whose source depth is the picture's own) on the fast road;
// false for any other, which libpng then decodes.
bool DecodeIfPlain(const uint8_t* bytes, size_t length, const DecodeScratch& scratch,
                   Picture& picture) {
  const ScratchArena arena = ArenaOf(scratch);
  if (!DecodePlainPng(bytes, length, InflaterOf(scratch), arena.bytes, arena.size, picture)) {
    return false;
  }
  picture.sourceDepth = picture.depth;
  return true;
}

bool ReduceIfPlain(const uint8_t* bytes, size_t length, const DecodeScratch& scratch,
                   Picture& reduced) {
  const ScratchArena arena = ArenaOf(scratch);
  if (!DecodePlainPngReduced(bytes, length, arena.bytes, arena.size, reduced)) {
    return false;
  }
  reduced.sourceDepth = reduced.depth;
  return true;
}

bool FitsPicture(const PngHeader& header, const Picture& picture) {
  return picture.pixels && header.width == picture.width && header.height == picture.height &&
         header.depth == picture.depth;
}

// The first picture row goes into the last stored row: the storage is bottom-up.
png_bytepp BottomUpRows(ScratchArena& arena, Picture& picture) {
  auto* rows = static_cast<png_bytepp>(
      TakeScratch(arena, sizeof(png_bytep) * static_cast<size_t>(picture.height)));
  if (rows != nullptr) {
    for (int y = 0; y < picture.height; ++y) {
      rows[y] = PixelAt(picture, 0, y);
    }
  }
  return rows;
}

bool TakeReductionRows(ScratchArena& arena, int factor, size_t rowBytes, ReductionRows& work) {
  work.factor = factor;
  for (int k = 0; k < factor; ++k) {
    work.rows[k] = static_cast<png_bytep>(TakeScratch(arena, rowBytes));
  }
  return work.rows[factor - 1] != nullptr && TakeBlockReductionRows(arena, rowBytes, work.sums);
}

PngFacts FactsOf(const PngHeader& header, size_t length) {
  return PngFacts{.width = header.width,
                  .height = header.height,
                  .depth = header.depth,
                  .sourceDepth = header.sourceDepth,
                  .interlaced = header.interlaced,
                  .pngBytes = length};
}

}  // namespace

void* TakeScratch(ScratchArena& arena, size_t size) {
  const size_t start = (arena.used + ScratchAlignment - 1) & ~(ScratchAlignment - 1);
  if (start > arena.size || size > arena.size - start) {
    return nullptr;
  }
  arena.used = start + size;
  return arena.bytes + start;
}

bool ReadPngFacts(const uint8_t* bytes, size_t length, PngFacts& facts) {
  facts = PngFacts{};
  alignas(ScratchAlignment) uint8_t headerScratch[HeaderScratchBytes];
  ScratchArena arena{headerScratch, HeaderScratchBytes, 0};
  PngMemorySource source{};
  PngReader reader;
  PngHeader header;
  if (!OpenPng(bytes, length, arena, source, reader, header)) {
    return false;
  }
  facts = FactsOf(header, length);
  return true;
}

size_t DecodeScratchBytes(const PngFacts& facts, int factor) {
  const size_t width = static_cast<size_t>(facts.width);
  const size_t libpngRows = 2 * (width * WidestBytesPerPixel + RowMarginBytes);
  const size_t rowPointers = sizeof(png_bytep) * static_cast<size_t>(facts.height);
  // The rows of a reduction, their sums and their means (see TakeReductionRows).
  const size_t reductionRows =
      factor > 1 ? (static_cast<size_t>(factor) + 3) * (width * 3 + ScratchAlignment) : 0;
  const size_t plainScratch = PlainPngScratchBytes(facts.pngBytes, facts.width, factor);
  return std::max(FixedScratchBytes + libpngRows + rowPointers + reductionRows, plainScratch);
}

bool TakeBlockReductionRows(ScratchArena& arena, size_t rowBytes, BlockReductionRows& work) {
  work.sums = static_cast<uint16_t*>(TakeScratch(arena, rowBytes * sizeof(uint16_t)));
  work.means = static_cast<uint8_t*>(TakeScratch(arena, rowBytes));
  return work.sums != nullptr && work.means != nullptr;
}

void PlainPngInflaterRelease::operator()(PlainPngInflater* inflater) const {
  FreePlainPngInflater(inflater);
}

void DecodeScratchRelease::operator()(DecodeScratchBlock* block) const {
  delete block;
}

bool MakeDecodeScratch(DecodeScratch& scratch, size_t bytes) {
  if (!scratch) {
    scratch.reset(new (std::nothrow) DecodeScratchBlock);
    if (!scratch) {
      return false;
    }
  }
  scratch->bytes.reset(new (std::nothrow) uint8_t[bytes]);
  scratch->size = scratch->bytes ? bytes : 0;
  if (!scratch->inflater) {
    scratch->inflater.reset(NewPlainPngInflater());
  }
  return static_cast<bool>(scratch->bytes);
}

bool DecodePictureInto(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                       Picture& picture) {
  return DecodeIfPlain(bytes, length, scratch, picture) ||
         DecodeWithLibpng(bytes, length, scratch, picture);
}

bool DecodeWithLibpng(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                      Picture& picture) {
  ScratchArena arena = ArenaOf(scratch);
  PngMemorySource source{};
  PngReader reader;
  PngHeader header;
  if (!OpenPngRows(bytes, length, arena, source, reader, header, ChannelOrder::Bgr) ||
      !FitsPicture(header, picture)) {
    return false;
  }
  const png_bytepp rows = BottomUpRows(arena, picture);
  if (rows == nullptr || !ReadImage(reader.png, rows)) {
    return false;
  }
  picture.sourceDepth = static_cast<uint8_t>(header.sourceDepth);
  return true;
}

bool CanReduceWhileDecoding(const PngFacts& facts, int width, int height) {
  return !facts.interlaced && facts.depth == 24 &&
         BlockReductionFactor(facts.width, facts.height, width, height) != 0;
}

bool DecodeReducedInto(const uint8_t* bytes, size_t length, DecodeScratch& scratch,
                       Picture& reduced) {
  ScratchArena arena = ArenaOf(scratch);
  PngMemorySource source{};
  PngReader reader;
  PngHeader header;
  ReductionRows work;
  if (!reduced.pixels) {
    return false;
  }
  if (ReduceIfPlain(bytes, length, scratch, reduced)) {
    return true;
  }
  if (!OpenPngRows(bytes, length, arena, source, reader, header, ChannelOrder::Rgb)) {
    return false;
  }
  if (!CanReduceWhileDecoding(FactsOf(header, length), reduced.width, reduced.height) ||
      reduced.depth != 24) {
    return false;
  }
  const int factor = header.width / reduced.width;
  if (!TakeReductionRows(arena, factor, static_cast<size_t>(header.width) * 3, work) ||
      !ReadReducedRows(reader.png, work, reduced)) {
    return false;
  }
  reduced.sourceDepth = static_cast<uint8_t>(header.sourceDepth);
  return true;
}

bool DecodePicture(const uint8_t* bytes, size_t length, Picture& picture) {
  picture = Picture{};
  PngFacts facts;
  DecodeScratch scratch;
  if (!ReadPngFacts(bytes, length, facts) ||
      !MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)) ||
      !AllocatePicture(picture, facts.width, facts.height, facts.depth)) {
    return false;
  }
  if (!DecodePictureInto(bytes, length, scratch, picture)) {
    picture = Picture{};
    return false;
  }
  return true;
}
