// The pictures of the game: what each one shows, its file name and size, and how it is drawn.
#include "pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numbers>

#include "shapes.h"

namespace {

constexpr uint32_t PanelBlue = 0xD9EDF0;
constexpr uint32_t OutlineGrey = 0xCADDDF;
constexpr uint32_t OutlineInnerRing = 0xCDE0E2;
constexpr uint32_t LogoPink = 0xEC6581;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t SplashBlue = 0x1778B5;

constexpr const char* FontFolder = "/usr/share/fonts/";

// The product word and the numerals share one rounding: the stroke grows with the letter height.
constexpr double HeavyRoundPerHeight = 0.06;

struct TileTheme {
  const char* name;
  uint32_t face;
  uint32_t edge;
};

constexpr std::array<TileTheme, 3> TileThemes{{
    {"blue", 0x407FC1, 0x36689E},
    {"green", 0x58B08D, 0x499174},
    {"pink", 0xEC6581, 0xBF5469},
}};

// ---- Tiles ----------------------------------------------------------------------------------

constexpr double TileCornerRadius = 22;
constexpr double NumeralTop = 70;
constexpr double NumeralHeight = 101;
constexpr double NumeralCentreX = 128;  // between pixel columns 127 and 128
constexpr double NumeralGap = 10;       // ink to ink between the two digits of a number
constexpr double ZeroDotRadius = 7.5;

TextStyle NumeralStyle(cairo_t* cr, const ArtworkFonts& fonts) {
  TextStyle style;
  style.font = &fonts.numerals;
  style.roundWidth = HeavyRoundPerHeight * NumeralHeight;
  return SizedForInkHeight(cr, style, "0123456789", NumeralHeight);
}

// Each digit is placed by its ink so that a number of one or two digits is centred on the face
// and the digits of 10 to 15 stand a fixed gap apart, whatever their advance widths.
void DrawNumeral(cairo_t* cr, const ArtworkFonts& fonts, int number) {
  const TextStyle style = NumeralStyle(cr, fonts);
  const double baseline = NumeralTop - TextInk(cr, style, "0123456789").y1;
  const std::string digits = std::to_string(number);
  std::vector<InkBox> inks;
  double width = NumeralGap * double(digits.size() - 1);
  for (char digit : digits) {
    inks.push_back(TextInk(cr, style, std::string(1, digit)));
    width += inks.back().Width();
  }
  double left = NumeralCentreX - width / 2;
  SetColour(cr, White);
  for (size_t i = 0; i < digits.size(); ++i) {
    const double originX = left - inks[i].x1;
    PaintText(cr, style, std::string(1, digits[i]), originX, baseline);
    if (digits[i] == '0') {
      cairo_arc(cr, originX + inks[i].CentreX(), baseline + inks[i].CentreY(), ZeroDotRadius, 0,
                2 * std::numbers::pi);
      cairo_fill(cr);
    }
    left += inks[i].Width() + NumeralGap;
  }
}

void DrawTile(cairo_t* cr, const ArtworkFonts& fonts, const TileTheme& theme, int number) {
  FillWith(cr, PanelBlue);
  AddRoundedRect(cr, 1, 1, 254, 254, TileCornerRadius);
  SetColour(cr, theme.edge);
  cairo_fill(cr);
  AddRoundedRect(cr, 1, 1, 254, 239, TileCornerRadius);
  SetColour(cr, theme.face);
  cairo_fill(cr);
  DrawNumeral(cr, fonts, number);
}

// ---- Product word ---------------------------------------------------------------------------

constexpr double ProductWordTracking = 0.02;

// The logotype `Tilora`, its letters inkHeight tall and centred on (centreX, centreY); reduced
// when it would be wider than maxWidth.
void DrawProductWord(cairo_t* cr, const ArtworkFonts& fonts, double inkHeight, double centreX,
                     double centreY, double maxWidth) {
  TextStyle style;
  style.font = &fonts.numerals;
  style.tracking = ProductWordTracking;
  style.roundWidth = HeavyRoundPerHeight * inkHeight;
  style = SizedForInkHeight(cr, style, "Tilora", inkHeight);
  const double width = TextInk(cr, style, "Tilora").Width();
  if (width > maxWidth) {
    const double reduced = inkHeight * maxWidth / width;
    style.roundWidth = HeavyRoundPerHeight * reduced;
    style = SizedForInkHeight(cr, style, "Tilora", reduced);
  }
  SetColour(cr, LogoPink);
  PaintTextCentred(cr, style, "Tilora", centreX, centreY);
}

void DrawHeader(cairo_t* cr, const ArtworkFonts& fonts) {
  FillWith(cr, PanelBlue);
  cairo_rectangle(cr, 0, 254, 1152, 2);
  SetColour(cr, OutlineGrey);
  cairo_fill(cr);
  DrawProductWord(cr, fonts, 142, 576, 128, 1152);
}

void DrawTitle(cairo_t* cr, const ArtworkFonts& fonts) {
  FillWith(cr, PanelBlue);
  DrawProductWord(cr, fonts, 378, 576, 704, 1152 - 2 * 64);
}

void DrawIcon(cairo_t* cr, const ArtworkFonts& fonts) {
  FillWith(cr, PanelBlue);
  DrawProductWord(cr, fonts, 70, 64, 64, 128 - 2 * 4);
}

// ---- Board and credits ----------------------------------------------------------------------

// The panel's outline is a 1-pixel grey line with a second, lighter ring inside it.
void DrawBoard(cairo_t* cr) {
  FillWith(cr, White);
  const std::array<uint32_t, 3> rings{OutlineGrey, OutlineInnerRing, PanelBlue};
  for (size_t i = 0; i < rings.size(); ++i) {
    const double inset = double(i);
    AddRoundedRect(cr, 48 + inset, 44 + inset, 1056 - 2 * inset, 1056 - 2 * inset, 22 - inset);
    SetColour(cr, rings[i]);
    cairo_fill(cr);
  }
}

using CreditsLines = std::array<const char*, 15>;

// The author and the graphics are the studio's; lines 9 and 10 credit the typeface as its
// font files do: designer, manufacturer and the copyright holder of M+ 1.
constexpr CreditsLines EnglishCredits{
    "Tilora",
    "Design and programming:",
    "fernwick game studio",
    "",
    "Graphics:",
    "fernwick game studio",
    "",
    "Font:",
    "Coji Morishita, UNDERFOREST DESIGN",
    "and the M+ FONTS Project",
    "",
    "\u00A9 2026 fernwick game studio",
    "fernwick game studio",
    "Velliston Interactive",
    "velliston-interactive.example",
};

constexpr CreditsLines HungarianCredits{
    "Tilora",
    "Tervez\u00E9s \u00E9s programoz\u00E1s:",
    "fernwick game studio",
    "",
    "Grafika:",
    "fernwick game studio",
    "",
    "Bet\u0171t\u00EDpus:",
    "Coji Morishita, UNDERFOREST DESIGN",
    "\u00E9s az M+ FONTS Project",
    "",
    "\u00A9 2026 fernwick game studio",
    "fernwick game studio",
    "Velliston Interactive",
    "velliston-interactive.example",
};

constexpr double CreditsCapitalHeight = 37;
constexpr double CreditsFirstBaseline = 148;
constexpr double CreditsLineStep = 64;
constexpr double CreditsRoundWidth = 2;

void DrawCredits(cairo_t* cr, const ArtworkFonts& fonts, const CreditsLines& lines) {
  DrawBoard(cr);
  TextStyle style;
  style.font = &fonts.credits;
  style.roundWidth = CreditsRoundWidth;
  style = SizedForInkHeight(cr, style, "T", CreditsCapitalHeight);
  SetColour(cr, LogoPink);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = lines[i];
    if (line.empty()) {
      continue;
    }
    const double baseline = CreditsFirstBaseline - CreditsRoundWidth / 2 + CreditsLineStep * i;
    PaintText(cr, style, line, 576 - TextInk(cr, style, line).CentreX(), baseline);
  }
}

