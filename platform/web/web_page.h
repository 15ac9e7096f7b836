// The page's side of the web shell, written in JavaScript (web_page.js): the canvas element, the
// page's input gathered between waits, the icon, the title and the error box.
#pragma once

#include <cstdint>

enum class PageInputKind : int32_t {
  ButtonPress = 1,
  ButtonRelease = 2,
  KeyPress = 3,
  Close = 4,
  GrabLoss = 5
};

// One input of the page: a button (0 left, 1 right, 2 middle) and its position in canvas pixels,
// a key with its modifier bits (ShiftKey, CtrlKey, AltKey), the page being left, or the pointer
// grab lost, with the buttons still held as bits in button (left 1, right 2, middle 4).
struct PageInput {
  int32_t kind = 0;
  int32_t button = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;
};

extern "C" {
int TiloraPageViewWidth();
int TiloraPageViewHeight();
// Makes the hidden canvas element of width x height at (x, y) of the page, the page's title and
// icon (the PNG bytes); 0 when the page cannot draw on a canvas.
int TiloraPageOpenWindow(int width, int height, int x, int y, const char* title,
                         const uint8_t* icon, int iconLength);
void TiloraPageShowWindow();
// Sleeps until the page has painted what is on the canvas, or until the page has input.
void TiloraPageLetPaint();
void TiloraPageResizeWindow(int width, int height);
// Puts the area left, top to right, bottom of the image data rgba (width x height, four bytes a
// pixel) on the canvas element.
void TiloraPagePutArea(const uint8_t* rgba, int width, int height, int left, int top, int right,
                       int bottom);
// The oldest input not taken yet into input; 0 when there is none.
int TiloraPageTakeInput(PageInput* input);
// Captures the pointer of the last press for the canvas, so that its release comes back there
// wherever it happens; 0 when the page refuses.
int TiloraPageCapturePointer();
void TiloraPageReleasePointer();
// Sleeps until the page has input or timeoutMs have passed (-1: no time limit).
void TiloraPageWaitForInput(int timeoutMs);
void TiloraPageShowErrorBox(const char* title, const char* text);
// Removes the canvas element and says on the page that the game has ended.
void TiloraPageCloseWindow();
}
