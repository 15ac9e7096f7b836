// The SDL window's X11 side: what the SDL backend does through Xlib where its window is on an X
// display, behind this one header, so that Xlib and its macros stay out of the backend. Each call
// on a window that is not an X11 window does nothing and answers false (or nothing).
#pragma once

#include <cstdint>
#include <optional>

struct SDL_Window;
struct SDL_SysWMmsg;
struct Picture;
struct WindowPosition;

// Makes Xlib pass over the harmless error of SDL's late wake-up (see x11_errors.cpp); every other
// X error still goes to the handler installed before. Call before SDL starts its video.
void IgnoreLateWakeUpErrors();

// The window (x11_errors.cpp, x11_input.cpp, x11_frames.cpp). False where it is not on X.

// From now on: the window's end on the X server from outside (the display's connection lost, or
// the window destroyed by another client) is reported to the front as its close request, once,
// where Xlib would end the process; key releases are dropped as Xlib reads them, since at every
// release SDL looks through all of Xlib's queue for an automatic repeat (the game takes presses
// only, their modifiers from the press itself); and the window manager is asked which frame it
// will put around the hidden window, which it answers while the backend goes on.
bool StartX11Window(SDL_Window* window);
// A DestroyNotify of the window among SDL's window-system messages.
void TakeX11Message(const SDL_SysWMmsg& message);
// ShiftKey, CtrlKey and AltKey held at an X key press, from the state the press carries; nothing
// for any other window-system message.
std::optional<uint32_t> ModifierBitsOfX11KeyPress(const SDL_SysWMmsg& message);
// True once the window is lost: closing then must not go through SDL's own, which waits for the
// window to be unmapped (for ever, once it is gone) and reaches the display again (where SDL's
// second connection to a lost display would meet the loss with Xlib's exit).
bool X11WindowLost();
// The backend closes its window: no window is watched or held any more.
void ForgetX11Window();

// Input (x11_input.cpp).

// True when input of the window's connection waits: in Xlib's queue, not yet taken by SDL, or on
// the connection, not yet read.
bool X11InputWaits(SDL_Window* window);
// Waits up to timeoutMs (-1: without end) until the window's X connection has input, the
// connection ends, or a signal arrives; at once where Xlib holds input already. SDL's own wait
// would go on for ever on a lost connection, which always reads as ready. Before a wait, what a
// backlog of input left behind is given back: the queue entries Xlib kept beyond a few
// (x11_queue.h), then the heap pages glibc keeps freed.
void WaitForX11Input(SDL_Window* window, int timeoutMs);

// The frames the X server shows of the window on its own (x11_frames.cpp): until the backend has
// put its picture up, the server paints the window from its background whenever it exposes it,
// and SDL's windows have none (the screen keeps whatever was there, black on a fresh screen).

// The window manager's frame around the client area.
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The frame the window manager announced for the hidden window (StartX11Window), waiting for its
// answer for at most 200 ms; false when none came or none was asked for.
bool ReadX11WindowFrame(SDL_Window* window, WindowFrame& frame);
// Moves the hidden window so that the window manager maps its frame's top-left corner at (x, y):
// with the north-west gravity of SDL's windows a manager takes a hidden window's position as its
// frame's. Without a window manager the frame is the client area.
void MoveX11HiddenWindowFrame(SDL_Window* window, int x, int y);
// Before the first map the window gets the canvas, as the first present would show it, as its
// background: the server paints it the moment the window becomes viewable, with or without a
// window manager, before the client has drawn anything. (A manager's wait for the client's first
// frame, _NET_WM_SYNC_REQUEST, would cover only the managers that speak it, and a window that is
// not yet viewable keeps nothing of what the client draws.) True when the window has it.
bool HoldX11FirstFrame(SDL_Window* window, const Picture& canvas);
// The first exposure comes only once the window is viewable and the server has painted it: the
// window goes back to no background, so that an exposure never shows anything but the backend's
// own repaint.
void EndX11FirstFrame(SDL_Window* window);
// A size change as SDL's X11 resize asks for it (its size hints and the resize request), waited
// for every half millisecond for at most 100 ms, so that SDL's own resize, which checks every
// 10 ms, finds the window at its size and returns at once. Meanwhile the window keeps its picture
// in its top-left corner and the rest becomes white (north-west bit gravity, a white background),
// which is what the canvas shows after its resize, until EndX11ResizeFrame. False where SDL's
// resize has to do all of it.
bool ResizeX11Window(SDL_Window* window, int width, int height);
// After the first present at the new size: no background again.
void EndX11ResizeFrame(SDL_Window* window);
// The client area's top-left corner on the screen as the X server has it now. SDL's own record
// follows the server's notices only when SDL next takes its events, so it lags behind a move by
// another program that came meanwhile.
bool ReadX11ClientPosition(SDL_Window* window, WindowPosition& position);
