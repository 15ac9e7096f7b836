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

// The product word is rounded in proportion to its letter height.
constexpr double HeavyRoundPerHeight = 0.06;

struct TileColourSet {
  const char* name;
  uint32_t face;
  uint32_t edge;
};

constexpr std::array<TileColourSet, 3> TileColourSets{{
    {"blue", 0x407FC1, 0x36689E},
    {"green", 0x58B08D, 0x499174},
    {"pink", 0xEC6581, 0xBF5469},
}};

// ---- Tiles ----------------------------------------------------------------------------------

constexpr double TileCornerRadius = 22;
constexpr double NumeralTop = 70;
constexpr double NumeralHeight = 101;
constexpr double NumeralCentreX = 128;  // between pixel columns 127 and 128
constexpr double NumeralGap = 11;       // ink to ink between the two digits of a number
constexpr double DigitWidth = 65;       // mean ink width of the digits 2 to 9
constexpr double OneWidth = 30;
constexpr double OneStem = 0.8;            // of the font's stem width
constexpr double OneFlagDrop = 0.16;       // of the numeral height
constexpr double OneFlagThickness = 0.75;  // of the stem width
constexpr double ZeroDotRadius = 6;
constexpr double NumeralRoundWidth = 7;

// The numerals share one size and one condensing, both taken from the font: the digits are
// NumeralHeight tall, and those of normal width average DigitWidth.
struct NumeralSet {
  TextStyle style;
  double baseline = 0;
  double stemWidth = 0;
};

NumeralSet MakeNumeralSet(cairo_t* cr, const ArtworkFonts& fonts) {
  NumeralSet set;
  set.style.font = &fonts.numerals;
  set.style.roundWidth = NumeralRoundWidth;
  set.style = SizedForInkHeight(cr, set.style, "0123456789", NumeralHeight);
  double outlineWidths = 0;
  for (char digit = '2'; digit <= '9'; ++digit) {
    outlineWidths += TextInk(cr, set.style, std::string(1, digit)).Width() - NumeralRoundWidth;
  }
  set.style.xScale = (DigitWidth - NumeralRoundWidth) / (outlineWidths / 8);
  set.baseline = NumeralTop - TextInk(cr, set.style, "0123456789").y1;
  set.stemWidth = TextInk(cr, set.style, "l").Width();
  return set;
}

double DigitInkWidth(cairo_t* cr, const NumeralSet& set, char digit) {
  return digit == '1' ? OneWidth : TextInk(cr, set.style, std::string(1, digit)).Width();
}

