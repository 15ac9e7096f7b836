/*
 * Watches and drives another program's window over one X connection: finds the window by its
 * owner's pid, times when given pixels appear in it, and sends it pointer input and a close
 * request. The connection, root window and atoms live in an XWatch that OpenXWatch fills and
 * CloseXWatch releases. Finding a window consumes events from the connection's queue, while the
 * pixel waits poll the server and throw that queue away, so the window has to be found first. The
 * waits check their deadline before each attempt, so one that has already passed yields a failure
 * without a look.
 */
#include "window_watch.h"

#include "process_watch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// Often enough to place a change within half a millisecond, rarely enough that one small
// XGetImage at a time leaves the X server to the program being watched.
constexpr auto PollInterval = std::chrono::microseconds(500);
// Bounds each sleep on the connection, so that a silent server cannot keep WaitForWindowOf from
// checking its deadline about every millisecond.
constexpr int EventWaitMs = 1;

// The watch asks about windows that may be gone or not yet on the screen; the X server's refusals
// (BadWindow, BadMatch) are answers, reported through null images and failed property reads.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib ignores the value returned here. What matters is replacing its default handler, which
  // ends the process on a protocol error.
  return 0;
}

bool Expired(Clock::time_point deadline) {
  return Clock::now() >= deadline;
}

// Sleeps until the socket has data or the wait runs out. Events already in Xlib's own queue do not
// wake poll, so the queue must be drained first, as OwnedWindowInQueue does when it finds nothing.
void WaitForXInput(Display* display) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, EventWaitMs);
}

// Reading a reply from the server also pulls waiting events into Xlib's queue, which would grow
// through a long polling wait. QueuedAlready counts just those, without reading the socket or
// flushing requests.
void DiscardQueuedEvents(Display* display) {
  XEvent event;
  while (XEventsQueued(display, QueuedAlready) > 0) {
    XNextEvent(display, &event);
  }
}

// Empty when the window is gone, has no such property yet, or holds it in another shape than one
// 32-bit cardinal.
std::optional<pid_t> PidOf(const XWatch& watch, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(watch.display, window, watch.netWmPid, 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<pid_t> pid;
  if (type == XA_CARDINAL && format == 32 && count == 1) {
    // Xlib hands out items of format 32 as longs, which take 8 bytes each on 64-bit Linux, hence
    // the cast to unsigned long rather than to a 32-bit type.
    pid = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data));
  }
  XFree(data);
  return pid;
}

// A new top-level window may get its owner's pid after we hear of it, so we also listen for that
// property being set. The answer is the window whose owner may just have become known.
std::optional<Window> WindowToCheck(const XWatch& watch, const XEvent& event) {
  if (event.type == CreateNotify && event.xcreatewindow.parent == watch.root) {
    // Listening starts before the caller reads the pid. A pid set earlier is found by that read,
    // and one set later arrives as a PropertyNotify, so neither case slips through.
    XSelectInput(watch.display, event.xcreatewindow.window, PropertyChangeMask);
    return event.xcreatewindow.window;
  }
  if (event.type == PropertyNotify && event.xproperty.atom == watch.netWmPid) {
    return event.xproperty.window;
  }
  return std::nullopt;
}

// Toolkits such as GTK also give their owner's pid to a hidden input-only leader window, which
// never shows anything.
bool CanShowPixels(const XWatch& watch, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(watch.display, window, &attributes) != 0 &&
         attributes.c_class == InputOutput;
}

// Takes events until one leads to a window of this pid that can show pixels, leaving later events
// queued. An unknown pid is an empty optional, which never equals a pid. XPending also flushes the
// requests made on the way.
std::optional<Window> OwnedWindowInQueue(XWatch& watch, pid_t pid) {
  XEvent event;
  while (XPending(watch.display) > 0) {
    XNextEvent(watch.display, &event);
    const std::optional<Window> window = WindowToCheck(watch, event);
    if (window && PidOf(watch, *window) == pid && CanShowPixels(watch, *window)) {
      return window;
    }
  }
  return std::nullopt;
}

bool RowEquals(XImage& image, const std::vector<uint32_t>& pixels) {
  for (size_t x = 0; x < pixels.size(); ++x) {
    // Bits above the 24 colour bits are dropped, so 0xFF4080C0 would compare as 0x4080C0. The
    // expected values must therefore have a zero top byte.
    if ((XGetPixel(&image, static_cast<int>(x), 0) & 0xFFFFFFU) != pixels[x]) {
      return false;
    }
  }
  return true;
}

