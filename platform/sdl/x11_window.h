// Inside the SDL backend's X11 side (sdl_x11.h): the X11 handles behind an SDL window, and what
// the X11 files ask of each other. Only those files include it, and Xlib with it.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

// False when the window is not an X11 window.
bool X11WindowOf(SDL_Window* window, X11Window& handles);

// Each file's share of StartX11Window and ForgetX11Window.
void WatchX11WindowLoss(const X11Window& x11);
void ForgetWatchedX11Window();
void DropX11KeyReleases(Display* display);
void AskX11WindowFrame(const X11Window& x11);
void ForgetX11Frames();
void HoldX11PictureAtResize(const X11Window& x11);
