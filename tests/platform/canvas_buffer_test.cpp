// The canvas back buffer and the window centring rule.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "artwork/picture.h"
#include "platform/shell_core.h"

namespace {

using Colour = std::array<uint8_t, 3>;  // blue, green, red as stored

// What a new canvas and the area gained by a resize must show.
constexpr Colour White = {255, 255, 255};

// Returns a copy of the three bytes, so the result can be compared as a value. The coordinates
// must lie within the picture, with y counted from the top.
Colour ColourAt(const Picture& picture, int x, int y) {
  const uint8_t* pixel = PixelAt(picture, x, y);
  return {pixel[0], pixel[1], pixel[2]};
}

void Paint(Picture& picture, int x, int y, Colour colour) {
  uint8_t* pixel = PixelAt(picture, x, y);
  pixel[0] = colour[0];
  pixel[1] = colour[1];
  pixel[2] = colour[2];
}

// A colour that differs for every pixel, so a shifted or flipped copy shows.
Colour PatternColour(int x, int y) {
  // Pixel (5, 3) becomes {5, 3, 38}. The casts wrap above 255, which the canvases here are too
  // small to reach.
  return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x * 7 + y)};
}

void PaintPattern(Picture& picture) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      Paint(picture, x, y, PatternColour(x, y));
    }
  }
}

TEST(CanvasBuffer, CreatedWhiteIn24BitSlotLayout) {
  Picture buffer;
  ASSERT_TRUE(CreateCanvasBuffer(buffer, 5, 3));
  EXPECT_EQ(buffer.width, 5);
  EXPECT_EQ(buffer.height, 3);
  EXPECT_EQ(buffer.depth, 24);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(ColourAt(buffer, x, y), White);
    }
  }
}

TEST(CanvasBuffer, EachSideIsAtLeastOnePixel) {
  Picture buffer;
  // Zero and negative sides are raised to 1, and the call still succeeds.
  ASSERT_TRUE(CreateCanvasBuffer(buffer, 0, -4));
  EXPECT_EQ(buffer.width, 1);
  EXPECT_EQ(buffer.height, 1);
}

TEST(CanvasBuffer, TooLargeIsRefusedAndKeepsTheOldBuffer) {
  Picture buffer;
  ASSERT_TRUE(CreateCanvasBuffer(buffer, 4, 4));
  // The painted pixel tells the kept buffer from a fresh white one of the same size.
  Paint(buffer, 1, 1, {1, 2, 3});
  // Each side is tried beyond the limit once, the width by a resize and the height by a new
  // creation over the existing buffer.
  EXPECT_FALSE(ResizeCanvasBuffer(buffer, 40000, 4));
  EXPECT_FALSE(CreateCanvasBuffer(buffer, 4, 40000));
  ASSERT_EQ(buffer.width, 4);
  EXPECT_EQ(ColourAt(buffer, 1, 1), (Colour{1, 2, 3}));
}

TEST(CanvasBuffer, ResizeSmallerThenLargerKeepsTheTopLeftAndWhitensTheRest) {
  Picture buffer;
  ASSERT_TRUE(CreateCanvasBuffer(buffer, 13, 9));
  PaintPattern(buffer);
  ASSERT_TRUE(ResizeCanvasBuffer(buffer, 6, 4));
  ASSERT_EQ(buffer.width, 6);
  ASSERT_EQ(buffer.height, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(ColourAt(buffer, x, y), PatternColour(x, y)) << x << "," << y;
    }
  }
  // Growing back must not bring back the pattern outside 6 by 4: those pixels were given up by the
  // first resize and come back white.
  ASSERT_TRUE(ResizeCanvasBuffer(buffer, 13, 9));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 13; ++x) {
      const Colour expected = x < 6 && y < 4 ? PatternColour(x, y) : White;
      EXPECT_EQ(ColourAt(buffer, x, y), expected) << x << "," << y;
    }
  }
}

