// Input of the SDL backend's X connection: key releases dropped as Xlib reads them, the modifiers
// of a key press read from the press itself, the wait for input, and the memory of a backlog given
// back. The platform's header comes before Xlib's, whose macro None would break it.
#include "platform/shell.h"

#include <SDL_syswm.h>
#include <X11/Xlibint.h>
#include <malloc.h>
#include <poll.h>

#include <optional>

#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/x11_queue.h"
#include "platform/sdl/x11_window.h"

namespace {

Display* X11DisplayOf(SDL_Window* window) {
  X11Window x11;
  return X11WindowOf(window, x11) ? x11.display : nullptr;
}

// Xlib's wire-to-event hook: False keeps the event out of the queue.
Bool DropEvent(Display*, XEvent*, xEvent*) {
  return False;
}

bool InputWaitsOn(Display* display) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return XEventsQueued(display, QueuedAlready) > 0 || poll(&connection, 1, 0) > 0;
}

void GiveBackQueueMemory(Display* display) {
  if (FreeIdleX11QueueEntries(display)) {
    malloc_trim(0);
  }
}

}  // namespace

void DropX11KeyReleases(Display* display) {
  XESetWireToEvent(display, KeyRelease, DropEvent);
}

std::optional<uint32_t> ModifierBitsOfX11KeyPress(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress) {
    return std::nullopt;
  }
  const unsigned int state = message.msg.x11.event.xkey.state;
  uint32_t bits = 0;
  bits |= (state & ShiftMask) != 0 ? ShiftKey : 0;
  bits |= (state & ControlMask) != 0 ? CtrlKey : 0;
  bits |= (state & Mod1Mask) != 0 ? AltKey : 0;
  return bits;
}

bool X11InputWaits(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  return display != nullptr && InputWaitsOn(display);
}

void WaitForX11Input(SDL_Window* window, int timeoutMs) {
  Display* display = X11DisplayOf(window);
  if (display == nullptr || InputWaitsOn(display)) {
    return;
  }
  GiveBackQueueMemory(display);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, timeoutMs);
}
