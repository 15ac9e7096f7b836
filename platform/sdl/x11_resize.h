// One of the SDL backend's reaches into Xlib, kept apart so that Xlib's macros stay out of it.
#pragma once

#include <SDL.h>

// Asks for the new client size of the fixed-size window the way SDL's X11 resize does (its size
// hints and the resize request) and waits for the window manager to apply it, checking every
// half millisecond for at most 100 ms. SDL's own resize, which checks and sleeps 10 ms between
// checks, then finds the window at its size and returns at once. False when the window is not an
// X11 window: SDL's resize then does all of it.
bool RequestX11WindowSize(SDL_Window* window, int width, int height);
