// PNG files of the artwork tool: encoding with chosen row filters and zlib settings, decoding.
#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <utility>

#include "common/png/png_rows.h"

// Turns pixels into PNG bytes and back, entirely in memory; writing to disk is a separate step. A
// settings value passes through the encoder to libpng, whose output is collected in a vector by a
// callback. Failures come back as an empty result or false, so callers must check for those.
PngSettings LibpngDefaultSettings() {
  PngSettings settings;
  settings.label = "libpng defaults";
  settings.libpngDefaults = true;
  return settings;
}

PngSettings FastDecodeSettings() {
  PngSettings settings;
  settings.label = "filter None, zlib 1";
  settings.rowFilters = PNG_FILTER_NONE;
  settings.zlibLevel = 1;
  settings.zlibStrategy = Z_DEFAULT_STRATEGY;
  return settings;
}

namespace {

void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but with a null here libpng would fall back to its default, which
// treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

void ApplySettings(png_structp png, const PngSettings& settings) {
  if (settings.libpngDefaults) {
    // The zero filter mask and zlib level of such settings never reach libpng.
    return;
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.rowFilters);
  png_set_compression_level(png, settings.zlibLevel);
  png_set_compression_strategy(png, settings.zlibStrategy);
}

}  // namespace

// libpng reports errors by longjmp; the objects that live across setjmp are plain pointers.
std::vector<uint8_t> EncodePng(const PixelImage& image, const PngSettings& settings) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers both failed allocations, since info is also null when png is; the destroy call accepts
  // a null png.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  // A libpng error in any call below resumes here with a nonzero value, and the partial output is
  // dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToVector, FlushNothing);
  ApplySettings(png, settings);
  const int colourType = image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, image.width, image.height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // Rows are packed without padding: a 1152-pixel RGB row takes 3456 bytes, so row 2 starts at
  // byte 6912.
  const size_t rowBytes = size_t(image.width) * image.channels;
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.bytes.data() + rowBytes * y);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

PixelImage DecodePng(const std::vector<uint8_t>& file) {
  PngRows rows;
  if (!ReadPngRows(file.data(), file.size(), PngSamples::Rgb8, rows)) {
    return {};
  }
  return {.width = rows.width,
          .height = rows.height,
          .channels = rows.channels,
          .bytes = std::move(rows.bytes)};
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that the file is closed even after a short write; it also flushes
  // buffered data, so it can fail itself.
  return std::fclose(file) == 0 && written;
}
