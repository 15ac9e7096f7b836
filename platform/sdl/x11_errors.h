// The SDL backend's reaches into Xlib's error handling, kept apart so that Xlib's macros stay out
// of the backend.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

// Makes Xlib pass over the harmless error of SDL's late wake-up (see x11_errors.cpp); every other
// X error still goes to the handler installed before. Call before SDL starts its video.
void IgnoreLateWakeUpErrors();

// From now on the window's end on the X server from outside ends the game as its close request
// does: the display's connection lost (the server ended, or it cut the program off), or the
// window destroyed by another client (its DestroyNotify, or an error that names it as missing).
// The close request is reported once to the shell front, and Xlib's reaction to a lost
// connection, the end of the process with exit code 1, is replaced by nothing: Xlib calls on the
// lost connection then do nothing, and those on the missing window report errors that are passed
// over. Call after IgnoreLateWakeUpErrors, once the window exists.
void EndOnX11WindowLoss(SDL_Window* window);

// A DestroyNotify of the watched window among SDL's window-system messages.
void TakeX11Message(const SDL_SysWMmsg& message);

// True once the watched window is lost: closing then must not go through SDL's own, which waits
// for the window to be unmapped (for ever, once it is gone) and reaches the display again (where
// SDL's second connection to a lost display would meet the loss with Xlib's exit).
bool X11WindowLost();

// No window is watched any more; the backend closes its window.
void ForgetX11Window();
