// Artwork catalogue: the stored PNG pictures by name, and the shared palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A stored picture: the name of its file in artwork/images, and its PNG bytes once the program
// holds them. The desktop programs hold every picture from the start. The web page holds only
// the splash and the icon, and fetches each other picture from its site once it is asked for:
// until it has come its bytes are empty, and they stay empty when it fails.
struct EmbeddedPicture {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  const char* fileName = nullptr;
};

// Asks for a stored picture that the program does not hold yet, which then comes while the
// program goes on; nothing for one that it holds or has asked for before.
void AskForPicture(const EmbeddedPicture& picture);
// The stored picture once it has come or failed: waits for one asked for and still coming, at
// most until a time limit from the asking, after which it counts as failed.
EmbeddedPicture WaitForPicture(const EmbeddedPicture& picture);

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
