// Tests of the artwork catalogue: the storage form of every embedded picture, the shared palette
// where pictures meet on screen, and the lookups by tile theme, number and locale.
#include "artwork/catalogue.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/png/png_rows.h"

namespace {

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  bool operator==(const Rgb&) const = default;
};

void PrintTo(const Rgb& colour, std::ostream* out) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
  *out << text;
}

constexpr Rgb Panel{0xD9, 0xED, 0xF0};
constexpr Rgb Outline{0xCA, 0xDD, 0xDF};
constexpr Rgb White{0xFF, 0xFF, 0xFF};
constexpr Rgb SplashBlue{0x17, 0x78, 0xB5};

// A PNG as stored: its header fields and pixel rows, and its chunk types in file order.
struct StoredPng : PngRows {
  bool decoded = false;
  std::vector<std::string> chunks;

  Rgb At(int x, int y) const {
    const uint8_t* p = &bytes[(size_t(y) * width + x) * channels];
    return {p[0], p[1], p[2]};
  }
  uint8_t AlphaAt(int x, int y) const { return bytes[(size_t(y) * width + x) * channels + 3]; }
};

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Chunk types after the 8-byte signature, each chunk being length, type, data and CRC.
std::vector<std::string> ChunkTypes(const EmbeddedPicture& picture) {
  std::vector<std::string> types;
  size_t offset = 8;
  while (offset + 12 <= picture.length) {
    const uint32_t length = BigEndian(picture.bytes + offset);
    types.emplace_back(reinterpret_cast<const char*>(picture.bytes + offset + 4), 4);
    offset += 12 + size_t(length);
  }
  return types;
}

// Decoded without any transformation, so the pixel bytes are the stored samples.
StoredPng Decode(const EmbeddedPicture& picture) {
  StoredPng stored;
  if (picture.bytes == nullptr || picture.length < 8 || png_sig_cmp(picture.bytes, 0, 8) != 0) {
    return stored;
  }
  stored.chunks = ChunkTypes(picture);
  stored.decoded = ReadPngRows(picture.bytes, picture.length, PngSamples::AsStored, stored) &&
                   stored.rowBytes == size_t(stored.width) * stored.channels;
  return stored;
}

// IHDR, one or more IDAT, IEND, and nothing else.
bool HoldsOnlyImageChunks(const std::vector<std::string>& chunks) {
  if (chunks.size() < 3 || chunks.front() != "IHDR" || chunks.back() != "IEND") {
    return false;
  }
  for (size_t i = 1; i + 1 < chunks.size(); ++i) {
    if (chunks[i] != "IDAT") {
      return false;
    }
  }
  return true;
}

struct CataloguePicture {
  const char* name;
  EmbeddedPicture (*picture)();
  int width;
  int height;
  int colourType;
};

const std::array<CataloguePicture, 11> NamedPictures{{
    {"board", BoardPicture, 1152, 1152, PNG_COLOR_TYPE_RGB},
    {"header", HeaderPicture, 1152, 256, PNG_COLOR_TYPE_RGB},
    {"info button", InfoButtonPicture, 128, 128, PNG_COLOR_TYPE_RGB},
    {"splash", SplashPicture, 1152, 1408, PNG_COLOR_TYPE_RGB},
    {"shuffle button", ShuffleButtonPicture, 128, 128, PNG_COLOR_TYPE_RGB},
    {"size button", SizeButtonPicture, 128, 128, PNG_COLOR_TYPE_RGB},
    {"title", TitlePicture, 1152, 1408, PNG_COLOR_TYPE_RGB},
    {"credits hu", CreditsPictureHu, 1152, 1152, PNG_COLOR_TYPE_RGB},
    {"credits en", CreditsPictureEn, 1152, 1152, PNG_COLOR_TYPE_RGB},
    {"trophy", TrophyPicture, 256, 256, PNG_COLOR_TYPE_RGB},
    {"program icon", ProgramIcon, 128, 128, PNG_COLOR_TYPE_RGB_ALPHA},
}};

