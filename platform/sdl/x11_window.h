// The X11 handles behind an SDL window, for the shell's Xlib helpers only: the shell itself never
// includes Xlib.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

// False when the window is not an X11 window.
bool X11WindowOf(SDL_Window* window, X11Window& handles);
