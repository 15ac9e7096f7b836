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

// From now on the window's loss on the X server (the connection lost, or the window destroyed by
// another client) is its close request, where Xlib would end the process; key releases are
// dropped as Xlib reads them, as SDL looks through all of Xlib's queue for a repeat at each one;
// and the window manager is asked for the frame it will put around the hidden window.
bool StartX11Window(SDL_Window* window);
// The window's loss where SDL's window-system message is its DestroyNotify.
void NoticeX11WindowLoss(const SDL_SysWMmsg& message);
// ShiftKey, CtrlKey and AltKey held at an X key press, from the state the press carries; nothing
// for any other window-system message.
std::optional<uint32_t> ModifierBitsOfX11KeyPress(const SDL_SysWMmsg& message);
// True once the window is lost: SDL's own closing would then wait for ever for the unmap, and its
// second connection to a lost display would meet the loss with Xlib's exit.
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
// answer for at most 200 ms where one that answers runs; false when none came.
bool ReadX11WindowFrame(SDL_Window* window, WindowFrame& frame);
// Moves the hidden window so that the window manager maps its frame's top-left corner at (x, y):
// with the north-west gravity of SDL's windows a manager takes a hidden window's position as its
// frame's. Without a window manager the frame is the client area.
void MoveX11HiddenWindowFrame(SDL_Window* window, int x, int y);
// Before the first map the window gets the canvas, as a present would show it, as its background:
// the server paints it the moment the window becomes viewable, before the client draws, with any
// window manager or none (a window that is not yet viewable keeps nothing the client draws).
// True when the window has it.
bool HoldX11FirstFrame(SDL_Window* window, const Picture& canvas);
// At the first exposure, which comes once the server has painted the window: no background again,
// so that an exposure shows only the backend's own repaint.
void EndX11FirstFrame(SDL_Window* window);
// A size change asked as SDL's resize does and waited for every half millisecond (for at most
// 100 ms), so that SDL's resize, which checks every 10 ms, returns at once. Until EndX11ResizeFrame
// the window keeps its picture in the corner on white, as the resized canvas shows it. True when it
// does; false where SDL's resize does all of it.
bool ResizeX11Window(SDL_Window* window, int width, int height);
// After the first present at the new size: no background again.
void EndX11ResizeFrame(SDL_Window* window);
// The client area's top-left corner on the screen as the X server has it now; SDL's own record
// lags behind a move by another program until SDL next takes its events.
bool ReadX11ClientPosition(SDL_Window* window, WindowPosition& position);