void ExpectStorageForm(const EmbeddedPicture& picture, int width, int height, int colourType) {
  const StoredPng stored = Decode(picture);
  ASSERT_TRUE(stored.decoded);
  EXPECT_EQ(stored.width, width);
  EXPECT_EQ(stored.height, height);
  EXPECT_EQ(stored.colourType, colourType);
  EXPECT_EQ(stored.bitDepth, 8);
  EXPECT_EQ(stored.interlace, PNG_INTERLACE_NONE);
  EXPECT_TRUE(HoldsOnlyImageChunks(stored.chunks)) << testing::PrintToString(stored.chunks);
}

TEST(ArtworkCatalogue, EveryNamedPictureHasItsStorageForm) {
  for (const CataloguePicture& entry : NamedPictures) {
    SCOPED_TRACE(entry.name);
    ExpectStorageForm(entry.picture(), entry.width, entry.height, entry.colourType);
  }
}

TEST(ArtworkCatalogue, EveryTileIsA256PixelRgbPicture) {
  for (int theme = 1; theme <= 3; ++theme) {
    for (int number = 1; number <= 15; ++number) {
      SCOPED_TRACE(testing::Message() << "theme " << theme << " number " << number);
      ExpectStorageForm(TilePicture(theme, number), 256, 256, PNG_COLOR_TYPE_RGB);
    }
  }
}

TEST(ArtworkCatalogue, ProgramIconIsFullyOpaque) {
  const StoredPng icon = Decode(ProgramIcon());
  ASSERT_TRUE(icon.decoded);
  ASSERT_EQ(icon.channels, 4);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      ASSERT_EQ(icon.AlphaAt(x, y), 255) << "at " << x << ", " << y;
    }
  }
  EXPECT_EQ(icon.At(0, 0), Panel);
  EXPECT_EQ(icon.At(127, 127), Panel);
}

struct Point {
  int x;
  int y;
};

void ExpectColourAt(const StoredPng& stored, const std::vector<Point>& points, Rgb colour) {
  for (const Point& point : points) {
    EXPECT_EQ(stored.At(point.x, point.y), colour) << "at " << point.x << ", " << point.y;
  }
}

struct TileColours {
  Rgb face;
  Rgb edge;
};

constexpr std::array<TileColours, 3> ThemeColours{{
    {{0x40, 0x7F, 0xC1}, {0x36, 0x68, 0x9E}},
    {{0x58, 0xB0, 0x8D}, {0x49, 0x91, 0x74}},
    {{0xEC, 0x65, 0x81}, {0xBF, 0x54, 0x69}},
}};

// The margin, the rounded corners, the face beside the numeral and the band below the face.
TEST(ArtworkCatalogue, TilesShowPanelMarginsThemeFaceAndEdgeBand) {
  const std::vector<Point> margin{{0, 0},   {128, 0},   {255, 0},   {0, 128},  {255, 128},
                                  {0, 255}, {128, 255}, {255, 255}, {2, 2},    {253, 2},
                                  {2, 253}, {253, 253}, {4, 4},     {251, 251}};
  for (int theme = 1; theme <= 3; ++theme) {
    for (int number = 1; number <= 15; ++number) {
      SCOPED_TRACE(testing::Message() << "theme " << theme << " number " << number);
      const StoredPng tile = Decode(TilePicture(theme, number));
      ASSERT_TRUE(tile.decoded);
      ExpectColourAt(tile, margin, Panel);
      ExpectColourAt(tile, {{10, 120}, {245, 120}, {128, 20}, {128, 225}},
                     ThemeColours[theme - 1].face);
      ExpectColourAt(tile, {{128, 247}, {60, 250}, {196, 250}}, ThemeColours[theme - 1].edge);
    }
  }
}

// The three sets differ in colour only: a pixel is white numeral ink in one set exactly when it
// is in the others, and every number draws a different numeral.
TEST(ArtworkCatalogue, TileSetsShareTheirNumeralsAndNumbersDiffer) {
  std::set<std::vector<bool>> numerals;
  for (int number = 1; number <= 15; ++number) {
    std::array<std::vector<bool>, 3> ink;
    for (int theme = 1; theme <= 3; ++theme) {
      const StoredPng tile = Decode(TilePicture(theme, number));
      ASSERT_TRUE(tile.decoded);
      for (int y = 0; y < tile.height; ++y) {
        for (int x = 0; x < tile.width; ++x) {
          ink[theme - 1].push_back(tile.At(x, y) == White);
        }
      }
    }
    EXPECT_EQ(ink[0], ink[1]) << "number " << number;
    EXPECT_EQ(ink[0], ink[2]) << "number " << number;
    numerals.insert(ink[0]);
  }
  EXPECT_EQ(numerals.size(), 15u);
}

