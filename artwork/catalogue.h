// Artwork catalogue: the embedded PNG pictures by name, and the shared palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct EmbeddedPicture {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
};

EmbeddedPicture BoardPicture();
EmbeddedPicture HeaderPicture();
EmbeddedPicture InfoButtonPicture();
EmbeddedPicture SplashPicture();
EmbeddedPicture ShuffleButtonPicture();
EmbeddedPicture SizeButtonPicture();
EmbeddedPicture TitlePicture();
EmbeddedPicture CreditsPictureHu();
EmbeddedPicture CreditsPictureEn();
EmbeddedPicture TrophyPicture();
EmbeddedPicture ProgramIcon();

// The tiles come in three colour themes of fifteen numbers each.
constexpr int TileThemeCount = 3;
constexpr int TileNumberCount = 15;

// Theme 1 blue, 2 green, 3 pink; number 1 to 15. Empty (nullptr, 0) outside those ranges.
EmbeddedPicture TilePicture(int theme, int number);

// The Hungarian panel for exactly "hu_HU", the English one for every other name.
EmbeddedPicture CreditsPicture(const std::string& localeName);

// Panel light blue #D9EDF0: header, board panel, tile margins, empty cell, trophy background.
constexpr uint8_t PanelRed = 217;
constexpr uint8_t PanelGreen = 237;
constexpr uint8_t PanelBlue = 240;
