// Test control of the headless shell: the same shell operations on an in-memory canvas, with
// input that a test queues and a fake clock, so the whole game runs without a window system.
//
// WaitEvent here returns the oldest pending event; when none is pending it translates the next
// queued input (key presses and mouse buttons go through the same shortcut table and click rule
// as on screen); when no input is left and a timer runs, it moves the fake clock to the earliest
// deadline and returns that tick; when nothing at all is left it returns CloseRequest, so a
// scripted game always ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/shell.h"
#include "platform/shell_core.h"

struct HeadlessFailures {
  bool openWindow = false;
  bool createCanvas = false;
  bool beginDrawing = false;
};

// A snapshot of the headless shell for a test to look at.
struct HeadlessWindowState {
  bool open = false;
  bool visible = false;
  int clientWidth = 0;
  int clientHeight = 0;
  WindowPosition position;  // the frame's top-left corner on the screen
  std::string title;
  TimerSet timers;
  ShortcutTable shortcuts;
  int drawingPasses = 0;  // completed since the last reset
  bool errorShown = false;
  std::string errorTitle;
  std::string errorText;
  int64_t clockMs = 0;
};

// Closes everything, empties the queues, clears the failure switches and the error box, sets the
// clock to 0 and the screen to 1920 x 1080.
void ResetHeadlessShell();
void SetHeadlessFailures(const HeadlessFailures& failures);
void SetHeadlessScreen(int width, int height);
// The user dragging the window: its frame's top-left corner goes to (x, y).
void MoveHeadlessWindow(int x, int y);

// Input, taken by WaitEvent in the order queued.
void QueueHeadlessEvent(const GameEvent& event);
// A key code with ShiftKey, CtrlKey and AltKey bits for the modifiers held.
void QueueHeadlessKeyPress(uint32_t key);
void QueueHeadlessButtonPress(MouseButton button, int x, int y);
void QueueHeadlessButtonRelease(MouseButton button, int x, int y);
// A left press and release at the same canvas point.
void QueueHeadlessClick(int x, int y);

HeadlessWindowState HeadlessWindow();