struct InkSpan {
  int left = 1 << 30;
  int right = -1;
  int top = 1 << 30;
  int bottom = -1;
};

// The box of the pixels that are fully white: the numeral without its anti-aliased rim.
InkSpan WhiteSpan(const StoredPng& tile) {
  InkSpan span;
  for (int y = 0; y < tile.height; ++y) {
    for (int x = 0; x < tile.width; ++x) {
      if (tile.At(x, y) == White) {
        span = {std::min(span.left, x), std::max(span.right, x), std::min(span.top, y),
                std::max(span.bottom, y)};
      }
    }
  }
  return span;
}

struct NumeralWidth {
  int number;
  int narrowest;
  int widest;
};

// Numerals are 101 pixels tall from y = 70, centred on x = 127.5; a digit is 62 to 68 wide and
// a 1 about 30, two digits stand close together.
TEST(ArtworkCatalogue, NumeralsAreCentredOnTheFaceAtOneSize) {
  const std::array<NumeralWidth, 15> widths{{{1, 26, 32},
                                             {2, 58, 70},
                                             {3, 58, 70},
                                             {4, 58, 74},
                                             {5, 58, 70},
                                             {6, 58, 70},
                                             {7, 58, 70},
                                             {8, 58, 70},
                                             {9, 58, 70},
                                             {10, 100, 112},
                                             {11, 66, 74},
                                             {12, 100, 112},
                                             {13, 100, 112},
                                             {14, 100, 114},
                                             {15, 100, 112}}};
  for (const NumeralWidth& expected : widths) {
    SCOPED_TRACE(testing::Message() << "number " << expected.number);
    const InkSpan span = WhiteSpan(Decode(TilePicture(1, expected.number)));
    EXPECT_NEAR(span.top, 70, 2);
    EXPECT_NEAR(span.bottom, 170, 2);
    EXPECT_NEAR((span.left + span.right) / 2.0, 127.5, 1.5);
    EXPECT_GE(span.right - span.left + 1, expected.narrowest);
    EXPECT_LE(span.right - span.left + 1, expected.widest);
  }
}

bool IsInnerRing(Rgb colour) {
  return colour.red >= 0xCD && colour.red <= 0xCE && colour.green == 0xE0 && colour.blue >= 0xE2 &&
         colour.blue <= 0xE3;
}

TEST(ArtworkCatalogue, BoardHasWhiteMarginsAndAnOutlinedPanel) {
  const StoredPng board = Decode(BoardPicture());
  ASSERT_TRUE(board.decoded);
  ExpectColourAt(board,
                 {{0, 0},
                  {1151, 0},
                  {0, 1151},
                  {1151, 1151},
                  {47, 576},
                  {576, 43},
                  {1104, 576},
                  {576, 1100},
                  {48, 44},
                  {1103, 1099}},
                 White);
  ExpectColourAt(board, {{48, 576}, {1103, 576}, {576, 44}, {576, 1099}}, Outline);
  EXPECT_TRUE(IsInnerRing(board.At(49, 576)));
  EXPECT_TRUE(IsInnerRing(board.At(576, 1098)));
  ExpectColourAt(board, {{50, 576}, {576, 46}, {576, 576}, {60, 64}, {1083, 1087}}, Panel);
}

TEST(ArtworkCatalogue, HeaderIsPanelWithARuleInItsLastTwoRows) {
  const StoredPng header = Decode(HeaderPicture());
  ASSERT_TRUE(header.decoded);
  for (int x = 0; x < header.width; ++x) {
    ASSERT_EQ(header.At(x, 254), Outline) << "at x " << x;
    ASSERT_EQ(header.At(x, 255), Outline) << "at x " << x;
  }
  ExpectColourAt(header, {{0, 0}, {1151, 0}, {0, 253}, {1151, 253}, {64, 128}, {1088, 128}}, Panel);
}

