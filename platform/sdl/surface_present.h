// The canvas's back buffer drawn onto an SDL window surface, for SDL to put on the screen.
#pragma once

#include <SDL.h>

#include "artwork/picture.h"

// The whole client area: the canvas in its top-left corner and the face colour beside it. A new
// surface, fresh shared memory, has its pages made in one call first, where the conversion's
// writes would fault on each page in turn. False when the surface cannot be locked.
bool DrawCanvasOnSurface(const Picture& canvas, SDL_Surface* surface, bool newSurface);
// The area of the canvas, cut to the surface, onto a 32-bit surface that holds the rest; the
// rectangle that changed, empty when none did.
SDL_Rect DrawCanvasAreaOnSurface(const Picture& canvas, SDL_Surface* surface,
                                 const PictureArea& area);
