// Screenshot: the canvas's back buffer copied into scratch slot 0 and written as a BMP file.
#include "persist/screenshot.h"

#include "artwork/image_slots.h"
#include "persist/bmp_file.h"
#include "platform/shell.h"

namespace {

constexpr ImageSlot ScratchSlot = 0;

}  // namespace

void SaveScreenshot(const std::string& folder) {
  if (!CreateSolidImage(ScratchSlot, CanvasWidth(), CanvasHeight(), 0, 0, 0)) {
    return;
  }
  if (!BeginSlotDrawing(ScratchSlot)) {
    FreeImageSlot(ScratchSlot);
    return;
  }
  const SlotPicture* canvas = CanvasPicture();
  const SlotPicture* scratch = SlotPictureOf(ScratchSlot);
  if (canvas != nullptr && scratch != nullptr) {
    DrawPicture(*canvas, 0, 0);
    std::string name =
        folder + "Tilora " + FormatDateValue("%dd-%mm-%yyyy %hh-%ii-%ss", LocalNow()) + ".bmp";
    WriteBmpFile(name, *scratch);
  }
  EndSlotDrawing();
  FreeImageSlot(ScratchSlot);
}
