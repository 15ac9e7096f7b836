// The canvas queries of shell.h, the same for every shell: nothing while there is no canvas.
#include "platform/shell.h"
#include "platform/shell_core.h"

int CanvasWidth() {
  return HasCanvas(ActiveShellState()) ? ActiveShellState().canvas.width : 0;
}

int CanvasHeight() {
  return HasCanvas(ActiveShellState()) ? ActiveShellState().canvas.height : 0;
}

const Picture* CanvasPicture() {
  return HasCanvas(ActiveShellState()) ? &ActiveShellState().canvas : nullptr;
}
