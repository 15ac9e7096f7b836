// Reference pictures for the end-to-end tests: the full-screen and panel pictures exactly as the
// game prepares them for a size (decoded from the embedded PNG, then reduced), written as binary
// PPM files that ImageMagick compares with the screen.
// Usage: tilora_reference_pictures SIZE_MODE FOLDER
// Writes splash.ppm, title.ppm, header.ppm, board.ppm, credits-en.ppm, credits-hu.ppm, trophy.ppm
// and the tiles of every theme as tile-THEME-NN.ppm (theme 1 to 3, number 01 to 15).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "artwork/catalogue.h"
#include "artwork/image_slots.h"
#include "tests/support/screen_pictures.h"

namespace {

struct PictureSize {
  int width;
  int height;
};

struct Reference {
  const char* fileName;
  EmbeddedPicture (*picture)();
  PictureSize (*sizeFor)(const DisplaySize&);
};

PictureSize WholeWindow(const DisplaySize& size) {
  return {size.windowWidth, size.windowHeight};
}

PictureSize HeaderStrip(const DisplaySize& size) {
  return {size.windowWidth, size.tileSize};
}

PictureSize BoardSquare(const DisplaySize& size) {
  return {size.windowWidth, size.windowWidth};
}

PictureSize CellSquare(const DisplaySize& size) {
  return {size.tileSize, size.tileSize};
}

const Reference References[] = {
    {"splash.ppm", SplashPicture, WholeWindow},
    {"title.ppm", TitlePicture, WholeWindow},
    {"header.ppm", HeaderPicture, HeaderStrip},
    {"board.ppm", BoardPicture, BoardSquare},
    {"credits-en.ppm", CreditsPictureEn, BoardSquare},
    {"credits-hu.ppm", CreditsPictureHu, BoardSquare},
    {"trophy.ppm", TrophyPicture, CellSquare},
};

// The slot's picture, top row first, as red, green and blue bytes.
bool WritePpm(const std::string& path, const Picture& picture) {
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
bool WriteReference(EmbeddedPicture picture, PictureSize size, int sizeMode,
                    const std::string& path) {
  const ImageSlot slot = 1;
  const bool written = LoadPicture(slot, picture.bytes, picture.length) &&
                       (sizeMode == 0 || ResizeImageSlot(slot, size.width, size.height)) &&
                       WritePpm(path, *SlotPictureOf(slot));
  FreeImageSlot(slot);
  return written;
}

bool WriteTileReferences(int sizeMode, const std::string& folder) {
  for (int theme = 1; theme <= 3; ++theme) {
    for (int number = 1; number <= 15; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "/tile-%d-%02d.ppm", theme, number);
      if (!WriteReference(TilePicture(theme, number), CellSquare(DisplaySizes[sizeMode]), sizeMode,
                          folder + name)) {
        std::fprintf(stderr, "cannot write %s\n", name + 1);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]).size() != 1 || argv[1][0] < '0' || argv[1][0] > '2') {
    std::fprintf(stderr, "usage: %s SIZE_MODE(0-2) FOLDER\n", argv[0]);
    return 2;
  }
  const int sizeMode = argv[1][0] - '0';
  for (const Reference& reference : References) {
    if (!WriteReference(reference.picture(), reference.sizeFor(DisplaySizes[sizeMode]), sizeMode,
                        std::string(argv[2]) + "/" + reference.fileName)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], reference.fileName);
      return 1;
    }
  }
  return WriteTileReferences(sizeMode, argv[2]) ? 0 : 1;
}