// ---- Splash ---------------------------------------------------------------------------------

constexpr double SplashCentreX = 576;
constexpr double StudioLeft = 142;
constexpr double StudioRight = 986;
constexpr double StudioDiscCentreX = 183;
constexpr double StudioDiscCentreY = 704;
constexpr double StudioDiscRadius = 41;
constexpr double StudioLetterGap = 12;
constexpr double StudioTop = 666;
constexpr double CompanySize = 29;
constexpr double CompanyEmbolden = 0.8;
constexpr double CompanyTop = 628;
constexpr double WebAddressLeft = 673;
constexpr double WebAddressTop = 744;

// The company line: the first word bold, the second regular, both condensed; the light
// condensed cut is emboldened by a thin stroke to a regular weight. The line's ascenders start
// at y = 628.
void DrawCompanyLine(cairo_t* cr, const ArtworkFonts& fonts) {
  const TextStyle bold{&fonts.splashBold, CompanySize, 0, 0, 1};
  const TextStyle regular{&fonts.splashLight, CompanySize, CompanyEmbolden, 0, 1};
  const std::string first = "Velliston ";
  const std::string second = "Interactive";
  const double secondX = TextAdvance(cr, bold, first);
  const InkBox firstInk = TextInk(cr, bold, first);
  const InkBox secondInk = TextInk(cr, regular, second);
  const double left = SplashCentreX - (secondX + secondInk.x2 - firstInk.x1) / 2 - firstInk.x1;
  const double baseline = CompanyTop - std::min(firstInk.y1, secondInk.y1);
  PaintText(cr, bold, first, left, baseline);
  PaintText(cr, regular, second, left + secondX, baseline);
}

