// The SDL backend's reaches into Xlib for the frames the X server shows of the window on its own:
// where the window is mapped, what its first frame shows and what a size change shows before the
// backend presents again. Kept apart so that Xlib's macros stay out of the shell.
#pragma once

#include <SDL.h>

#include "artwork/picture.h"

// The window manager's frame around the client area.
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// Asks the window manager, while the window is still hidden, which frame it will put around it
// (_NET_REQUEST_FRAME_EXTENTS); the answer arrives as the window's _NET_FRAME_EXTENTS while the
// backend goes on. False when the window is not an X11 window or no window manager that answers
// such requests runs.
bool AskX11WindowFrame(SDL_Window* window);

// The frame the window manager announced, waiting for its answer for at most 200 ms. False when
// none came; without a window manager there is no frame at all.
bool ReadX11WindowFrame(SDL_Window* window, WindowFrame& frame);

// Moves the hidden window so that the window manager maps its frame's top-left corner at (x, y):
// with the north-west gravity of SDL's windows a window manager takes a hidden window's position
// as its frame's. Without a window manager the frame is the client area.
void MoveX11HiddenWindowFrame(SDL_Window* window, int x, int y);

// Until the backend has put its picture up, the X server paints the window itself from its
// background whenever it exposes it, and SDL's windows have none (the screen keeps whatever was
// there, black on a fresh screen). Before the map the window gets the canvas, as the first
// present would show it, as its background: the server paints it at the very moment the window
// becomes viewable, with or without a window manager, before the client has drawn anything. (A
// window manager's wait for the client's first frame, the extended _NET_WM_SYNC_REQUEST, would
// cover only the managers that speak it, and a window that is not yet viewable keeps nothing of
// what the client draws.) The pixels go to the server through shared memory where it offers it,
// and that memory is let go before the call returns.
bool HoldX11FirstFrame(SDL_Window* window, const Picture& canvas);

// Before a size change: the window keeps its picture in its top-left corner and the rest becomes
// white (north-west bit gravity and a white background), which is what the canvas shows after
// its resize, until the backend presents at the new size.
bool HoldX11PictureAtResize(SDL_Window* window);

// Once the backend's own picture is up, the window goes back to no background, so that an
// exposure never shows anything but the backend's own repaint. After the first map that is at the
// first exposure, when the window has become viewable and the server has painted it (a window
// manager may map its frame a while after the window); after a size change at the next present.
void ReleaseX11HeldFrame(SDL_Window* window);
