// Tests of SaveScreenshot on the headless shell: the canvas picture lands in a BMP file named
// after the local time, through slot 0, which is empty again afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "persist/bmp_file.h"
#include "tests/persist/screenshot_canvas.h"

namespace {

// Compares the file with the canvas memory directly, which works because both hold the bottom row
// first and the 864-byte rows need no padding.
TEST_F(ScreenshotOfCanvas, FileHoldsTheCanvasPixelForPixel) {
  OpenDrawnCanvas(288, 352);
  std::string name;
  // The name depends on the second of the save, so an attempt during which the clock turned is
  // repeated. The folder is emptied each time, or the check for a single file would also see the
  // earlier one.
  for (int attempt = 0; attempt < 3 && name.empty(); ++attempt) {
    temp.Empty();
    name = SaveWithinOneSecond();
  }
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(NamesIn(temp.Path()), std::vector<std::string>{name});
  std::string bytes = ReadFileBytes(temp.Path() + name);
  // 288 * 352 pixels of 3 bytes are 304128, plus 54 bytes of header.
  ASSERT_EQ(bytes.size(), 304182U);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  const Picture* canvas = CanvasPicture();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(std::memcmp(bytes.data() + BmpHeaderSize, canvas->pixels.get(), 304128), 0);
  // The file's first row is the canvas's bottom row, which starts with the mark.
  EXPECT_EQ(bytes.substr(BmpHeaderSize, 3), "\x1E\x14\x0A");
  // Four pixels on, the mark ends and the background 217, 237, 240 begins, stored blue first as F0
  // ED D9.
  EXPECT_EQ(bytes.substr(BmpHeaderSize + 3 * 4, 3), "\xF0\xED\xD9");
  EXPECT_EQ(SlotPictureOf(0), nullptr);
}

TEST_F(ScreenshotOfCanvas, SizeFollowsTheCanvas) {
  OpenDrawnCanvas(288, 352);
  const std::pair<int, int64_t> sizes[] = {{1152, 4866102}, {576, 1216566}, {288, 304182}};
  for (const auto& [width, fileSize] : sizes) {
    // Multiplying first matters, since 352 / 288 alone is 1 in integers; 1152 gives the height
    // 1408.
    ResizeGameWindow(width, width * 352 / 288);
    ResizeCanvas(width, width * 352 / 288);
    temp.Empty();
    SaveScreenshot(temp.Path(), CanvasPicture());
    std::vector<std::string> names = NamesIn(temp.Path());
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(std::filesystem::file_size(temp.Path() + names[0]), uint64_t(fileSize));
  }
}

TEST_F(ScreenshotOfCanvas, SecondPressInTheSameSecondReplacesTheFirst) {
  OpenDrawnCanvas(288, 352);
  for (int attempt = 0; attempt < 3; ++attempt) {
    temp.Empty();
    DateValue before = LocalNow();
    SaveScreenshot(temp.Path(), CanvasPicture());
    SaveScreenshot(temp.Path(), CanvasPicture());
    // An equal time before and after means both saves used the same name, so a single file must
    // remain.
    if (LocalNow() == before) {
      EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{NameAt(before)});
      return;
    }
  }
  GTEST_SKIP() << "the clock turned a second during every attempt";
}

// The first path runs through a plain file and the second names a missing folder; slot 0 must be
// emptied on these failures too.
TEST_F(ScreenshotOfCanvas, UnwritableFolderLeavesNothingAndEmptiesSlotZero) {
  OpenDrawnCanvas(288, 352);
  WriteFileBytes(temp.Path() + "file", "");
  SaveScreenshot(temp.Path() + "file/", CanvasPicture());
  SaveScreenshot(temp.Path() + "missing/", CanvasPicture());
  EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"file"});
  EXPECT_EQ(SlotPictureOf(0), nullptr);
}

TEST_F(ScreenshotOfCanvas, WithoutACanvasNothingIsWritten) {
  ASSERT_TRUE(OpenGameWindow(288, 352, "Tilora"));
  SaveScreenshot(temp.Path(), CanvasPicture());
  EXPECT_TRUE(NamesIn(temp.Path()).empty());
  EXPECT_EQ(SlotPictureOf(0), nullptr);
}

TEST_F(ScreenshotOfCanvas, SlotZeroIsReplacedAndEmptyAfterwards) {
  OpenDrawnCanvas(288, 352);
  // An 8 x 8 picture saved by mistake would make a file of only 246 bytes, so the size below shows
  // that the canvas took its place.
  ASSERT_TRUE(CreateSolidImage(0, 8, 8, 1, 2, 3));
  SaveScreenshot(temp.Path(), CanvasPicture());
  EXPECT_EQ(SlotPictureOf(0), nullptr);
  std::vector<std::string> names = NamesIn(temp.Path());
  ASSERT_EQ(names.size(), 1U);
  EXPECT_EQ(std::filesystem::file_size(temp.Path() + names[0]), 304182U);
}

}  // namespace
