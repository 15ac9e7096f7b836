// Another program's window for the end-to-end tests, which tells whether a click reached it: it
// opens a small window of its own, clicks through the XTEST extension at a point of the screen
// (pressing and releasing as a hand does), moves the pointer into its own window a few
// milliseconds after the release and clicks there. A program that still held the pointer grab at
// that moment would take the second press; the witness says whether its window got it.
// Usage: click_witness X Y DELAY_MS WITNESS_X WITNESS_Y
// Prints "received" and ends with 0 when its window got the press, "lost" and 1 when not.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WitnessSide = 64;
constexpr auto PointerSettleTime = std::chrono::milliseconds(100);
constexpr auto ButtonHoldTime = std::chrono::milliseconds(40);
constexpr auto AnswerLimit = std::chrono::milliseconds(1500);

// An override-redirect window: mapped at once where it is asked to be, with no window manager's
// placement or frame.
Window OpenWitnessWindow(Display* display, int x, int y) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.event_mask = ButtonPressMask | ExposureMask;
  const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, WitnessSide,
                                      WitnessSide, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, window);
  XEvent event;
  XWindowEvent(display, window, ExposureMask, &event);
  return window;
}

void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
}

void Button(Display* display, bool down) {
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XSync(display, False);
}

bool WitnessGotPress(Display* display, Window window) {
  const Clock::time_point deadline = Clock::now() + AnswerLimit;
  XEvent event;
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (event.type == ButtonPress && event.xbutton.window == window) {
        return true;
      }
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 10);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s X Y DELAY_MS WITNESS_X WITNESS_Y\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (display == nullptr ||
      XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) == 0) {
    std::fprintf(stderr, "%s: needs an X display with XTEST\n", argv[0]);
    return 2;
  }
  const int witnessX = std::atoi(argv[4]);
  const int witnessY = std::atoi(argv[5]);
  const Window witness = OpenWitnessWindow(display, witnessX, witnessY);
  MovePointer(display, std::atoi(argv[1]), std::atoi(argv[2]));
  std::this_thread::sleep_for(PointerSettleTime);
  Button(display, true);
  std::this_thread::sleep_for(ButtonHoldTime);
  Button(display, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
  MovePointer(display, witnessX + WitnessSide / 2, witnessY + WitnessSide / 2);
  Button(display, true);
  Button(display, false);
  const bool received = WitnessGotPress(display, witness);
  std::puts(received ? "received" : "lost");
  XCloseDisplay(display);
  return received ? 0 : 1;
}
