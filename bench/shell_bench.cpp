// Benchmarks of the SDL shell beside a bare SDL window in the same run: the time from opening the
// hidden window to its first visible frame, and one EndCanvasDrawing at full size (1152 x 1408).
// Needs a display; bench/shell-bench.sh runs it under a private Xvfb with openbox.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/shell.h"

namespace {

constexpr int FullWidth = 1152;
constexpr int FullHeight = 1408;

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display: run bench/shell-bench.sh");
    return false;
  }
  return true;
}

// Open hidden, make the canvas, draw one pass while hidden, show: the game's start-up order.
void ShellFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) {
    return;
  }
  for (auto _ : state) {
    if (!OpenGameWindow(FullWidth, FullHeight, "Tilora bench")) {
      state.SkipWithError("OpenGameWindow failed");
      return;
    }
    CreateCanvas(WindowClientWidth(), WindowClientHeight());
    if (BeginCanvasDrawing()) {
      EndCanvasDrawing();
    }
    ShowGameWindow();
    state.PauseTiming();
    CloseGameWindow();
    state.ResumeTiming();
  }
}
BENCHMARK(ShellFirstFrame)->Unit(benchmark::kMillisecond);

// The same road on bare SDL: a hidden window on the native framebuffer, filled and shown.
void BareSdlFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) {
    return;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  for (auto _ : state) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          FullWidth, FullHeight, SDL_WINDOW_HIDDEN);
    SDL_ShowWindow(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    state.PauseTiming();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.ResumeTiming();
  }
}
BENCHMARK(BareSdlFirstFrame)->Unit(benchmark::kMillisecond);

// One drawing pass that covers the whole canvas with another picture, so that all of it goes
// onto the window surface: the copy, the flip and conversion, and SDL's update. (A pass that
// changes nothing presents nothing.)
void ShellEndCanvasDrawing(benchmark::State& state) {
  if (!HaveDisplay(state) || !OpenGameWindow(FullWidth, FullHeight, "Tilora bench")) {
    return;
  }
  CreateCanvas(WindowClientWidth(), WindowClientHeight());
  ShowGameWindow();
  Picture pictures[2];
  CreateSolidPicture(pictures[0], FullWidth, FullHeight, 200, 40, 10);
  CreateSolidPicture(pictures[1], FullWidth, FullHeight, 10, 40, 200);
  int next = 0;
  for (auto _ : state) {
    if (Picture* canvas = BeginCanvasDrawing()) {
      DrawPicture(*canvas, pictures[next], 0, 0);
      next = 1 - next;
      EndCanvasDrawing();
    }
  }
  CloseGameWindow();
}
BENCHMARK(ShellEndCanvasDrawing)->Unit(benchmark::kMillisecond);

// Bare SDL's own cost of putting a full window surface on the screen.
void BareSdlUpdateWindowSurface(benchmark::State& state) {
  if (!HaveDisplay(state)) {
    return;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        FullWidth, FullHeight, 0);
  SDL_GetWindowSurface(window);
  for (auto _ : state) {
    SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BareSdlUpdateWindowSurface)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
