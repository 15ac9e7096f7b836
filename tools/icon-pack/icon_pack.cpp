// The icon packer: writes an ICO file whose entries are PNG pictures stored whole, as Windows
// reads them from Vista on. The entries keep the order of the arguments.
// Usage: tilora-icon-pack OUTPUT.ico PICTURE.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";
constexpr size_t IconDirectorySize = 6;
constexpr size_t IconEntrySize = 16;
constexpr uint32_t LargestIconSide = 256;

struct IconPicture {
  std::string path;
  std::string bytes;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerPixel = 0;
};

uint32_t BigEndianAt(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value = (value << 8U) | static_cast<uint8_t>(bytes[offset + i]);
  }
  return value;
}

void PutLittleEndian(std::string& bytes, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    bytes += static_cast<char>(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// The bits per pixel of an 8-bit RGB or RGBA picture; 0 for any other kind.
uint16_t BitsPerPixel(uint8_t bitDepth, uint8_t colourType) {
  if (bitDepth != 8) {
    return 0;
  }
  return colourType == 6 ? 32 : colourType == 2 ? 24 : 0;
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "tilora-icon-pack: %s\n", message.c_str());
  return false;
}

// A PNG file whose header (the IHDR chunk right after the signature) gives a picture of 1 to 256
// pixels a side, 8-bit RGB or RGBA.
std::optional<IconPicture> ReadPicture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  IconPicture picture{path, std::string(std::istreambuf_iterator<char>(file), {})};
  const std::string& bytes = picture.bytes;
  if (!file || bytes.size() < 33 || !bytes.starts_with(PngSignature) ||
      bytes.compare(12, 4, "IHDR") != 0) {
    Fail(path + " is no PNG file");
    return std::nullopt;
  }
  picture.width = BigEndianAt(bytes, 16);
  picture.height = BigEndianAt(bytes, 20);
  picture.bitsPerPixel =
      BitsPerPixel(static_cast<uint8_t>(bytes[24]), static_cast<uint8_t>(bytes[25]));
  if (picture.width < 1 || picture.width > LargestIconSide || picture.height < 1 ||
      picture.height > LargestIconSide || picture.bitsPerPixel == 0) {
    Fail(path + " is not an 8-bit RGB or RGBA picture of 1 to 256 pixels a side");
    return std::nullopt;
  }
  return picture;
}

// The icon directory, one entry per picture (a side of 256 is written as 0), then the pictures.
std::string IconFile(const std::vector<IconPicture>& pictures) {
  std::string icon;
  PutLittleEndian(icon, 0, 2);
  PutLittleEndian(icon, 1, 2);  // an icon, not a cursor
  PutLittleEndian(icon, static_cast<uint32_t>(pictures.size()), 2);
  size_t offset = IconDirectorySize + IconEntrySize * pictures.size();
  for (const IconPicture& picture : pictures) {
    PutLittleEndian(icon, picture.width % LargestIconSide, 1);
    PutLittleEndian(icon, picture.height % LargestIconSide, 1);
    PutLittleEndian(icon, 0, 2);  // no palette, reserved
    PutLittleEndian(icon, 1, 2);  // planes
    PutLittleEndian(icon, picture.bitsPerPixel, 2);
    PutLittleEndian(icon, static_cast<uint32_t>(picture.bytes.size()), 4);
    PutLittleEndian(icon, static_cast<uint32_t>(offset), 4);
    offset += picture.bytes.size();
  }
  for (const IconPicture& picture : pictures) {
    icon += picture.bytes;
  }
  return icon;
}

bool WriteIconFile(const std::string& path, const std::string& icon) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(icon.data(), static_cast<std::streamsize>(icon.size()));
  file.close();
  if (!file) {
    std::remove(path.c_str());
    return Fail("cannot write " + path);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tilora-icon-pack OUTPUT.ico PICTURE.png...\n");
    return 2;
  }
  std::vector<IconPicture> pictures;
  for (int i = 2; i < argc; ++i) {
    std::optional<IconPicture> picture = ReadPicture(argv[i]);
    if (!picture) {
      return 1;
    }
    pictures.push_back(std::move(*picture));
  }
  return WriteIconFile(argv[1], IconFile(pictures)) ? 0 : 1;
}
