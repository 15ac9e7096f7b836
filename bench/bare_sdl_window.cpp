// The yardstick for the whole-program measurements: the least an SDL program does to show a
// window of a size with its content, the way the game's shell does it (hidden window, software
// surface filled, then shown), and then waits for the quit. With "resize-on-click" every left
// click steps the window through the game's three sizes in the game's order (full, quarter,
// half), keeping its corner, and fills it again: the least a size change costs.
// Usage: bare_sdl_window WIDTH HEIGHT RRGGBB [resize-on-click]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/layout.h"
#include "platform/sdl/sdl_x11.h"

namespace {

Uint32 Colour = 0;

bool FillSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    return false;
  }
  SDL_FillRect(
      surface, nullptr,
      SDL_MapRGB(surface->format, (Colour >> 16) & 0xFF, (Colour >> 8) & 0xFF, Colour & 0xFF));
  return true;
}

// The size mode of the game's window of this size; -1 for none.
SizeMode SizeModeOf(int width, int height) {
  Layout layout;
  for (SizeMode mode = FullSize; LayoutForSizeMode(mode, layout); ++mode) {
    if (layout.windowWidth == width && layout.windowHeight == height) {
      return mode;
    }
  }
  return -1;
}

void StepSize(SDL_Window* window) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const SizeMode mode = SizeModeOf(width, height);
  Layout next;
  if (mode < 0 || !LayoutForSizeMode(NextSizeMode(mode), next)) {
    return;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_SetWindowSize(window, next.windowWidth, next.windowHeight);
  int newX = 0;
  int newY = 0;
  SDL_GetWindowPosition(window, &newX, &newY);
  if (newX != x || newY != y) {
    SDL_SetWindowPosition(window, x, y);
  }
  if (FillSurface(window)) {
    SDL_UpdateWindowSurface(window);
  }
}

}  // namespace

// The X error handling reports a lost window to the shell front, which the bare window does not
// have; it watches no window, and its end is SDL's quit.
void ReportCloseRequest() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "resize-on-click") == 0)) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT RRGGBB [resize-on-click]\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  Colour = static_cast<Uint32>(std::strtoul(argv[3], nullptr, 16));
  const bool resizeOnClick = argc == 5;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // As the game does: SDL's late wake-up can end a program with an X error at its close, which
  // would fail the harness's close request.
  IgnoreLateWakeUpErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare SDL window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
  if (window == nullptr || !FillSurface(window)) {
    return 1;
  }
  SDL_ShowWindow(window);
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      break;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
    if (resizeOnClick && event.type == SDL_MOUSEBUTTONUP &&
        event.button.button == SDL_BUTTON_LEFT) {
      StepSize(window);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
