// BMP file: the 14-byte file header, the 40-byte info header and the pixel block of a picture.
#include "persist/bmp_file.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "persist/file_io.h"

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
static_assert(FileHeaderSize + InfoHeaderSize == BmpHeaderSize);

template <size_t Size>
void PutLittleEndian(std::array<uint8_t, Size>& bytes, size_t offset, uint32_t value,
                     size_t width) {
  for (size_t i = 0; i < width; ++i) {
    bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

std::array<uint8_t, FileHeaderSize> FileHeader(uint32_t imageSize) {
  std::array<uint8_t, FileHeaderSize> bytes{'B', 'M'};
  PutLittleEndian(bytes, 2, BmpHeaderSize + imageSize, 4);
  PutLittleEndian(bytes, 10, BmpHeaderSize, 4);
  return bytes;
}

// Width and height are positive: the rows are stored bottom row first, no compression, no
// palette, no resolution.
std::array<uint8_t, InfoHeaderSize> InfoHeader(const Picture& picture, uint32_t imageSize) {
  std::array<uint8_t, InfoHeaderSize> bytes{};
  PutLittleEndian(bytes, 0, InfoHeaderSize, 4);
  PutLittleEndian(bytes, 4, static_cast<uint32_t>(picture.width), 4);
  PutLittleEndian(bytes, 8, static_cast<uint32_t>(picture.height), 4);
  PutLittleEndian(bytes, 12, 1, 2);
  PutLittleEndian(bytes, 14, picture.sourceDepth, 2);
  PutLittleEndian(bytes, 20, imageSize, 4);
  return bytes;
}

std::string_view BytesOf(const uint8_t* bytes, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

bool WriteBmpFile(const std::string& path, const Picture& picture,
                  const std::string& temporaryStem) {
  if (picture.pixels == nullptr || picture.width < 1 || picture.height < 1 ||
      picture.sourceDepth != picture.depth) {
    return false;
  }
  uint32_t imageSize = static_cast<uint32_t>(picture.height) *
                       static_cast<uint32_t>(RowPitch(picture.width, picture.depth));
  std::array<uint8_t, FileHeaderSize> fileHeader = FileHeader(imageSize);
  std::array<uint8_t, InfoHeaderSize> infoHeader = InfoHeader(picture, imageSize);
  // The slot's storage is already the bottom-up pixel block of the file: one write, no copy.
  return WriteFileAnew(
      path, temporaryStem,
      {BytesOf(fileHeader.data(), fileHeader.size()), BytesOf(infoHeader.data(), infoHeader.size()),
       BytesOf(picture.pixels.get(), imageSize)});
}

bool WriteBmpFile(const std::string& path, const Picture& picture) {
  return WriteBmpFile(path, picture, path);
}