// Null while the window is not viewable or the row lies outside it.
bool RowShows(const XWatch& watch, Window window, const PixelRow& row) {
  XImage* image = XGetImage(watch.display, window, row.x, row.y,
                            static_cast<unsigned>(row.pixels.size()), 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  const bool same = RowEquals(*image, row.pixels);
  XDestroyImage(image);
  return same;
}

bool HasClientSize(const XWatch& watch, Window window, int width, int height) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(watch.display, window, &attributes) != 0 &&
         attributes.width == width && attributes.height == height;
}

// The costlier second half of the check, run once the first row has matched. It starts at row 1
// because WaitForPictureTimes has just compared row 0; with a single row, only the size is left to
// confirm.
bool ConfirmsPicture(const XWatch& watch, Window window, const PictureProbe& picture) {
  if (!HasClientSize(watch, window, picture.width, picture.height)) {
    return false;
  }
  for (size_t index = 1; index < picture.rows.size(); ++index) {
    if (!RowShows(watch, window, picture.rows[index])) {
      return false;
    }
  }
  return true;
}

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Asks the server for the position relative to the root, which holds even when a window manager
// has put the window inside a frame.
ScreenPoint ScreenPointOf(const XWatch& watch, Window window, int x, int y) {
  ScreenPoint point;
  Window child = None;
  XTranslateCoordinates(watch.display, window, watch.root, x, y, &point.x, &point.y, &child);
  return point;
}

// The pixel values of the rows are 0xRRGGBB, which is what a 24-bit TrueColor visual with the
// usual masks gives back.
bool HasRgbVisual(Display* display) {
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  return DefaultDepth(display, DefaultScreen(display)) == 24 && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

std::optional<XWatch> OpenXWatch() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return std::nullopt;
  }
  if (!HasRgbVisual(display)) {
    XCloseDisplay(display);
    return std::nullopt;
  }
  // The handler applies to the whole process, not just to this display.
  XSetErrorHandler(IgnoreXError);
  XWatch watch{.display = display,
               .root = DefaultRootWindow(display),
               .netWmPid = XInternAtom(display, "_NET_WM_PID", False),
               .wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False),
               .wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False)};
  XSelectInput(display, watch.root, SubstructureNotifyMask);
  // Waits until the server has handled the selection on the root, so that windows created after
  // this returns are reported.
  XSync(display, False);
  return watch;
}

void CloseXWatch(XWatch& watch) {
  if (watch.display != nullptr) {
    XCloseDisplay(watch.display);
  }
  watch = XWatch{};
}

// Waits for the server to catch up and drops every queued event. Call it before starting the
// program to be watched, or the creation of its window may be dropped too.
void ForgetEarlierWindows(XWatch& watch) {
  XSync(watch.display, True);
}

std::optional<Window> WaitForWindowOf(XWatch& watch, pid_t pid, Clock::time_point deadline) {
  while (!Expired(deadline)) {
    if (const std::optional<Window> window = OwnedWindowInQueue(watch, pid)) {
      return window;
    }
    WaitForXInput(watch.display);
  }
  return std::nullopt;
}

std::optional<Clock::time_point> WaitForPicture(XWatch& watch, Window window,
                                                const PictureProbe& picture,
                                                Clock::time_point deadline) {
  const std::optional<PictureTimes> times = WaitForPictureTimes(watch, window, picture, deadline);
  return times ? std::optional(times->shown) : std::nullopt;
}

// Polls one row at a time to stay cheap and reads the others only after that row matches. Needs at
// least one row in the picture.
std::optional<PictureTimes> WaitForPictureTimes(XWatch& watch, Window window,
                                                const PictureProbe& picture,
                                                Clock::time_point deadline) {
  std::optional<Clock::time_point> sized;
  while (!Expired(deadline)) {
    // Taken before the size request, so the size is dated to the start of the poll that first saw
    // it. Later polls leave that time alone.
    const Clock::time_point polled = Clock::now();
    if (!sized && HasClientSize(watch, window, picture.width, picture.height)) {
      sized = polled;
    }
    if (RowShows(watch, window, picture.rows.front())) {
      // Taken before the remaining rows are read, so that confirming them does not add to the
      // measured time.
      const Clock::time_point seen = Clock::now();
      if (ConfirmsPicture(watch, window, picture)) {
        // The window can reach its size between the check above and the one in ConfirmsPicture. No
        // size time exists then, and the time of the first row stands in for it.
        return PictureTimes{.sized = sized.value_or(seen), .shown = seen};
      }
    }
    DiscardQueuedEvents(watch.display);
    std::this_thread::sleep_for(PollInterval);
  }
  return std::nullopt;
}

