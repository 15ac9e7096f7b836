// The window-system backend under the shell front (shell_front.cpp). The front defines every
// operation of shell.h once, over the one shell state, with the guards and the rules that hold on
// every window system; a backend is its window system's calls: it defines the hooks below, which
// the front calls only while the window is open, and reports what it receives through the Report
// calls. The program links the SDL, Win32 or web backend, the tests the headless one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "artwork/picture.h"
#include "platform/shell_core.h"

// Hooks every backend defines.

// Creates the window hidden and centred; false leaves nothing behind. The front calls it only
// while no window is open.
bool OpenBackendWindow(int width, int height, const std::string& title);
void CloseBackendWindow();
ClientSize BackendClientSize();
// The new client size; the frame keeps its top-left corner.
void ResizeBackendWindow(int width, int height);
// Shows and activates the window. Its repaint (ReportRepaintRequest) puts the canvas up.
void ShowBackendWindow();
// Puts the whole client area on the screen: the canvas in its top-left corner and the face colour
// beside it (DrawClientArea), or the face colour alone where the canvas has no pixels. False when
// nothing could be put up (a hidden window).
bool PresentBackendCanvas(const Picture& canvas);
// Puts that area of the canvas, which lies within it, on the screen unchanged, and leaves the rest
// of the screen as it is; false as above.
bool PresentBackendArea(const Picture& canvas, const PictureArea& area);
// Handles what the window system has delivered, waiting up to timeoutMs for it (0: only what is
// there, -1: without end), and reports it through the Report calls; true when something came.
bool WaitForBackendInput(int timeoutMs);
// The pointer grab of the click rule as the window system's own capture; false when it is refused.
bool StartBackendGrab();
void EndBackendGrab();
void ShowBackendErrorBox(const std::string& title, const std::string& text);
// The clock of the timers, in milliseconds.
int64_t BackendNowMs();

// Hooks a backend defines only where its window system needs them; the library
// tilora_platform_hook_defaults, which every backend links, gives the rest (hook_defaults/).

// Gives the canvas its place in the window at that size, made at the first call (Windows' child
// window); false when the window system cannot make it. By default the canvas is the client area.
bool PlaceBackendCanvas(int width, int height);
// Waits until the window system has painted what was put up, where it paints only while the
// program sleeps (a web page). By default a present is on the screen as it is put up.
void LetBackendPaint();
// True when window-system input waits that the backend has not reported yet; the front then holds
// passes back (HeldPasses). By default the backend cannot tell, and no pass is held for it.
bool BackendInputWaits();
// The signals that end a program from outside, caught from the program's first moment where the
// platform has them (platform/posix/ending_signals.cpp); by default there are none.
void CatchBackendEndingSignals();
// True when such a signal came before the window opened: the front's first WaitEvent answers it
// with CloseRequest.
bool EndingSignalCameBeforeWindow();
// True when the window system keeps the timers itself (Windows' window timers) and reports their
// ticks; by default the front waits for the deadlines of its own timer set.
bool BackendKeepsTimers();
// Native timers where the backend keeps them; false when one cannot start.
bool StartBackendTimer(int32_t number, int32_t periodMs);
void StopBackendTimer(int32_t number);
// The shortcut table after every change, for a window system that matches keys itself (Windows'
// accelerator table) and then reports commands rather than key presses.
void UpdateBackendShortcuts(const ShortcutTable& table);

// What the backends report; the front runs the rules and queues the events.

void ReportKeyPress(uint32_t pressedKey);
// Which buttons are down, where the window system says so at each button message.
void ReportButtonsDown(const std::array<bool, 3>& down);
void ReportButtonPress(MouseButton button, int x, int y);
// Ends the grab, and lets go of the window system's capture, as soon as the click rule says so:
// before the game reacts to the click.
void ReportButtonRelease(MouseButton button, int x, int y);
// The window system gave the grab to another window.
void ReportGrabLoss();
void ReportCloseRequest();
void ReportShortcutCommand(uint16_t command);
void ReportTimerTick(int32_t number);
// The window system asks for the window's picture again (shown, uncovered, restored): the whole
// canvas goes up from the back buffer, without the game.
void ReportRepaintRequest();
// An event the backend already holds whole (a test's scripted one), queued as it is.
void ReportGameEvent(const GameEvent& event);

// The front's state, for reading: the test control of the headless backend, and what a backend
// needs to know of the canvas and the passes held back.
const ShellState& FrontShellState();
