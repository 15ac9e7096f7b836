// The SDL window's size change on X, waited for more often than SDL's resize does, and its
// position read from the server, not from SDL's record of it (see sdl_x11.h).
// Before Xlib, whose None macro would take the place of a name of the shell's.
#include "platform/shell_core.h"

#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/x11_window.h"

namespace {

constexpr auto CheckInterval = std::chrono::microseconds(500);
constexpr auto AnswerLimit = std::chrono::milliseconds(100);

bool ReadClientSize(Display* display, ::Window window, ClientSize& size) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    return false;
  }
  size = ClientSize{attributes.width, attributes.height};
  return true;
}

// A fixed-size window gets its size through equal minimum and maximum size hints.
void RequestSize(Display* display, ::Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    long supplied = 0;
    XGetWMNormalHints(display, window, hints, &supplied);
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    hints->flags |= PMinSize | PMaxSize;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
  XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display);
}

}  // namespace

// A window manager applies a new size within a millisecond or two.
bool ResizeX11Window(SDL_Window* window, int width, int height) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    return false;
  }
  HoldX11PictureAtResize(x11);
  Display* display = x11.display;
  const ::Window xWindow = x11.window;
  ClientSize before;
  if (!ReadClientSize(display, xWindow, before)) {
    return true;
  }
  RequestSize(display, xWindow, width, height);
  // Like SDL, any change counts as the window manager's answer, even to another size.
  const auto deadline = std::chrono::steady_clock::now() + AnswerLimit;
  ClientSize now = before;
  while (ReadClientSize(display, xWindow, now) && now.width == before.width &&
         now.height == before.height && !(now.width == width && now.height == height) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(CheckInterval);
  }
  return true;
}

bool ReadX11ClientPosition(SDL_Window* window, WindowPosition& position) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    return false;
  }
  ::Window child = 0;
  return XTranslateCoordinates(x11.display, x11.window, DefaultRootWindow(x11.display), 0, 0,
                               &position.x, &position.y, &child) != 0;
}
