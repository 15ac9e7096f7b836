// Input of the SDL backend's X connection, kept apart so that Xlib's macros stay out of the
// backend.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_Window;
struct SDL_SysWMmsg;

// True when the window is on an X display, where the calls below apply.
bool IsOnX11(SDL_Window* window);

// Makes the window's X connection drop key releases as they arrive. At every key release SDL
// looks through all of Xlib's queued events for the press of an automatic repeat, so a flood of
// keys would cost the square of its length, and Xlib would read the whole flood into its queue
// (whose entries it keeps for good). The game takes key presses only; their modifiers then come
// from the press itself (ModifierBitsOfX11KeyPress), as SDL's own modifier state follows releases.
void DropX11KeyReleases(SDL_Window* window);

// ShiftKey, CtrlKey and AltKey held at an X key press, from the state the press carries; nothing
// for any other window-system message.
std::optional<uint32_t> ModifierBitsOfX11KeyPress(const SDL_SysWMmsg& message);

// True when input of the window's connection waits: in Xlib's queue, not yet taken by SDL, or on
// the connection, not yet read.
bool X11InputWaits(SDL_Window* window);

// Waits up to timeoutMs (-1: without end) until the window's X connection has input, the
// connection ends, or a signal arrives; at once where Xlib holds input already. False, without
// waiting, where the window is not on X. SDL's own wait would go on for ever on a lost connection,
// which always reads as ready; the backend's wait returns, and the loss is then taken.
bool WaitForX11Input(SDL_Window* window, int timeoutMs);

// Gives back what a backlog of input left behind once no input is queued: the queue entries Xlib
// kept beyond a few (x11_queue.h), and then the heap pages glibc keeps freed in the middle of its
// heap. For the moment before the program waits for input.
void GiveBackX11QueueMemory(SDL_Window* window);
