// The back buffer presented as a device-independent bitmap: its storage, bottom row first with
// rows padded to four bytes, is already the pixel block of one.
#include "platform/windows/canvas_present.h"

void PresentCanvasArea(HDC dc, const Picture& buffer, const RECT& area) {
  const RECT whole = {0, 0, buffer.width, buffer.height};
  RECT shown{};
  if (buffer.pixels == nullptr || !IntersectRect(&shown, &area, &whole)) {
    return;
  }
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = buffer.width;
  format.bmiHeader.biHeight = buffer.height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  // The source rectangle of a bottom-up bitmap is counted from its bottom edge.
  SetDIBitsToDevice(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
                    shown.left, buffer.height - shown.bottom, 0, buffer.height, buffer.pixels.get(),
                    &format, DIB_RGB_COLORS);
}
