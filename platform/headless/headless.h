// Test control of the headless backend: the shell front on an in-memory window and screen, with
// input that a test queues and a fake clock, so the whole game runs without a window system.
//
// WaitEvent there returns the oldest pending event; when none is pending, the backend reports the
// next queued input (key presses and mouse buttons then go through the front's shortcut table and
// click rule as on screen); when no input is left and a timer runs, the front's wait for the
// earliest deadline moves the fake clock to it and the tick follows; when nothing at all is left
// the backend reports a close request, so a scripted game always ends.
#pragma once

#include <cstdint>
#include <string>

#include "artwork/picture.h"
#include "platform/shell.h"
#include "platform/shell_core.h"

// What the window system cannot do: open the window, or give the canvas its place in it.
struct HeadlessFailures {
  bool openWindow = false;
  bool createCanvas = false;
};

// A snapshot of the headless window for a test to look at.
struct HeadlessWindowState {
  bool open = false;
  bool visible = false;
  int clientWidth = 0;
  int clientHeight = 0;
  WindowPosition position;  // the frame's top-left corner on the screen
  std::string title;
  TimerSet timers;
  ShortcutTable shortcuts;
  int drawingPasses = 0;  // ended since the window opened
  bool grabHeld = false;  // the window system's capture for the click rule's grab
  int presents = 0;       // areas put on the screen since the window opened
  PictureArea lastPresent;
  int paintsLet = 0;  // times the game let the window paint since it opened
  bool errorShown = false;
  std::string errorTitle;
  std::string errorText;
  int64_t clockMs = 0;
};

// Closes everything, empties the queues, clears the failure switches and the error box, and sets
// the clock to 0; the screen is 1920 x 1080.
void ResetHeadlessShell();
void SetHeadlessFailures(const HeadlessFailures& failures);
// The user dragging the window: its frame's top-left corner goes to (x, y).
void MoveHeadlessWindow(int x, int y);

// Input, reported by WaitEvent in the order queued.
void QueueHeadlessEvent(const GameEvent& event);
// A key code with ShiftKey, CtrlKey and AltKey bits for the modifiers held.
void QueueHeadlessKeyPress(uint32_t key);
void QueueHeadlessButtonPress(MouseButton button, int x, int y);
void QueueHeadlessButtonRelease(MouseButton button, int x, int y);
// A left press and release at the same canvas point.
void QueueHeadlessClick(int x, int y);

HeadlessWindowState HeadlessWindow();
// What the screen shows of the canvas: every area the front put up, copied at the time; no pixels
// before the first present of a canvas.
const Picture& HeadlessScreen();
