// The X11 handles behind an SDL window, and the start and end of its X11 side.
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>

#include "platform/sdl/sdl_x11.h"

bool X11WindowOf(SDL_Window* window, X11Window& handles) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  handles = X11Window{info.info.x11.display, info.info.x11.window};
  return true;
}

bool StartX11Window(SDL_Window* window) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    return false;
  }
  WatchX11WindowLoss(x11);
  DropX11KeyReleases(x11.display);
  AskX11WindowFrame(x11);
  return true;
}

void ForgetX11Window() {
  ForgetWatchedX11Window();
  ForgetX11Frames();
}
