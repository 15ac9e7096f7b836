// A second X client for the end-to-end tests and the flood benchmark, doing to the game's window
// what another program on the same display could do.
// Usage:
//   tilora_x_client flood WINDOW SECONDS CLICKS MIXED PACED X,Y...
//     CLICKS left clicks through the XTEST extension, spread evenly over SECONDS, going round
//     the points (client coordinates of WINDOW) one click each; with MIXED 1 each click also
//     moves the pointer onto its point and is followed by a press and release of the A key.
//     With PACED 1 the clicks go out in small groups, each taken by the server before the next,
//     so that every one reaches the window; with PACED 0 as fast as the client can write them,
//     and the server drops what it cannot keep. Then moves the pointer one pixel aside, and prints
//     the wall-clock time (milliseconds since the epoch) at which the server shows the pointer
//     there: the moment it has delivered the flood's last input.
//   tilora_x_client destroy WINDOW
//     destroys the window, as any client may destroy any window.
// Exit status 0 on success, 1 on a usage error, when the display or XTEST is missing, or when the
// server has not delivered a flood within a minute.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Point {
  int x = 0;
  int y = 0;
};

struct Flood {
  ::Window window = 0;
  double seconds = 0;
  long clicks = 0;
  bool mixed = false;
  bool paced = false;
  std::vector<Point> points;
};

// Paced input goes out in groups of this many clicks, each sent and taken by the server (XSync)
// before the next: the server keeps fake input in a queue of its own, and what does not fit is
// dropped without a word, so a client that sends faster than the server takes loses input before
// any other client sees it. Between two waits for the pacing, burst input goes out in groups of
// a hundred.
constexpr long PacedClicksPerGroup = 20;
constexpr long BurstClicksPerGroup = 100;

bool ParsePoint(const char* text, Point& point) {
  return std::sscanf(text, "%d,%d", &point.x, &point.y) == 2;
}

bool ParseFlood(int argc, char** argv, Flood& flood) {
  if (argc < 8) {
    return false;
  }
  flood.window = std::strtoul(argv[2], nullptr, 0);
  flood.seconds = std::atof(argv[3]);
  flood.clicks = std::atol(argv[4]);
  flood.mixed = std::string(argv[5]) == "1";
  flood.paced = std::string(argv[6]) == "1";
  for (int index = 7; index < argc; ++index) {
    Point point;
    if (!ParsePoint(argv[index], point)) {
      return false;
    }
    flood.points.push_back(point);
  }
  return flood.window != 0 && flood.clicks > 0 && flood.seconds >= 0;
}

// The points in root-window coordinates, where XTEST moves the pointer.
std::vector<Point> OnScreen(Display* display, const Flood& flood) {
  std::vector<Point> screen;
  for (const Point& point : flood.points) {
    Point root;
    ::Window child = 0;
    XTranslateCoordinates(display, flood.window, DefaultRootWindow(display), point.x, point.y,
                          &root.x, &root.y, &child);
    screen.push_back(root);
  }
  return screen;
}

void SendClick(Display* display, const Point& at, bool mixed, KeyCode key) {
  if (mixed) {
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
  }
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  if (mixed) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
  }
}

int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The server takes fake input into a queue of its own and delivers it from there in order; where
// a client's grab holds the pointer (a window manager's on a press), behind the grab's release.
// Its answer to the flood tool's sync can come while its queue still holds the flood, so the
// tool moves the pointer once more after the flood and waits until the server shows it there.
// False when the server has not got there within MaxDeliveryWaitMs.
constexpr int64_t MaxDeliveryWaitMs = 60000;

bool PointerIsAt(Display* display, const Point& at) {
  ::Window root = 0;
  ::Window child = 0;
  Point pointer;
  Point inWindow;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointer.x, &pointer.y,
                &inWindow.x, &inWindow.y, &mask);
  return pointer.x == at.x && pointer.y == at.y;
}

bool WaitForDelivery(Display* display, const Point& last) {
  // One pixel aside, which is on the screen wherever the last point is.
  const Point witness{last.x > 0 ? last.x - 1 : last.x + 1, last.y};
  XTestFakeMotionEvent(display, -1, witness.x, witness.y, CurrentTime);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(MaxDeliveryWaitMs);
  while (!PointerIsAt(display, witness)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int RunFlood(Display* display, const Flood& flood) {
  const std::vector<Point> points = OnScreen(display, flood);
  const KeyCode key = XKeysymToKeycode(display, XK_a);
  XTestFakeMotionEvent(display, -1, points[0].x, points[0].y, CurrentTime);
  const auto start = std::chrono::steady_clock::now();
  const long group = flood.paced ? PacedClicksPerGroup : BurstClicksPerGroup;
  for (long click = 0; click < flood.clicks; ++click) {
    const size_t at = static_cast<size_t>(click) % points.size();
    if (!flood.mixed && points.size() > 1) {
      XTestFakeMotionEvent(display, -1, points[at].x, points[at].y, CurrentTime);
    }
    SendClick(display, points[at], flood.mixed, key);
    if ((click + 1) % group == 0) {
      if (flood.paced) {
        XSync(display, False);
      } else {
        XFlush(display);
      }
      std::this_thread::sleep_until(
          start + std::chrono::duration<double>(flood.seconds * (click + 1) / flood.clicks));
    }
  }
  XSync(display, False);
  if (!WaitForDelivery(display, points[static_cast<size_t>(flood.clicks - 1) % points.size()])) {
    std::fprintf(stderr, "tilora_x_client: the X server did not deliver the flood\n");
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(WallClockMs()));
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tilora_x_client flood WINDOW SECONDS CLICKS MIXED PACED X,Y...\n"
               "       tilora_x_client destroy WINDOW\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    return Usage();
  }
  const std::string command = argv[1];
  Flood flood;
  if (command == "flood" && !ParseFlood(argc, argv, flood)) {
    return Usage();
  }
  if (command != "flood" && command != "destroy") {
    return Usage();
  }
  Display* display = XOpenDisplay(nullptr);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "tilora_x_client: no X display with XTEST\n");
    return 1;
  }
  const int status = command == "flood"
                         ? RunFlood(display, flood)
                         : (XDestroyWindow(display, std::strtoul(argv[2], nullptr, 0)), 0);
  XSync(display, False);
  XCloseDisplay(display);
  return status;
}