// The font's 1 is as wide as the other digits; this one is a stem with a short diagonal flag
// and no foot. Its outline is drawn inset by half the rounding stroke, which then rounds its
// corners like the font's.
void DrawOne(cairo_t* cr, const NumeralSet& set, double left) {
  const double inset = NumeralRoundWidth / 2;
  const double top = NumeralTop + inset;
  const double bottom = NumeralTop + NumeralHeight - inset;
  const double tip = left + inset;
  const double right = left + OneWidth - inset;
  const double stem = OneStem * set.stemWidth;
  const double stemLeft = left + OneWidth - stem + inset;
  const double flagTop = top + OneFlagDrop * NumeralHeight;
  const double flagBottom = flagTop + OneFlagThickness * stem;
  cairo_move_to(cr, right, top);
  cairo_line_to(cr, right, bottom);
  cairo_line_to(cr, stemLeft, bottom);
  cairo_line_to(cr, stemLeft, flagBottom - (flagTop - top));
  cairo_line_to(cr, tip, flagBottom);
  cairo_line_to(cr, tip, flagTop);
  cairo_line_to(cr, stemLeft, top);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, NumeralRoundWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The 0 carries a dot at the centre of its counter.
void DrawFontDigit(cairo_t* cr, const NumeralSet& set, char digit, double left) {
  const InkBox ink = TextInk(cr, set.style, std::string(1, digit));
  const double originX = left - ink.x1;
  PaintText(cr, set.style, std::string(1, digit), originX, set.baseline);
  if (digit == '0') {
    cairo_arc(cr, originX + ink.CentreX(), set.baseline + ink.CentreY(), ZeroDotRadius, 0,
              2 * std::numbers::pi);
    cairo_fill(cr);
  }
}

// Each digit is placed by its ink so that a number of one or two digits is centred on the face
// and the digits of 10 to 15 stand a fixed gap apart, whatever their advance widths.
void DrawNumeral(cairo_t* cr, const ArtworkFonts& fonts, int number) {
  const NumeralSet set = MakeNumeralSet(cr, fonts);
  const std::string digits = std::to_string(number);
  double width = NumeralGap * double(digits.size() - 1);
  for (char digit : digits) {
    width += DigitInkWidth(cr, set, digit);
  }
  double left = NumeralCentreX - width / 2;
  SetColour(cr, White);
  for (char digit : digits) {
    if (digit == '1') {
      DrawOne(cr, set, left);
    } else {
      DrawFontDigit(cr, set, digit, left);
    }
    left += DigitInkWidth(cr, set, digit) + NumeralGap;
  }
}

void DrawTile(cairo_t* cr, const ArtworkFonts& fonts, const TileColourSet& theme, int number) {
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
// Condensed like the numerals, so that the header's word keeps clear of the size button.
constexpr double ProductWordCondensing = 0.86;
// The size button's picture starts at x = 832 and the shuffle button's ends at 191.
constexpr double HeaderWordMaxWidth = 2 * (832 - 576) - 2 * 16;

// A logotype in the product word's style: its letters inkHeight tall and centred on (centreX,
// centreY); reduced when it would be wider than maxWidth.
void DrawLogotype(cairo_t* cr, const ArtworkFonts& fonts, const std::string& text, double inkHeight,
                  double centreX, double centreY, double maxWidth) {
  TextStyle style;
  style.font = &fonts.numerals;
  style.tracking = ProductWordTracking;
  style.xScale = ProductWordCondensing;
  style.roundWidth = HeavyRoundPerHeight * inkHeight;
  style = SizedForInkHeight(cr, style, text, inkHeight);
  const double width = TextInk(cr, style, text).Width();
  if (width > maxWidth) {
    const double reduced = inkHeight * maxWidth / width;
    style.roundWidth = HeavyRoundPerHeight * reduced;
    style = SizedForInkHeight(cr, style, text, reduced);
  }
  SetColour(cr, LogoPink);
  PaintTextCentred(cr, style, text, centreX, centreY);
}

void DrawProductWord(cairo_t* cr, const ArtworkFonts& fonts, double inkHeight, double centreX,
                     double centreY, double maxWidth) {
  DrawLogotype(cr, fonts, "Tilora", inkHeight, centreX, centreY, maxWidth);
}

void DrawHeader(cairo_t* cr, const ArtworkFonts& fonts) {
  FillWith(cr, PanelBlue);
  cairo_rectangle(cr, 0, 254, 1152, 2);
  SetColour(cr, OutlineGrey);
  cairo_fill(cr);
  DrawProductWord(cr, fonts, 142, 576, 128, HeaderWordMaxWidth);
}

void DrawTitle(cairo_t* cr, const ArtworkFonts& fonts) {
  FillWith(cr, PanelBlue);
  DrawProductWord(cr, fonts, 378, 576, 704, 1152 - 2 * 64);
}

// ---- Launcher icons -------------------------------------------------------------------------

// The window icon's design, for 128 pixels: the product word 70 pixels tall, 4 pixels clear of
// the sides. The other large sizes scale it.
constexpr double IconDesignSize = 128;
constexpr double IconWordHeight = 70;
constexpr double IconSideMargin = 4;
// Below this size the word's letters would be too small to read, and the icon shows its initial.
constexpr int SmallestWordIcon = 48;
// The initial is three quarters of the icon's height, which at 16 pixels gives whole-pixel rows
// from 2 to 14 and a stem of about 3 pixels.
constexpr double IconInitialHeightPerSize = 0.75;

void DrawWordIcon(cairo_t* cr, const ArtworkFonts& fonts, int size) {
  const double scale = size / IconDesignSize;
  FillWith(cr, PanelBlue);
  DrawProductWord(cr, fonts, IconWordHeight * scale, size / 2.0, size / 2.0,
                  (IconDesignSize - 2 * IconSideMargin) * scale);
}

void DrawInitialIcon(cairo_t* cr, const ArtworkFonts& fonts, int size) {
  FillWith(cr, PanelBlue);
  DrawLogotype(cr, fonts, "T", IconInitialHeightPerSize * size, size / 2.0, size / 2.0, size);
}

PictureJob LauncherIcon(const ArtworkFonts& fonts, const std::string& fileName, int size) {
  return {fileName, size, size, true, [&fonts, size](cairo_t* cr) {
            if (size < SmallestWordIcon) {
              DrawInitialIcon(cr, fonts, size);
            } else {
              DrawWordIcon(cr, fonts, size);
            }
          }};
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
constexpr double CreditsRoundWidth = 1.6;
// M+ 1 is wide; the credits set it slightly condensed so that the longest line keeps clear of the
// panel's edges.
constexpr double CreditsCondensing = 0.88;

void DrawCredits(cairo_t* cr, const ArtworkFonts& fonts, const CreditsLines& lines) {
  DrawBoard(cr);
  TextStyle style;
  style.font = &fonts.credits;
  style.roundWidth = CreditsRoundWidth;
  style.xScale = CreditsCondensing;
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
constexpr double CompanyWidth = 222;
constexpr double CompanyEmbolden = 0.8;
constexpr double CompanyTop = 628;
constexpr double WebAddressLeft = 673;
constexpr double WebAddressTop = 744;

// The company line: the first word bold, the second regular, both condensed; the light
// condensed cut is emboldened by a thin stroke to a regular weight.
struct CompanyLine {
  TextStyle bold;
  TextStyle regular;
  double secondX = 0;  // pen position of the second word
  InkBox ink;          // of the whole line, pen starting at 0
};

const std::string CompanyFirstWord = "Velliston ";
const std::string CompanySecondWord = "Interactive";

CompanyLine SetCompanyLine(cairo_t* cr, const ArtworkFonts& fonts, double size) {
  CompanyLine line;
  line.bold = {&fonts.splashBold, size, 0, 0, 1};
  line.regular = {&fonts.splashLight, size, CompanyEmbolden, 0, 1};
  line.secondX = TextAdvance(cr, line.bold, CompanyFirstWord);
  const InkBox first = TextInk(cr, line.bold, CompanyFirstWord);
  const InkBox second = TextInk(cr, line.regular, CompanySecondWord);
  line.ink = {first.x1, std::min(first.y1, second.y1), line.secondX + second.x2,
              std::max(first.y2, second.y2)};
  return line;
}

// The line spans the block's company width; its ascenders start at CompanyTop.
void DrawCompanyLine(cairo_t* cr, const ArtworkFonts& fonts) {
  constexpr double probeSize = 30;
  const double size = probeSize * CompanyWidth / SetCompanyLine(cr, fonts, probeSize).ink.Width();
  const CompanyLine line = SetCompanyLine(cr, fonts, size);
  const double left = SplashCentreX - line.ink.CentreX();
  const double baseline = CompanyTop - line.ink.y1;
  PaintText(cr, line.bold, CompanyFirstWord, left, baseline);
  PaintText(cr, line.regular, CompanySecondWord, left + line.secondX, baseline);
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
  for (const TileColourSet& theme : TileColourSets) {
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
  return OpenFont(folder + "opentype/mplus/Mplus1-ExtraBold.otf", fonts.numerals) &&
         OpenFont(folder + "opentype/mplus/Mplus1-SemiBold.otf", fonts.credits) &&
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
      LauncherIcon(fonts, "icon.png", WindowIconSize),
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

std::vector<PictureJob> LauncherIcons(const ArtworkFonts& fonts) {
  std::vector<PictureJob> jobs;
  for (int size : LauncherIconSizes) {
    jobs.push_back(LauncherIcon(fonts, "tilora-" + std::to_string(size) + ".png", size));
  }
  return jobs;
}

PictureJob ScalableLauncherIcon(const ArtworkFonts& fonts) {
  return LauncherIcon(fonts, "tilora.svg", WindowIconSize);
}

std::vector<uint8_t> RenderSvg(const PictureJob& job) {
  std::vector<uint8_t> document;
  Canvas canvas = CreateSvgCanvas(job.width, job.height, document);
  job.draw(canvas.cr);
  FreeCanvas(canvas);
  return document;
}