TEST(ArtworkCatalogue, ButtonsTrophyAndTitleStandOnThePanelColour) {
  for (auto* picture : {InfoButtonPicture, ShuffleButtonPicture, SizeButtonPicture}) {
    const StoredPng button = Decode(picture());
    ASSERT_TRUE(button.decoded);
    ExpectColourAt(button, {{0, 0}, {127, 0}, {0, 30}, {127, 30}}, Panel);
  }
  const StoredPng trophy = Decode(TrophyPicture());
  ASSERT_TRUE(trophy.decoded);
  ExpectColourAt(trophy, {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {20, 128}, {235, 128}}, Panel);
  const StoredPng title = Decode(TitlePicture());
  ASSERT_TRUE(title.decoded);
  ExpectColourAt(title, {{0, 0}, {1151, 0}, {0, 1407}, {1151, 1407}, {576, 200}}, Panel);
  const StoredPng splash = Decode(SplashPicture());
  ASSERT_TRUE(splash.decoded);
  ExpectColourAt(splash, {{0, 0}, {1151, 1407}, {576, 200}, {576, 1200}}, SplashBlue);
}

// The credits text stays on the panel between its outline and the tiles' outer edge.
constexpr int TextLeft = 64;
constexpr int TextRight = 1088;
constexpr int TextTop = 64;
constexpr int TextBottom = 1088;

bool InTextRegion(int x, int y) {
  return x >= TextLeft && x < TextRight && y >= TextTop && y < TextBottom;
}

TEST(ArtworkCatalogue, CreditsPanelsAreTheBoardWithTextOnThePanel) {
  const StoredPng board = Decode(BoardPicture());
  ASSERT_TRUE(board.decoded);
  for (auto* picture : {CreditsPictureEn, CreditsPictureHu}) {
    const StoredPng credits = Decode(picture());
    ASSERT_TRUE(credits.decoded);
    int textPixels = 0;
    for (int y = 0; y < board.height; ++y) {
      for (int x = 0; x < board.width; ++x) {
        if (!InTextRegion(x, y)) {
          ASSERT_EQ(credits.At(x, y), board.At(x, y)) << "at " << x << ", " << y;
        } else if (credits.At(x, y) != board.At(x, y)) {
          ++textPixels;
        }
      }
    }
    EXPECT_GT(textPixels, 10000);
  }
  EXPECT_NE(Decode(CreditsPictureEn()).bytes, Decode(CreditsPictureHu()).bytes);
}

bool SamePicture(const EmbeddedPicture& a, const EmbeddedPicture& b) {
  return a.bytes == b.bytes && a.length == b.length;
}

TEST(ArtworkCatalogue, TileLookupCoversThreeThemesOfFifteenNumbers) {
  std::set<const uint8_t*> seen;
  for (int theme = 1; theme <= 3; ++theme) {
    for (int number = 1; number <= 15; ++number) {
      const EmbeddedPicture tile = TilePicture(theme, number);
      ASSERT_NE(tile.bytes, nullptr);
      EXPECT_TRUE(seen.insert(tile.bytes).second) << "theme " << theme << " number " << number;
    }
  }
}

TEST(ArtworkCatalogue, TileLookupOutsideTheRangesIsEmpty) {
  const std::array<Point, 8> outside{
      {{0, 1}, {4, 1}, {-1, 5}, {1, 0}, {1, 16}, {2, -3}, {0, 0}, {3, 100}}};
  for (const Point& asked : outside) {
    const EmbeddedPicture tile = TilePicture(asked.x, asked.y);
    EXPECT_EQ(tile.bytes, nullptr) << asked.x << ", " << asked.y;
    EXPECT_EQ(tile.length, 0u) << asked.x << ", " << asked.y;
  }
}

TEST(ArtworkCatalogue, OnlyTheExactHungarianLocaleSelectsHungarianCredits) {
  ASSERT_FALSE(SamePicture(CreditsPictureHu(), CreditsPictureEn()));
  EXPECT_TRUE(SamePicture(CreditsPicture("hu_HU"), CreditsPictureHu()));
  for (const std::string locale :
       {"hu", "hu-HU", "HU_hu", "hu_hu", "en_GB", "", "hu_HU ", "hu_HU.UTF-8", " hu_HU"}) {
    EXPECT_TRUE(SamePicture(CreditsPicture(locale), CreditsPictureEn())) << '"' << locale << '"';
  }
}

}  // namespace
