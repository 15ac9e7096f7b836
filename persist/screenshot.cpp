// Screenshot: the canvas's back buffer copied into scratch slot 0 and written as a BMP file.
#include "persist/screenshot.h"

#include "artwork/image_slots.h"
#include "persist/bmp_file.h"
#include "persist/date_value.h"
#include "persist/file_io.h"

namespace {

constexpr ImageSlot ScratchSlot = 0;
// The screenshot is written beside its name under this one first; one name for every screenshot,
// so that what a killed save left is found by the next, whatever the time.
constexpr const char* TemporaryStem = "Tilora.bmp";

std::string ScreenshotName(const std::string& folder) {
  return folder + "Tilora " + FormatDateValue("%dd-%mm-%yyyy %hh-%ii-%ss", LocalNow()) + ".bmp";
}

}  // namespace

void SaveScreenshot(const std::string& folder, const Picture* canvas) {
  // Slot 0 ends empty on every path, the one without a canvas too.
  if (canvas == nullptr) {
    FreeImageSlot(ScratchSlot);
    return;
  }
  if (!CreateSolidImage(ScratchSlot, canvas->width, canvas->height, 0, 0, 0)) {
    return;
  }
  Picture* scratch = BeginSlotDrawing(ScratchSlot);
  if (scratch == nullptr) {
    FreeImageSlot(ScratchSlot);
    return;
  }
  DrawPicture(*scratch, *canvas, 0, 0);
  WriteBmpFile(ScreenshotName(folder), *scratch, folder + TemporaryStem);
  EndSlotDrawing();
  FreeImageSlot(ScratchSlot);
}

void RemoveScreenshotLeftovers(const std::string& folder) {
  RemoveLeftoverFiles(folder + TemporaryStem);
}
