// The X error handler of the SDL backend on a real X server (a private Xvfb display, see
// x_display_test.sh): the late wake-up's BadWindow on SendEvent is passed over, every other
// error still reaches the handler that was installed before.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/sdl/sdl_x11.h"

namespace {

int errorsSeen = 0;
unsigned char lastRequest = 0;

int CountError(Display*, XErrorEvent* error) {
  ++errorsSeen;
  lastRequest = error->request_code;
  return 0;
}

// A window id of the client's own range that was never created.
Window MissingWindow(Display* display) {
  return XAllocID(display);
}

TEST(X11ErrorsTest, PassesOverSendEventToAGoneWindowAndChainsTheRest) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display; run through x_display_test.sh";
  XSetErrorHandler(CountError);
  IgnoreLateWakeUpErrors();

  XClientMessageEvent wakeUp{};
  wakeUp.type = ClientMessage;
  wakeUp.format = 8;
  XSendEvent(display, MissingWindow(display), False, NoEventMask,
             reinterpret_cast<XEvent*>(&wakeUp));
  XSync(display, False);
  EXPECT_EQ(errorsSeen, 0);

  XMapWindow(display, MissingWindow(display));
  XSync(display, False);
  EXPECT_EQ(errorsSeen, 1);
  EXPECT_EQ(lastRequest, X_MapWindow);

  IgnoreLateWakeUpErrors();
  XSendEvent(display, MissingWindow(display), False, NoEventMask,
             reinterpret_cast<XEvent*>(&wakeUp));
  XMapWindow(display, MissingWindow(display));
  XSync(display, False);
  EXPECT_EQ(errorsSeen, 2) << "a second call must not make the handler its own predecessor";
  XCloseDisplay(display);
}

}  // namespace
