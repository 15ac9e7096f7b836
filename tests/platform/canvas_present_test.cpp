// Tests of presenting the back buffer with GDI: any rectangle of it lands unchanged at its place,
// and nothing beside it, shown on a memory device context over a bitmap that can be read back.
#include "platform/windows/canvas_present.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/shell_core.h"

namespace {

constexpr int Width = 11;
constexpr int Height = 7;
constexpr uint32_t Untouched = 0x00123456;

// A buffer whose pixel (x, y), y from the top, is blue 10 x, green 30 y, red x + y.
Picture NumberedBuffer() {
  Picture buffer;
  EXPECT_TRUE(CreateCanvasBuffer(buffer, Width, Height));
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      uint8_t* pixel = PixelAt(buffer, x, y);
      pixel[0] = static_cast<uint8_t>(10 * x);
      pixel[1] = static_cast<uint8_t>(30 * y);
      pixel[2] = static_cast<uint8_t>(x + y);
    }
  }
  return buffer;
}

// A 32-bit top-down bitmap of the canvas's size, selected into a memory device context.
class Screen {
 public:
  Screen() : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = Width;
    format.bmiHeader.biHeight = -Height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    if (bitmap_ != nullptr) {
      old_ = SelectObject(dc_, bitmap_);
      std::fill(pixels_, pixels_ + Width * Height, Untouched);
    }
  }
  ~Screen() {
    if (bitmap_ != nullptr) {
      SelectObject(dc_, old_);
      DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool Made() const { return pixels_ != nullptr; }
  HDC Dc() const { return dc_; }
  uint32_t At(int x, int y) const {
    GdiFlush();
    return pixels_[y * Width + x] & 0xFFFFFF;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

uint32_t BufferPixel(const Picture& buffer, int x, int y) {
  const uint8_t* pixel = PixelAt(buffer, x, y);
  return static_cast<uint32_t>(pixel[2]) << 16U | static_cast<uint32_t>(pixel[1]) << 8U | pixel[0];
}

struct AreaCase {
  std::string what;
  RECT area;
  RECT shown;  // the part of the canvas that must have arrived
};

TEST(PresentCanvasArea, PutsExactlyTheAreaOnTheScreen) {
  const AreaCase cases[] = {
      {"the whole buffer", {0, 0, Width, Height}, {0, 0, Width, Height}},
      {"a rectangle inside", {3, 2, 8, 5}, {3, 2, 8, 5}},
      {"the top rows", {0, 0, Width, 2}, {0, 0, Width, 2}},
      {"the bottom row", {0, Height - 1, Width, Height}, {0, Height - 1, Width, Height}},
      {"one pixel", {Width - 1, 0, Width, 1}, {Width - 1, 0, Width, 1}},
      {"an area reaching beyond", {-4, 5, Width + 9, Height + 3}, {0, 5, Width, Height}},
      {"an area outside", {Width, 0, Width + 5, Height}, {0, 0, 0, 0}},
  };
  const Picture buffer = NumberedBuffer();
  for (const AreaCase& c : cases) {
    Screen screen;
    ASSERT_TRUE(screen.Made());
    PresentCanvasArea(screen.Dc(), buffer, c.area);
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const POINT point = {x, y};
        const uint32_t expected = PtInRect(&c.shown, point) ? BufferPixel(buffer, x, y) : Untouched;
        ASSERT_EQ(screen.At(x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(PresentCanvasArea, ABufferWithoutPixelsShowsNothing) {
  Screen screen;
  ASSERT_TRUE(screen.Made());
  PresentCanvasArea(screen.Dc(), Picture{}, RECT{0, 0, Width, Height});
  EXPECT_EQ(screen.At(0, 0), Untouched);
  EXPECT_EQ(screen.At(Width - 1, Height - 1), Untouched);
}

}  // namespace
