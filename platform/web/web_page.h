// The page's side of the web shell, written in JavaScript (web_page.js): the canvas element, the
// page's events forwarded to the backend (page_input.h), the icon, the title and the error box.
#pragma once

#include <cstdint>

extern "C" {
int TiloraPageViewWidth();
int TiloraPageViewHeight();
// Makes the hidden canvas element of width x height at (x, y) of the page, the page's title and
// icon (the PNG bytes); 0 when the page cannot draw on a canvas.
int TiloraPageOpenWindow(int width, int height, int x, int y, const char* title,
                         const uint8_t* icon, int iconLength);
void TiloraPageShowWindow();
void TiloraPageFocusCanvas();
// Sleeps until the page has painted what is on the canvas, or until the page has input.
void TiloraPageLetPaint();
void TiloraPageResizeWindow(int width, int height);
// Puts the area left, top to right, bottom of the image data rgba (width x height, four bytes a
// pixel) on the canvas element.
void TiloraPagePutArea(const uint8_t* rgba, int width, int height, int left, int top, int right,
                       int bottom);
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
