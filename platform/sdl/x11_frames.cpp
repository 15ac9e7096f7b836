// The frames the X server shows of the SDL window on its own (see x11_frames.h).
#include "platform/sdl/x11_frames.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/sdl/x11_window.h"

namespace {

constexpr auto CheckInterval = std::chrono::microseconds(200);
constexpr auto AnswerLimit = std::chrono::milliseconds(200);
constexpr unsigned long White = 0xFFFFFF;

Atom AtomNamed(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

// The 32-bit values of a window property; empty when it is not set.
std::vector<long> PropertyValues(Display* display, ::Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (actualType == type && format == 32) {
      const auto* items = reinterpret_cast<const long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

// A running window manager names its check window on the root, and the check window names
// itself; a manager that has gone leaves a root property that names no such window.
bool ManagerAnswersFrameRequests(Display* display) {
  const ::Window root = DefaultRootWindow(display);
  const Atom check = AtomNamed(display, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<long> named = PropertyValues(display, root, check, XA_WINDOW);
  if (named.size() != 1 ||
      PropertyValues(display, static_cast<::Window>(named[0]), check, XA_WINDOW) != named) {
    return false;
  }
  const std::vector<long> supported =
      PropertyValues(display, root, AtomNamed(display, "_NET_SUPPORTED"), XA_ATOM);
  const long request = static_cast<long>(AtomNamed(display, "_NET_REQUEST_FRAME_EXTENTS"));
  return std::find(supported.begin(), supported.end(), request) != supported.end();
}

}  // namespace

bool X11WindowOf(SDL_Window* window, X11Window& handles) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  handles = X11Window{info.info.x11.display, info.info.x11.window};
  return true;
}

bool AskX11WindowFrame(SDL_Window* window) {
  X11Window x11;
  if (!X11WindowOf(window, x11) || !ManagerAnswersFrameRequests(x11.display)) {
    return false;
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x11.window;
  request.xclient.message_type = AtomNamed(x11.display, "_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  XSendEvent(x11.display, DefaultRootWindow(x11.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(x11.display);
  return true;
}

// The property is polled rather than waited for as an event: the events of the window are SDL's.
bool ReadX11WindowFrame(SDL_Window* window, WindowFrame& frame) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    return false;
  }
  const Atom extents = AtomNamed(x11.display, "_NET_FRAME_EXTENTS");
  const auto deadline = std::chrono::steady_clock::now() + AnswerLimit;
  for (;;) {
    const std::vector<long> values = PropertyValues(x11.display, x11.window, extents, XA_CARDINAL);
    if (values.size() == 4) {
      frame = WindowFrame{.top = static_cast<int>(values[2]),
                          .left = static_cast<int>(values[0]),
                          .bottom = static_cast<int>(values[3]),
                          .right = static_cast<int>(values[1])};
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(CheckInterval);
  }
}

void MoveX11HiddenWindowFrame(SDL_Window* window, int x, int y) {
  X11Window x11;
  if (X11WindowOf(window, x11)) {
    XMoveWindow(x11.display, x11.window, x, y);
    XFlush(x11.display);
  }
}

bool HoldX11FirstFrame(SDL_Window* window, const SDL_Surface& picture) {
  X11Window x11;
  if (!X11WindowOf(window, x11) || picture.format->BytesPerPixel != 4) {
    return false;
  }
  const int screen = DefaultScreen(x11.display);
  XImage* image = XCreateImage(x11.display, DefaultVisual(x11.display, screen),
                               static_cast<unsigned>(DefaultDepth(x11.display, screen)), ZPixmap, 0,
                               static_cast<char*>(picture.pixels), static_cast<unsigned>(picture.w),
                               static_cast<unsigned>(picture.h), 32, picture.pitch);
  if (image == nullptr) {
    return false;
  }
  const Pixmap pixmap = XCreatePixmap(x11.display, x11.window, static_cast<unsigned>(picture.w),
                                      static_cast<unsigned>(picture.h),
                                      static_cast<unsigned>(DefaultDepth(x11.display, screen)));
  const GC gc = XCreateGC(x11.display, pixmap, 0, nullptr);
  XPutImage(x11.display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.w),
            static_cast<unsigned>(picture.h));
  XFreeGC(x11.display, gc);
  // The pixels are the surface's: only the image record is ours to free.
  image->data = nullptr;
  XDestroyImage(image);
  // The window holds the pixmap as long as it is its background.
  XSetWindowBackgroundPixmap(x11.display, x11.window, pixmap);
  XFreePixmap(x11.display, pixmap);
  XFlush(x11.display);
  return true;
}

bool HoldX11PictureAtResize(SDL_Window* window) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    return false;
  }
  XSetWindowAttributes attributes{};
  attributes.bit_gravity = NorthWestGravity;
  attributes.background_pixel = White;
  XChangeWindowAttributes(x11.display, x11.window, CWBitGravity | CWBackPixel, &attributes);
  return true;
}

bool ReleaseX11HeldFrame(SDL_Window* window) {
  X11Window x11;
  XWindowAttributes attributes;
  if (!X11WindowOf(window, x11) ||
      XGetWindowAttributes(x11.display, x11.window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return false;
  }
  XSetWindowBackgroundPixmap(x11.display, x11.window, None);
  XFlush(x11.display);
  return true;
}
