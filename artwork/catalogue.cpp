// Artwork catalogue: the embedded PNG pictures by name, and the shared palette.
#include "artwork/catalogue.h"

#include <array>
#include <cstdio>
#include <cstring>

// The table written by embed_images.cmake: word 0 is the number of pictures; then three words per
// picture: offset of its NUL-terminated file name, offset of its bytes, length in bytes, the
// offsets counted from the table's first byte.
extern "C" const uint32_t tilora_image_table[];

namespace {

const uint8_t* TableByte(uint32_t offset) {
  return reinterpret_cast<const uint8_t*>(tilora_image_table) + offset;
}

EmbeddedPicture PictureNamed(const char* fileName) {
  const uint32_t count = tilora_image_table[0];
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t* row = &tilora_image_table[1 + 3 * i];
    if (std::strcmp(reinterpret_cast<const char*>(TableByte(row[0])), fileName) == 0) {
      return {TableByte(row[1]), row[2]};
    }
  }
  return {};
}

constexpr std::array<const char*, TileThemeCount> TileThemeNames{"blue", "green", "pink"};

}  // namespace

EmbeddedPicture BoardPicture() {
  return PictureNamed("board.png");
}
EmbeddedPicture HeaderPicture() {
  return PictureNamed("header.png");
}
EmbeddedPicture InfoButtonPicture() {
  return PictureNamed("button-info.png");
}
EmbeddedPicture SplashPicture() {
  return PictureNamed("splash.png");
}
EmbeddedPicture ShuffleButtonPicture() {
  return PictureNamed("button-shuffle.png");
}
EmbeddedPicture SizeButtonPicture() {
  return PictureNamed("button-size.png");
}
EmbeddedPicture TitlePicture() {
  return PictureNamed("title.png");
}
EmbeddedPicture CreditsPictureHu() {
  return PictureNamed("credits-hu.png");
}
EmbeddedPicture CreditsPictureEn() {
  return PictureNamed("credits-en.png");
}
EmbeddedPicture TrophyPicture() {
  return PictureNamed("trophy.png");
}
EmbeddedPicture ProgramIcon() {
  return PictureNamed("icon.png");
}

EmbeddedPicture TilePicture(int theme, int number) {
  if (theme < 1 || theme > TileThemeCount || number < 1 || number > TileNumberCount) {
    return {};
  }
  char fileName[32];
  std::snprintf(fileName, sizeof fileName, "tile-%s-%02d.png", TileThemeNames[theme - 1], number);
  return PictureNamed(fileName);
}

EmbeddedPicture CreditsPicture(const std::string& localeName) {
  return localeName == "hu_HU" ? CreditsPictureHu() : CreditsPictureEn();
}
