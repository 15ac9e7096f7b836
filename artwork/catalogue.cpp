// Artwork catalogue: the stored PNG pictures by name, and the shared palette.
#include "artwork/catalogue.h"

#include <array>
#include <string>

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
  // Each tile's name ("tile-blue-07.png") is written once and kept, as a stored picture keeps
  // its name. Written by hand: printf would be the web page's only use of the C library's
  // formatting.
  static std::array<std::array<std::string, TileNumberCount>, TileThemeCount> fileNames;
  std::string& fileName = fileNames[theme - 1][number - 1];
  if (fileName.empty()) {
    fileName = std::string("tile-") + TileThemeNames[theme - 1] + '-' +
               static_cast<char>('0' + number / 10) + static_cast<char>('0' + number % 10) + ".png";
  }
  return PictureNamed(fileName.c_str());
}

EmbeddedPicture CreditsPicture(const std::string& localeName) {
  return localeName == "hu_HU" ? CreditsPictureHu() : CreditsPictureEn();
}
