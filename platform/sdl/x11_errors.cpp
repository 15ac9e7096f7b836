// SDL wakes its event loop, while it waits, with a message that a second X connection sends to
// the window. A wake-up sent just before the window closes can reach the X server after the
// window is gone; the server answers it with BadWindow, and Xlib reports that error when SDL
// closes the second connection during shut-down. Xlib's default handler then ends the program
// with exit status 1 although it shut down as it should. That error is the only one let pass.
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previousHandler = nullptr;

int PassOverLateWakeUps(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreLateWakeUpErrors() {
  XErrorHandler installed = XSetErrorHandler(PassOverLateWakeUps);
  if (installed != PassOverLateWakeUps) {
    previousHandler = installed;
  }
}
