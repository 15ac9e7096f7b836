// Xlib's error handling for the SDL backend. SDL's late wake-up, a message its second connection
// sends to the window, can reach the server after the window is gone, and Xlib's default handler
// would end with exit status 1 a program that shut down as it should; that BadWindow is passed
// over. The game window's loss is its close request, not the end Xlib would make of the process.
// The platform's header comes before Xlib's, whose macro None would break it.
#include "platform/shell_backend.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/x11_window.h"

namespace {

XErrorHandler previousHandler = nullptr;

// The window whose loss ends the game.
struct WatchedWindow {
  Display* display = nullptr;
  ::Window window = 0;
  bool watching = false;
  bool lost = false;
};

WatchedWindow watched;

void TakeWindowLoss() {
  if (watched.watching && !watched.lost) {
    watched.lost = true;
    ReportCloseRequest();
  }
}

bool NamesWatchedWindow(Display* display, const XErrorEvent& error) {
  return watched.watching && display == watched.display && error.resourceid == watched.window &&
         (error.error_code == BadWindow || error.error_code == BadDrawable);
}

int PassOverLateWakeUps(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    return 0;
  }
  if (NamesWatchedWindow(display, *error)) {
    TakeWindowLoss();
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// Xlib calls this once the connection is lost and, where it returns, leaves every later call on
// that connection doing nothing.
void TakeDisplayLoss(Display*, void*) {
  TakeWindowLoss();
}

// Xlib's default prints a line before the exit handler runs; the loss is no error of the game's.
int PassOverIoError(Display*) {
  return 0;
}

}  // namespace

void IgnoreLateWakeUpErrors() {
  XErrorHandler installed = XSetErrorHandler(PassOverLateWakeUps);
  if (installed != PassOverLateWakeUps) {
    previousHandler = installed;
  }
}

// Xlib's reaction to a lost connection, the end of the process with exit code 1, is replaced by
// nothing: Xlib calls on the lost connection then do nothing, and those on the missing window
// report errors that are passed over.
void WatchX11WindowLoss(const X11Window& x11) {
  watched = WatchedWindow{x11.display, x11.window, true};
  XSetIOErrorHandler(PassOverIoError);
  XSetIOErrorExitHandler(watched.display, TakeDisplayLoss, nullptr);
}

void NoticeX11WindowLoss(const SDL_SysWMmsg& message) {
  const XEvent& event = message.msg.x11.event;
  if (message.subsystem == SDL_SYSWM_X11 && event.type == DestroyNotify &&
      event.xdestroywindow.window == watched.window) {
    TakeWindowLoss();
  }
}

bool X11WindowLost() {
  return watched.lost;
}

void ForgetWatchedX11Window() {
  watched = WatchedWindow{};
}
