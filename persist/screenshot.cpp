// Screenshot: the canvas's back buffer copied into scratch slot 0 and written as a BMP file.
#include "persist/screenshot.h"

#include "artwork/image_slots.h"
#include "persist/bmp_file.h"
#include "persist/date_value.h"
#include "platform/shell.h"

namespace {

constexpr ImageSlot ScratchSlot = 0;

std::string ScreenshotName(const std::string& folder) {
  return folder + "Tilora " + FormatDateValue("%dd-%mm-%yyyy %hh-%ii-%ss", LocalNow()) + ".bmp";
}

}  // namespace

void SaveScreenshot(const std::string& folder) {
  if (!CreateSolidImage(ScratchSlot, CanvasWidth(), CanvasHeight(), 0, 0, 0)) {
    return;
  }
  SlotPicture* scratch = BeginSlotDrawing(ScratchSlot);
  if (scratch == nullptr) {
    FreeImageSlot(ScratchSlot);
    return;
  }
  if (const Picture* canvas = CanvasPicture()) {
    DrawPicture(*scratch, *canvas, 0, 0);
    WriteBmpFile(ScreenshotName(folder), *scratch);
  }
  EndSlotDrawing();
  FreeImageSlot(ScratchSlot);
}
