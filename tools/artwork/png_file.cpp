// PNG files of the artwork tool: encoding with chosen row filters and zlib settings, decoding.
#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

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

void FlushNothing(png_structp) {}

void ApplySettings(png_structp png, const PngSettings& settings) {
  if (settings.libpngDefaults) {
    return;
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.rowFilters);
  png_set_compression_level(png, settings.zlibLevel);
  png_set_compression_strategy(png, settings.zlibStrategy);
}

struct ByteReader {
  const std::vector<uint8_t>* file;
  size_t offset = 0;
};

void ReadFromVector(png_structp png, png_bytep data, size_t length) {
  auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
  if (reader->offset + length > reader->file->size()) {
    png_error(png, "truncated");
  }
  std::copy_n(reader->file->data() + reader->offset, length, data);
  reader->offset += length;
}

}  // namespace

// libpng reports errors by longjmp; the objects that live across setjmp are plain pointers.
std::vector<uint8_t> EncodePng(const PixelImage& image, const PngSettings& settings) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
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
  const size_t rowBytes = size_t(image.width) * image.channels;
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.bytes.data() + rowBytes * y);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

PixelImage DecodePng(const std::vector<uint8_t>& file) {
  PixelImage image;
  ByteReader reader{&file};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {};
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &reader, ReadFromVector);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  image.width = int(png_get_image_width(png, info));
  image.height = int(png_get_image_height(png, info));
  image.channels = png_get_channels(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  image.bytes.resize(rowBytes * image.height);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) {
    rows[y] = image.bytes.data() + rowBytes * y;
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
