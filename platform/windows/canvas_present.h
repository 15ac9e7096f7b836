// Putting the canvas's back buffer on the screen with GDI: any rectangle of it, unchanged.
#pragma once

#include <windows.h>

#include "artwork/picture.h"

// Copies the area (canvas pixels, clipped to the buffer) of the 24-bit back buffer onto the
// device context at the same place.
void PresentCanvasArea(HDC dc, const Picture& buffer, const RECT& area);
