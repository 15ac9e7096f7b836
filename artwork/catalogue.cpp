// Artwork catalogue: the stored PNG pictures by name, and the shared palette.
#include "artwork/catalogue.h"

#include <array>
#include <cstdio>

#include "artwork/stored_pictures.h"

namespace {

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
  // Each tile's name is written once and kept, as a stored picture keeps its name.
  static std::array<std::array<char[20], TileNumberCount>, TileThemeCount> fileNames;
  char* fileName = fileNames[theme - 1][number - 1];
  std::snprintf(fileName, sizeof fileNames[0][0], "tile-%s-%02d.png", TileThemeNames[theme - 1],
                number);
  return PictureNamed(fileName);
}

EmbeddedPicture CreditsPicture(const std::string& localeName) {
  return localeName == "hu_HU" ? CreditsPictureHu() : CreditsPictureEn();
}