// Row by row from the top: in an area 640 wide, the pixel at column 3 of row 2 is at index 2 * 640
// + 3 = 1283. Empty when the server refuses the image.
std::vector<uint32_t> ReadClientArea(XWatch& watch, Window window, int x, int y, int width,
                                     int height) {
  XImage* image = XGetImage(watch.display, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return {};
  }
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFFU);
    }
  }
  XDestroyImage(image);
  return pixels;
}

std::optional<Clock::time_point> WaitForColoursInMiddleRow(XWatch& watch, Window window,
                                                           const std::vector<uint32_t>& colours,
                                                           Clock::time_point deadline) {
  while (!Expired(deadline)) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(watch.display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      const Clock::time_point polled = Clock::now();
      const std::vector<uint32_t> row =
          ReadClientArea(watch, window, 0, attributes.height / 2, attributes.width, 1);
      // Each colour needs one exact match anywhere in the row; order and extra colours do not
      // matter. A refused image gives an empty row, which fails unless no colours were asked for.
      if (std::all_of(colours.begin(), colours.end(), [&](uint32_t colour) {
            return std::find(row.begin(), row.end(), colour) != row.end();
          })) {
        return polled;
      }
    }
    DiscardQueuedEvents(watch.display);
    std::this_thread::sleep_for(PollInterval);
  }
  return std::nullopt;
}

// True means that the window's position changed, not that it reached 0, 0, since a window manager
// may place it differently. The position query waits for a reply, which also sends the buffered
// move request.
bool MoveToTopLeft(XWatch& watch, Window window, Clock::time_point deadline) {
  const ScreenPoint before = ScreenPointOf(watch, window, 0, 0);
  XMoveWindow(watch.display, window, 0, 0);
  while (!Expired(deadline)) {
    if (ScreenPointOf(watch, window, 0, 0) != before) {
      return true;
    }
    std::this_thread::sleep_for(PollInterval);
  }
  return false;
}

void MovePointerInto(XWatch& watch, Window window, int x, int y) {
  const ScreenPoint point = ScreenPointOf(watch, window, x, y);
  XTestFakeMotionEvent(watch.display, -1, point.x, point.y, CurrentTime);
  XSync(watch.display, False);
}

void ClickLeftButton(XWatch& watch) {
  XTestFakeButtonEvent(watch.display, 1, True, CurrentTime);
  XTestFakeButtonEvent(watch.display, 1, False, CurrentTime);
  XFlush(watch.display);
}

// XSync returns only after the server has processed the press, whereas the release and the click
// are merely sent.
void PressLeftButton(XWatch& watch) {
  XTestFakeButtonEvent(watch.display, 1, True, CurrentTime);
  XSync(watch.display, False);
}

void ReleaseLeftButton(XWatch& watch) {
  XTestFakeButtonEvent(watch.display, 1, False, CurrentTime);
  XFlush(watch.display);
}

// Asks through the WM_DELETE_WINDOW protocol, so the program can shut down in its own way. With an
// empty event mask the message goes to the client that created the window.
void RequestClose(XWatch& watch, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = watch.wmProtocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(watch.wmDeleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(watch.display, window, False, NoEventMask, &event);
  XFlush(watch.display);
}

bool HasXTest(XWatch& watch) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(watch.display, &eventBase, &errorBase, &major, &minor) != 0;
}

// Any result but 0 from the five-second wait counts as a failure.
bool CloseAndWait(XWatch& watch, pid_t pid, Window window) {
  RequestClose(watch, window);
  if (WaitForExit(pid, std::chrono::seconds(5)) != 0) {
    std::fprintf(stderr, "the program did not end with exit code 0 on its close request\n");
    return false;
  }
  return true;
}
