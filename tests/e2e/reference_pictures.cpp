// Reference pictures for the end-to-end tests: the full-screen and panel pictures exactly as the
// game prepares them for a size (decoded from the embedded PNG, then reduced), written as binary
// PPM files that ImageMagick compares with the screen.
// Usage: tilora_reference_pictures SIZE_MODE FOLDER
// Writes splash.ppm, title.ppm, header.ppm, board.ppm, credits-en.ppm and credits-hu.ppm.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "artwork/catalogue.h"
#include "artwork/image_slots.h"

namespace {

struct PictureSize {
  int width;
  int height;
};

struct SizeTable {
  int windowWidth;
  int windowHeight;
  int tileSize;
};

// The window and tile sizes of full, half and quarter size.
constexpr SizeTable Sizes[] = {{1152, 1408, 256}, {576, 704, 128}, {288, 352, 64}};

struct Reference {
  const char* fileName;
  EmbeddedPicture (*picture)();
  PictureSize (*sizeFor)(const SizeTable&);
};

PictureSize WholeWindow(const SizeTable& size) {
  return {size.windowWidth, size.windowHeight};
}

PictureSize HeaderStrip(const SizeTable& size) {
  return {size.windowWidth, size.tileSize};
}

PictureSize BoardSquare(const SizeTable& size) {
  return {size.windowWidth, size.windowWidth};
}

const Reference References[] = {
    {"splash.ppm", SplashPicture, WholeWindow},
    {"title.ppm", TitlePicture, WholeWindow},
    {"header.ppm", HeaderPicture, HeaderStrip},
    {"board.ppm", BoardPicture, BoardSquare},
    {"credits-en.ppm", CreditsPictureEn, BoardSquare},
    {"credits-hu.ppm", CreditsPictureHu, BoardSquare},
};

// The slot's picture, top row first, as red, green and blue bytes.
bool WritePpm(const std::string& path, const SlotPicture& picture) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
  const int bytesPerPixel = picture.depth / 8;
  bool written = true;
  for (int y = 0; y < picture.height && written; ++y) {
    const uint8_t* pixel = PixelAt(picture, 0, y);
    for (int x = 0; x < picture.width && written; ++x, pixel += bytesPerPixel) {
      const uint8_t rgb[3] = {pixel[2], pixel[1], pixel[0]};
      written = std::fwrite(rgb, 1, 3, file) == 3;
    }
  }
  return std::fclose(file) == 0 && written;
}

// Full size keeps the stored picture as it is, as the game does.
bool PrepareReference(const Reference& reference, int sizeMode) {
  const ImageSlot slot = 1;
  const EmbeddedPicture picture = reference.picture();
  if (!LoadPicture(slot, picture.bytes, picture.length)) {
    return false;
  }
  const PictureSize size = reference.sizeFor(Sizes[sizeMode]);
  return sizeMode == 0 || ResizeImageSlot(slot, size.width, size.height);
}

bool WriteReference(const Reference& reference, int sizeMode, const std::string& folder) {
  const ImageSlot slot = 1;
  const bool written = PrepareReference(reference, sizeMode) &&
                       WritePpm(folder + "/" + reference.fileName, *SlotPictureOf(slot));
  FreeImageSlot(slot);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]).size() != 1 || argv[1][0] < '0' || argv[1][0] > '2') {
    std::fprintf(stderr, "usage: %s SIZE_MODE(0-2) FOLDER\n", argv[0]);
    return 2;
  }
  const int sizeMode = argv[1][0] - '0';
  for (const Reference& reference : References) {
    if (!WriteReference(reference, sizeMode, argv[2])) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], reference.fileName);
      return 1;
    }
  }
  return 0;
}
