// Vector pictures of the artwork tool: the three round buttons and the trophy. Each function draws
// the whole picture, background included, onto a cairo context whose surface has the picture's
// full size (128 x 128 for a button, 256 x 256 for the trophy), origin top-left, 1 unit = 1 pixel.
#pragma once

#include <cairo.h>

void DrawInfoButton(cairo_t* cr);
void DrawShuffleButton(cairo_t* cr);
void DrawSizeButton(cairo_t* cr);
void DrawTrophy(cairo_t* cr);