// memcpy reads the pixel from plain bytes without asking for alignment. The value is in the
// machine's own byte order, which suits layouts given as bit shifts. The pitch is the step between
// rows in bytes.
uint32_t PixelAt32(const std::vector<uint8_t>& pixels, int pitch, int x, int y) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, pixels.data() + y * pitch + x * 4, 4);
  return pixel;
}

// The whole client area in each layout: the canvas top row first in its top-left corner, cut to
// the client, and the face colour beside and below it, up to the pitch and no further.
TEST(CanvasBuffer, TheClientAreaShowsTheCanvasInItsCornerAndTheFaceColourBeside) {
  struct ClientCase {
    const char* what;
    int canvasWidth;
    int canvasHeight;
    Pixels32 layout;
  };
  // The default layout has red at bit 16, green at bit 8 and blue at bit 0, with nothing in the
  // top byte.
  const Pixels32 xrgb{};
  const Pixels32 bgrx{.redShift = 8, .greenShift = 16, .blueShift = 24};
  // The null address and the zero pitch are not used, as the loop sets both for each case before
  // drawing.
  const Pixels32 rgba = RgbaPixels(nullptr, 0);
  const ClientCase cases[] = {
      {"a smaller canvas, XRGB", 3, 2, xrgb},
      {"a smaller canvas, another order", 3, 2, bgrx},
      {"a smaller canvas, opaque RGBA", 3, 2, rgba},
      {"a wider, lower canvas", 9, 1, xrgb},
      {"a larger canvas", 9, 7, xrgb},
      {"no canvas", 0, 0, xrgb},
  };
  constexpr ClientSize Client{5, 4};
  constexpr int Pitch = 24;  // wider than the client: the row stride must be honoured
  for (const ClientCase& c : cases) {
    Picture canvas;
    if (c.canvasWidth > 0) {
      ASSERT_TRUE(CreateCanvasBuffer(canvas, c.canvasWidth, c.canvasHeight));
      PaintPattern(canvas);
    }
    // One row more than the client area is allocated, and 0xEE marks the bytes that nobody may
    // write.
    std::vector<uint8_t> pixels(Pitch * (Client.height + 1), 0xEE);
    Pixels32 to = c.layout;
    to.first = pixels.data();
    to.pitch = Pitch;
    DrawClientArea(canvas, Client, to);
    // Builds the expected pixel from the same shifts that the drawing is given. The filler sets
    // the bits that hold no colour, such as the opaque alpha of the RGBA layout.
    const auto pack = [&](Colour colour) {
      return (uint32_t{colour[2]} << to.redShift) | (uint32_t{colour[1]} << to.greenShift) |
             (uint32_t{colour[0]} << to.blueShift) | to.filler;
    };
    for (int y = 0; y < Client.height; ++y) {
      for (int x = 0; x < Client.width; ++x) {
        // Without a canvas its width is 0, so the condition never holds and the face colour is
        // expected everywhere.
        const bool onCanvas = x < c.canvasWidth && y < c.canvasHeight;
        const Colour expected =
            onCanvas ? PatternColour(x, y) : Colour{FaceLevel, FaceLevel, FaceLevel};
        EXPECT_EQ(PixelAt32(pixels, Pitch, x, y), pack(expected))
            << c.what << ": " << x << "," << y;
      }
      // Five pixels take 20 of the 24 bytes in a row, so byte 20 is the first that must stay
      // untouched.
      EXPECT_EQ(pixels[y * Pitch + Client.width * 4], 0xEE) << c.what << ": beyond the client";
    }
    EXPECT_EQ(pixels[Client.height * Pitch], 0xEE) << c.what << ": below the client";
  }
}