// The studio's logotype: its first letter knocked out of a white disc, the rest of the name
// filling the line up to the right edge of the block.
void DrawStudioLine(cairo_t* cr, const ArtworkFonts& fonts) {
  const std::string rest = "ernwick game studio";
  const double restLeft = StudioLeft + 2 * StudioDiscRadius + StudioLetterGap;
  TextStyle style{&fonts.splashStudio, 100, 0, 0, 1};
  style = SizedForInkWidth(cr, style, rest, StudioRight - restLeft);
  const InkBox restInk = TextInk(cr, style, rest);
  const double baseline = StudioTop - restInk.y1;
  PaintText(cr, style, rest, restLeft - restInk.x1, baseline);
  cairo_arc(cr, StudioDiscCentreX, StudioDiscCentreY, StudioDiscRadius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  SetColour(cr, SplashBlue);
  const InkBox letterInk = TextInk(cr, style, "f");
  PaintText(cr, style, "f", StudioDiscCentreX - letterInk.CentreX(), baseline);
  SetColour(cr, White);
}

// The web address, right-aligned with the logotype.
void DrawWebAddress(cairo_t* cr, const ArtworkFonts& fonts) {
  const std::string address = "velliston-interactive.example";
  TextStyle style{&fonts.splashLight, 100, 0, 0, 1};
  style = SizedForInkWidth(cr, style, address, StudioRight - WebAddressLeft);
  const InkBox ink = TextInk(cr, style, address);
  PaintText(cr, style, address, StudioRight - ink.x2, WebAddressTop - ink.y1);
}

void DrawSplash(cairo_t* cr, const ArtworkFonts& fonts) {
  FillWith(cr, SplashBlue);
  SetColour(cr, White);
  DrawCompanyLine(cr, fonts);
  DrawStudioLine(cr, fonts);
  DrawWebAddress(cr, fonts);
}

void AddTilePictures(std::vector<PictureJob>& jobs, const ArtworkFonts& fonts) {
  for (const TileTheme& theme : TileThemes) {
    for (int number = 1; number <= 15; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "tile-%s-%02d.png", theme.name, number);
      jobs.push_back({name, 256, 256, false, [&fonts, &theme, number](cairo_t* cr) {
                        DrawTile(cr, fonts, theme, number);
                      }});
    }
  }
}

}  // namespace

bool OpenArtworkFonts(ArtworkFonts& fonts) {
  const std::string folder = FontFolder;
  return OpenFont(folder + "opentype/mplus/Mplus1-Black.otf", fonts.numerals) &&
         OpenFont(folder + "opentype/mplus/Mplus1-Bold.otf", fonts.credits) &&
         OpenFont(folder + "truetype/open-sans/OpenSans-CondBold.ttf", fonts.splashBold) &&
         OpenFont(folder + "truetype/open-sans/OpenSans-CondLight.ttf", fonts.splashLight) &&
         OpenFont(folder + "truetype/open-sans/OpenSans-Regular.ttf", fonts.splashStudio);
}

void CloseArtworkFonts(ArtworkFonts& fonts) {
  for (Font* font : {&fonts.numerals, &fonts.credits, &fonts.splashBold, &fonts.splashLight,
                     &fonts.splashStudio}) {
    CloseFont(*font);
  }
}

std::vector<PictureJob> ArtworkPictures(const ArtworkFonts& fonts) {
  std::vector<PictureJob> jobs{
      {"splash.png", 1152, 1408, false, [&fonts](cairo_t* cr) { DrawSplash(cr, fonts); }},
      {"title.png", 1152, 1408, false, [&fonts](cairo_t* cr) { DrawTitle(cr, fonts); }},
      {"board.png", 1152, 1152, false, [](cairo_t* cr) { DrawBoard(cr); }},
      {"credits-en.png", 1152, 1152, false,
       [&fonts](cairo_t* cr) { DrawCredits(cr, fonts, EnglishCredits); }},
      {"credits-hu.png", 1152, 1152, false,
       [&fonts](cairo_t* cr) { DrawCredits(cr, fonts, HungarianCredits); }},
      {"header.png", 1152, 256, false, [&fonts](cairo_t* cr) { DrawHeader(cr, fonts); }},
      {"button-info.png", 128, 128, false, DrawInfoButton},
      {"button-shuffle.png", 128, 128, false, DrawShuffleButton},
      {"button-size.png", 128, 128, false, DrawSizeButton},
      {"trophy.png", 256, 256, false, DrawTrophy},
      {"icon.png", 128, 128, true, [&fonts](cairo_t* cr) { DrawIcon(cr, fonts); }},
  };
  AddTilePictures(jobs, fonts);
  return jobs;
}

PixelImage RenderPicture(const PictureJob& job) {
  Canvas canvas = CreateCanvas(job.width, job.height, job.alpha);
  job.draw(canvas.cr);
  PixelImage image = CanvasPixels(canvas);
  FreeCanvas(canvas);
  return image;
}
