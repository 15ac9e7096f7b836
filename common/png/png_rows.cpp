// PNG rows: a whole PNG in memory read with libpng into its pixel rows.
#include "common/png/png_rows.h"

#include <png.h>

#include "common/png/png_memory_source.h"

namespace {

// Palette and low-bit grey samples become 8-bit, and a tRNS chunk becomes alpha. The update comes
// last, so that the channel count and row size read afterwards describe the converted rows.
void ExpandToRgb8(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
}

// libpng reports errors by longjmp: whatever lives across the setjmp belongs to the caller, so
// that the jump skips no destructor.
bool ReadWithLibpng(png_structp png, png_infop info, PngMemorySource& source, PngSamples samples,
                    PngRows& rows, std::vector<png_bytep>& rowStarts) {
  // Zero on the first pass; a libpng error, including one raised by ReadPngFromMemory, returns
  // here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_read_fn(png, &source, ReadPngFromMemory);
  png_read_info(png, info);
  rows.width = int(png_get_image_width(png, info));
  rows.height = int(png_get_image_height(png, info));
  rows.colourType = png_get_color_type(png, info);
  rows.bitDepth = png_get_bit_depth(png, info);
  rows.interlace = png_get_interlace_type(png, info);
  if (samples == PngSamples::Rgb8) {
    ExpandToRgb8(png, info);
  }
  // Taken after any conversion: a 10-pixel palette row without transparency gives 3 channels and
  // 30 bytes as Rgb8.
  rows.channels = png_get_channels(png, info);
  rows.rowBytes = png_get_rowbytes(png, info);
  // Sized before the row pointers are taken, since a later reallocation would leave them dangling.
  rows.bytes.resize(rows.rowBytes * rows.height);
  rowStarts.resize(rows.height);
  for (int y = 0; y < rows.height; ++y) {
    rowStarts[y] = rows.bytes.data() + rows.rowBytes * y;
  }
  png_read_image(png, rowStarts.data());
  // Reads on to the end chunk, so data cut off after the pixels fails too.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool ReadPngRows(const uint8_t* bytes, size_t length, PngSamples samples, PngRows& rows) {
  rows = PngRows{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  PngMemorySource source{.bytes = bytes, .length = length};
  std::vector<png_bytep> rowStarts;
  const bool read = info != nullptr && ReadWithLibpng(png, info, source, samples, rows, rowStarts);
  png_destroy_read_struct(&png, &info, nullptr);
  // An error midway can leave the header fields and some rows filled in.
  if (!read) {
    rows = PngRows{};
  }
  return read;
}