// A part of the client area goes into pixels of the part's own size, the canvas and the face
// colour each where they are in the whole.
TEST(CanvasBuffer, APartOfTheClientAreaIsDrawnIntoPixelsOfItsOwn) {
  Picture canvas;
  ASSERT_TRUE(CreateCanvasBuffer(canvas, 3, 2));
  PaintPattern(canvas);
  constexpr ClientSize Client{5, 4};
  // The right and bottom edges are exclusive: columns 2 to 4 and rows 1 to 3, a part of 3 by 3
  // pixels.
  const PictureArea part{2, 1, 5, 4};
  constexpr int Pitch = 16;
  // Three pixels take 12 of the 16 bytes in a row, and the fourth row is spare. Both margins show
  // a write past the part.
  std::vector<uint8_t> pixels(Pitch * 4, 0xEE);
  // The origin names the client pixel that lands on the first pixel of the target. So (2, 1) goes
  // to byte 0, and (4, 3) goes to row 2, column 2, which is byte 40.
  DrawClientAreaPart(canvas, Client, part,
                     Pixels32{.first = pixels.data(), .pitch = Pitch, .originX = 2, .originY = 1});
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      // Just pixel (2, 1) of the part lies on the canvas of 3 by 2; the other eight show the face
      // colour.
      const Colour colour =
          x < 3 && y < 2 ? PatternColour(x, y) : Colour{FaceLevel, FaceLevel, FaceLevel};
      EXPECT_EQ(PixelAt32(pixels, Pitch, x - 2, y - 1),
                (uint32_t{colour[2]} << 16U) | (uint32_t{colour[1]} << 8U) | colour[0])
          << x << "," << y;
    }
    EXPECT_EQ(pixels[(y - 1) * Pitch + 12], 0xEE) << "beyond the part";
  }
  EXPECT_EQ(pixels[3 * Pitch], 0xEE) << "below the part";
}

// The part of other colours than the top-left pixel: of the canvas within the client area, and
// the face colour beside it where that is another colour.
TEST(CanvasBuffer, ThePartUnlikeTheTopLeftPixelBoundsEveryOtherColour) {
  struct UnlikeCase {
    const char* what;
    int canvasWidth;
    int canvasHeight;
    std::vector<std::array<int, 2>> marked;  // pixels painted another colour
    ClientSize client;
    PictureArea unlike;
  };
  // The expected area is the smallest rectangle around the pixels that differ, with exclusive
  // right and bottom edges: a mark at (2, 3) gives {2, 3, 3, 4}. Beside a white canvas of 3 by 2,
  // the face colour reaches the top row at x = 3 and the left column at y = 2, so the rectangle
  // covers the whole client. Without a canvas the client has one colour and the area is empty.
  const UnlikeCase cases[] = {
      {"a plain canvas", 6, 5, {}, {6, 5}, {}},
      {"a mark", 6, 5, {{2, 3}}, {6, 5}, {2, 3, 3, 4}},
      {"marks in opposite corners", 6, 5, {{5, 0}, {0, 4}}, {6, 5}, {0, 0, 6, 5}},
      {"the last pixel", 6, 5, {{5, 4}}, {6, 5}, {5, 4, 6, 5}},
      {"a mark beyond the client area", 6, 5, {{5, 4}}, {4, 4}, {}},
      {"the face colour beside a white canvas", 3, 2, {}, {5, 4}, {0, 0, 5, 4}},
      {"no canvas", 0, 0, {}, {5, 4}, {}},
  };
  for (const UnlikeCase& c : cases) {
    Picture canvas;
    if (c.canvasWidth > 0) {
      // The new canvas is white, so the marks painted below are its only other colour.
      ASSERT_TRUE(CreateCanvasBuffer(canvas, c.canvasWidth, c.canvasHeight));
    }
    for (const auto& [x, y] : c.marked) {
      Paint(canvas, x, y, {1, 2, 3});
    }
    EXPECT_EQ(AreaUnlikeTopLeft(canvas, c.client), c.unlike) << c.what;
  }
}

