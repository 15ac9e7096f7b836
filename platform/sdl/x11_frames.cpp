// The frames the X server shows of the SDL window on its own (see sdl_x11.h).
// Before Xlib, whose None macro would take the place of a name of the shell's.
#include "platform/shell_core.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/x11_window.h"

namespace {

constexpr auto CheckInterval = std::chrono::microseconds(200);
constexpr auto AnswerLimit = std::chrono::milliseconds(200);
constexpr unsigned long White = 0xFFFFFF;

// Whether the server still paints the window from a background of the backend's: the first frame
// until the first exposure, the kept picture of a size change until the next present.
struct HeldFrames {
  bool firstFrameHeld = false;
  bool resizeFrameHeld = false;
};

HeldFrames held;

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

// The window's PropertyNotify of the property among the events Xlib holds or can read now, which
// stay where they are.
bool PropertyChangeQueued(const X11Window& x11, Atom property) {
  struct Wanted {
    ::Window window;
    Atom property;
    bool seen;
  } wanted{x11.window, property, false};
  XEvent event;
  XCheckIfEvent(
      x11.display, &event,
      [](Display*, XEvent* queued, XPointer argument) -> Bool {
        auto& look = *reinterpret_cast<Wanted*>(argument);
        look.seen = look.seen ||
                    (queued->type == PropertyNotify && queued->xproperty.window == look.window &&
                     queued->xproperty.atom == look.property);
        return False;
      },
      reinterpret_cast<XPointer>(&wanted));
  return wanted.seen;
}

// An image of a part of the window, its pixels in a shared segment where the server offers it
// (the server then copies them without their passing through the connection).
struct CanvasImage {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
};

// Set by the error handler that AttachSegment installs for the length of its call.
bool attachRefused = false;

int NoteAttachRefusal(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

// A server with the extension can still refuse the segment (a client on another machine): the
// error is caught here, not by the program's handler, and the connection taken (as it is,
// harmlessly, for an error of an earlier request).
void AttachSegment(Display* display, CanvasImage& made) {
  attachRefused = false;
  const XErrorHandler previous = XSetErrorHandler(NoteAttachRefusal);
  made.attached = XShmAttach(display, &made.segment) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  made.attached = made.attached && !attachRefused;
}

bool MakeSharedImage(Display* display, Visual* visual, int depth, int width, int height,
                     CanvasImage& made) {
  made.image =
      XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                      &made.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (made.image == nullptr) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(made.image->bytes_per_line) * height;
  made.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* memory = made.segment.shmid == -1 ? nullptr : shmat(made.segment.shmid, nullptr, 0);
  if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
    if (made.segment.shmid != -1) {
      shmctl(made.segment.shmid, IPC_RMID, nullptr);
    }
    XDestroyImage(made.image);
    made = CanvasImage{};
    return false;
  }
  made.segment.shmaddr = made.image->data = static_cast<char*>(memory);
  made.segment.readOnly = True;
  return true;
}

bool MakeCanvasImage(const X11Window& x11, int width, int height, CanvasImage& made) {
  const int screen = DefaultScreen(x11.display);
  Visual* visual = DefaultVisual(x11.display, screen);
  const int depth = DefaultDepth(x11.display, screen);
  if (XShmQueryExtension(x11.display) != 0 &&
      MakeSharedImage(x11.display, visual, depth, width, height, made)) {
    return true;
  }
  made.image = XCreateImage(x11.display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (made.image == nullptr) {
    return false;
  }
  made.image->data = static_cast<char*>(
      std::malloc(static_cast<size_t>(made.image->bytes_per_line) * made.image->height));
  if (made.image->data == nullptr) {
    XDestroyImage(made.image);
    made = CanvasImage{};
    return false;
  }
  return true;
}

// A shared segment is let go at once, so that it never adds to the memory that the window surface
// takes next: the server keeps its own attachment until it has handled the put and the detach,
// which follow each other on the connection, and the segment goes when both sides let it go.
void ReleaseCanvasImage(Display* display, CanvasImage& made) {
  if (made.segment.shmaddr != nullptr) {
    if (made.attached) {
      XShmDetach(display, &made.segment);
      XFlush(display);
    }
    shmdt(made.segment.shmaddr);
    shmctl(made.segment.shmid, IPC_RMID, nullptr);
    made.image->data = nullptr;
  }
  XDestroyImage(made.image);
  made = CanvasImage{};
}

// The window's pixels: 32 bits each, the visual's red, green and blue a byte each; false for a
// visual of another kind.
bool WindowPixelsOf(Display* display, Pixels32& layout) {
  const int screen = DefaultScreen(display);
  const Visual& visual = *DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  const unsigned long masks[3] = {visual.red_mask, visual.green_mask, visual.blue_mask};
  int shifts[3] = {0, 0, 0};
  for (int channel = 0; channel < 3; ++channel) {
    shifts[channel] = std::countr_zero(masks[channel]);
    if (masks[channel] >> shifts[channel] != 0xFF) {
      return false;
    }
  }
  layout = Pixels32{.redShift = shifts[0], .greenShift = shifts[1], .blueShift = shifts[2]};
  return depth == 24 || depth == 32;
}

// That part of the client area into the pixmap at its place, through an image of its size.
bool PutPartInto(const X11Window& x11, Pixmap pixmap, GC gc, const Picture& canvas,
                 const ClientSize& client, const PictureArea& part, Pixels32 layout) {
  const auto width = static_cast<unsigned>(part.right - part.left);
  const auto height = static_cast<unsigned>(part.bottom - part.top);
  CanvasImage made;
  if (!MakeCanvasImage(x11, static_cast<int>(width), static_cast<int>(height), made)) {
    return false;
  }
  XImage& image = *made.image;
  const bool drawn = image.bits_per_pixel == 32;
  if (drawn) {
    layout.first = reinterpret_cast<uint8_t*>(image.data);
    layout.pitch = image.bytes_per_line;
    layout.originX = part.left;
    layout.originY = part.top;
    DrawClientAreaPart(canvas, client, part, layout);
    if (made.segment.shmaddr != nullptr) {
      AttachSegment(x11.display, made);
    }
    if (made.attached) {
      XShmPutImage(x11.display, pixmap, gc, &image, 0, 0, part.left, part.top, width, height,
                   False);
    } else {
      XPutImage(x11.display, pixmap, gc, &image, 0, 0, part.left, part.top, width, height);
    }
  }
  ReleaseCanvasImage(x11.display, made);
  return drawn;
}

// The first frame as a pixmap of the window's size: filled with the colour of its top-left pixel,
// and only the part of other colours (of a splash, its lettering) converted and sent to the
// server. None when it cannot be made.
Pixmap FirstFramePixmap(const X11Window& x11, const Picture& canvas, int width, int height) {
  Pixels32 layout;
  if (!WindowPixelsOf(x11.display, layout)) {
    return None;
  }
  const ClientSize client{width, height};
  uint32_t topLeft = 0;
  Pixels32 topLeftPixel = layout;
  topLeftPixel.first = reinterpret_cast<uint8_t*>(&topLeft);
  DrawClientAreaPart(canvas, client, PictureArea{0, 0, 1, 1}, topLeftPixel);
  const Pixmap pixmap = XCreatePixmap(
      x11.display, x11.window, static_cast<unsigned>(width), static_cast<unsigned>(height),
      static_cast<unsigned>(DefaultDepth(x11.display, DefaultScreen(x11.display))));
  const GC gc = XCreateGC(x11.display, pixmap, 0, nullptr);
  XSetForeground(x11.display, gc, topLeft);
  XFillRectangle(x11.display, pixmap, gc, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  const PictureArea unlike = AreaUnlikeTopLeft(canvas, client);
  const bool drawn =
      IsEmptyArea(unlike) || PutPartInto(x11, pixmap, gc, canvas, client, unlike, layout);
  XFreeGC(x11.display, gc);
  if (!drawn) {
    XFreePixmap(x11.display, pixmap);
    return None;
  }
  return pixmap;
}

void ReleaseHeldFrame(SDL_Window* window) {
  X11Window x11;
  if (X11WindowOf(window, x11)) {
    XSetWindowBackgroundPixmap(x11.display, x11.window, None);
    XFlush(x11.display);
  }
}

}  // namespace

// A request that no window manager answers is passed over by the server.
void AskX11WindowFrame(const X11Window& x11) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x11.window;
  request.xclient.message_type = AtomNamed(x11.display, "_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  XSendEvent(x11.display, DefaultRootWindow(x11.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(x11.display);
}

void ForgetX11Frames() {
  held = HeldFrames{};
}

// The answer is looked for among the events and the property polled, rather than its event waited
// for: the events of the window are SDL's. Only where it has not come yet is the window manager
// asked whether it answers at all.
bool ReadX11WindowFrame(SDL_Window* window, WindowFrame& frame) {
  X11Window x11;
  if (!X11WindowOf(window, x11)) {
    return false;
  }
  const Atom extents = AtomNamed(x11.display, "_NET_FRAME_EXTENTS");
  if (!PropertyChangeQueued(x11, extents) && !ManagerAnswersFrameRequests(x11.display)) {
    return false;
  }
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

// The pixels go to the server through shared memory where it offers it, and the program lets go
// of that memory before the call returns.
bool HoldX11FirstFrame(SDL_Window* window, const Picture& canvas) {
  X11Window x11;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (!X11WindowOf(window, x11) || width <= 0 || height <= 0) {
    return false;
  }
  const Pixmap pixmap = FirstFramePixmap(x11, canvas, width, height);
  held.firstFrameHeld = pixmap != None;
  // The window holds the pixmap as long as it is its background.
  if (held.firstFrameHeld) {
    XSetWindowBackgroundPixmap(x11.display, x11.window, pixmap);
    XFreePixmap(x11.display, pixmap);
    XFlush(x11.display);
  }
  return held.firstFrameHeld;
}

void EndX11FirstFrame(SDL_Window* window) {
  if (held.firstFrameHeld) {
    ReleaseHeldFrame(window);
    held.firstFrameHeld = false;
  }
}

void HoldX11PictureAtResize(const X11Window& x11) {
  XSetWindowAttributes attributes{};
  attributes.bit_gravity = NorthWestGravity;
  attributes.background_pixel = White;
  XChangeWindowAttributes(x11.display, x11.window, CWBitGravity | CWBackPixel, &attributes);
  held.resizeFrameHeld = true;
}

void EndX11ResizeFrame(SDL_Window* window) {
  if (held.resizeFrameHeld) {
    ReleaseHeldFrame(window);
    held.resizeFrameHeld = false;
  }
}
