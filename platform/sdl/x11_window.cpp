// The X11 handles behind an SDL window.
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>

bool X11WindowOf(SDL_Window* window, X11Window& handles) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  handles = X11Window{info.info.x11.display, info.info.x11.window};
  return true;
}