// Only the area is written, each pixel in its own place of the whole surface.
TEST(CanvasBuffer, AnAreaIsCopiedIntoItsPlaceAndNothingElse) {
  Picture buffer;
  ASSERT_TRUE(CreateCanvasBuffer(buffer, 6, 5));
  PaintPattern(buffer);
  // Six pixels take 24 bytes, so each row has 4 spare ones and a copy that ignores the pitch slips
  // out of place.
  constexpr int Pitch = 28;
  std::vector<uint8_t> surface(Pitch * 5, 0xEE);
  const PictureArea area{2, 1, 5, 4};
  // The address is that of the whole surface, not of the area. With no origin given, pixel (2, 1)
  // lands at byte 28 + 8 = 36.
  CopyCanvasAreaToPixels32(buffer, area, Pixels32{.first = surface.data(), .pitch = Pitch});
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const uint32_t pixel = PixelAt32(surface, Pitch, x, y);
      const Colour colour = PatternColour(x, y);
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      EXPECT_EQ(pixel, inside
                           ? (uint32_t{colour[2]} << 16U) | (uint32_t{colour[1]} << 8U) | colour[0]
                           : 0xEEEEEEEEU)
          << x << "," << y;
    }
  }
}

// The browser's image data: red, green, blue, then an opaque alpha, in the area only.
TEST(CanvasBuffer, AnAreaIsCopiedAsOpaqueImageData) {
  Picture buffer;
  ASSERT_TRUE(CreateCanvasBuffer(buffer, 6, 5));
  PaintPattern(buffer);
  constexpr int Pitch = 28;
  std::vector<uint8_t> image(Pitch * 5, 0xEE);
  const PictureArea area{1, 2, 4, 5};
  // The result is compared byte by byte below, because image data is defined by the order of its
  // bytes and not by the value of a 32-bit number.
  CopyCanvasAreaToPixels32(buffer, area, RgbaPixels(image.data(), Pitch));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const uint8_t* pixel = image.data() + y * Pitch + x * 4;
      const Colour colour = PatternColour(x, y);
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      // Red and blue change places against the stored order, and the fourth byte must be 0xFF
      // inside the area.
      const std::array<uint8_t, 4> expected =
          inside ? std::array<uint8_t, 4>{colour[2], colour[1], colour[0], 0xFF}
                 : std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE};
      EXPECT_EQ((std::array<uint8_t, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), expected)
          << x << "," << y;
    }
  }
}

struct CentringCase {
  std::string name;
  int outerWidth = 0;
  int outerHeight = 0;
  // The expected top-left corner of the frame on a screen of 1920 by 1080.
  WindowPosition position;
};

// Test names carry the case; printing the whole record would only show its bytes.
void PrintTo(const CentringCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// Half of the space left over goes before the frame: (1920 - 600) / 2 is 660, and 1319 / 2 is
// rounded down to 659. A frame wider than the screen would get a negative position, -40 for 2000,
// and is put at 0 instead, on that axis alone.
const std::vector<CentringCase> CentringCases = {
    {"Fits", 600, 400, {660, 340}},           {"OddRemainderRoundsDown", 601, 401, {659, 339}},
    {"Wider", 2000, 400, {0, 340}},           {"Taller", 1160, 1440, {380, 0}},
    {"ExactlyTheScreen", 1920, 1080, {0, 0}}, {"LargerBothWays", 3000, 3000, {0, 0}},
};

class CentringTest : public testing::TestWithParam<CentringCase> {};

TEST_P(CentringTest, PlacesTheFrameOnTheScreen) {
  EXPECT_EQ(CentredWindowPosition(1920, 1080, GetParam().outerWidth, GetParam().outerHeight),
            GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CentringTest, testing::ValuesIn(CentringCases),
                         [](const testing::TestParamInfo<CentringCase>& info) {
                           // GoogleTest accepts letters, digits and underscores here and needs
                           // each name to be unique, which binds the names in the table.
                           return info.param.name;
                         });

}  // namespace
