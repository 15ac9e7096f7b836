// The pictures of the game: what each one shows, its file name and size, and how it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "text.h"

// The typefaces of the artwork, all from Debian's font packages.
struct ArtworkFonts {
  Font numerals;      // heavy rounded numerals and product word
  Font credits;       // the credits text, semi-bold and rounded
  Font splashBold;    // company name, first word
  Font splashLight;   // company name, second word, and the web address
  Font splashStudio;  // the studio's logotype
};

bool OpenArtworkFonts(ArtworkFonts& fonts);
void CloseArtworkFonts(ArtworkFonts& fonts);

struct PictureJob {
  std::string fileName;
  int width = 0;
  int height = 0;
  bool alpha = false;
  std::function<void(cairo_t*)> draw;
};

// Every picture of the catalogue, in the order of the contact sheet.
std::vector<PictureJob> ArtworkPictures(const ArtworkFonts& fonts);
PixelImage RenderPicture(const PictureJob& job);

// The launcher icons of the desktop's icon theme, one drawing per size: the product word from 48
// pixels up, its initial below. The 128-pixel one is also the window icon, icon.png above.
constexpr std::array<int, 7> LauncherIconSizes{16, 24, 32, 48, 64, 128, 256};
constexpr int WindowIconSize = 128;
std::vector<PictureJob> LauncherIcons(const ArtworkFonts& fonts);
// The window icon's drawing as an SVG document, for every size the fixed ones do not cover.
PictureJob ScalableLauncherIcon(const ArtworkFonts& fonts);
std::vector<uint8_t> RenderSvg(const PictureJob& job);
