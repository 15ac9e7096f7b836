// The window-system backend under the shell front (shell_front.cpp). The front defines every
// operation of shell.h once, over the one shell state, with the guards and rules; a backend
// defines only the hooks below, which the front calls only while the window is open, and reports
// the input it receives through the Report calls. The program links the SDL or the Win32 backend,
// the tests the headless one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "artwork/picture.h"
#include "platform/shell_core.h"

struct ClientSize {
  int width = 0;
  int height = 0;
};

// Hooks each backend defines.

// Creates the window hidden and centred; false leaves nothing behind. The front calls it only
// while no window is open.
bool OpenBackendWindow(int width, int height, const std::string& title);
void CloseBackendWindow();
ClientSize BackendClientSize();
// The new client size; the frame keeps its top-left corner.
void ResizeBackendWindow(int width, int height);
// Shows and activates the window; true when the whole canvas is then on the screen.
bool ShowBackendWindow();
// Gives the canvas its place in the window at that size, made at the first call; false when the
// window system cannot make it.
bool PlaceBackendCanvas(int width, int height);
// False when the canvas cannot be reached for a drawing pass now.
bool ReachBackendCanvas();
// Puts that area of the canvas on the screen unchanged, the rest of the screen as it was; an area
// that is the whole canvas also paints the face colour around it. False when nothing could be put
// up (a hidden window): the whole canvas is then still due.
bool PresentBackendArea(const Picture& canvas, const PictureArea& area);
// Waits until the window system has painted what was put up, where it paints only while the
// program waits; returns at once where a present is painted as it is put up.
void LetBackendPaint();
// Handles what the window system has delivered, waiting up to timeoutMs for it (0: only what is
// there, -1: without end), and reports it through the Report calls; true when something came.
bool WaitForBackendInput(int timeoutMs);
// The pointer grab of the click rule as the window system's own capture; false when it is refused.
bool StartBackendGrab();
void EndBackendGrab();
void ShowBackendErrorBox(const std::string& title, const std::string& text);
// The signals that end a program from outside, caught from the program's first moment where the
// platform has them (CatchEndingSignals).
void CatchBackendEndingSignals();
// The clock of the timers, in milliseconds.
int64_t BackendNowMs();
// Optional hooks: a backend whose window system has no timers or shortcut matching of its own
// links shell_plain_backend.cpp for them.

// True when the window system keeps the timers itself (Windows' window timers) and reports their
// ticks; otherwise the front waits for the deadlines of its own timer set.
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
// An event the backend already holds whole (a test's scripted one), queued as it is.
void ReportGameEvent(const GameEvent& event);

// The front's state, for reading: the repaint of a backend, the test control of the headless one.
const ShellState& FrontShellState();
