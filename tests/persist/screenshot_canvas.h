// The screenshot tests' fixture: a canvas of the headless shell drawn with one colour and a mark,
// and a temporary folder for the files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "artwork/image_slots.h"
#include "persist/date_value.h"
#include "persist/screenshot.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"

inline constexpr ImageSlot BackgroundSlot = 20;
inline constexpr ImageSlot MarkSlot = 21;

inline std::string NameAt(DateValue value) {
  return "Tilora " + FormatDateValue("%dd-%mm-%yyyy %hh-%ii-%ss", value) + ".bmp";
}

class ScreenshotOfCanvas : public ::testing::Test {
 protected:
  TempFolder temp;

  void SetUp() override { ResetHeadlessShell(); }
  void TearDown() override {
    CloseGameWindow();
    FreeAllImageSlots();
  }

  // A canvas filled with one colour and a 4 x 4 mark in its bottom-left corner.
  void OpenDrawnCanvas(int width, int height) {
    ASSERT_TRUE(OpenGameWindow(width, height, "Tilora"));
    ASSERT_TRUE(CreateCanvas(width, height));
    ASSERT_TRUE(CreateSolidImage(BackgroundSlot, width, height, 217, 237, 240));
    ASSERT_TRUE(CreateSolidImage(MarkSlot, 4, 4, 10, 20, 30));
    Picture* canvas = BeginCanvasDrawing();
    ASSERT_NE(canvas, nullptr);
    DrawImageSlot(*canvas, BackgroundSlot, 0, 0);
    DrawImageSlot(*canvas, MarkSlot, 0, height - 4);
    EndCanvasDrawing();
    FreeImageSlot(BackgroundSlot);
    FreeImageSlot(MarkSlot);
  }

  // Saves one screenshot and gives back the name it must have, or "" when the clock turned to
  // another second meanwhile.
  std::string SaveWithinOneSecond() {
    DateValue before = LocalNow();
    SaveScreenshot(temp.Path(), CanvasPicture());
    return LocalNow() == before ? NameAt(before) : std::string();
  }
};
