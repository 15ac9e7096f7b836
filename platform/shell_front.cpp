// The shell front: every operation of shell.h, once, over the one shell state, with the guards
// and rules that hold on every window system; the backend linked with it (shell_backend.h) adds
// only the window-system calls.
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/shell.h"
#include "platform/shell_backend.h"
#include "platform/shell_core.h"

namespace {

ShellState front;

PictureArea WholeCanvas() {
  return PictureArea{0, 0, front.canvas.width, front.canvas.height};
}

// Puts the area up; where the screen could not take it, all of the canvas stays due.
void PresentArea(const PictureArea& area) {
  if (IsEmptyArea(area)) {
    return;
  }
  const bool whole = area == WholeCanvas();
  if (PresentBackendArea(front.canvas, area)) {
    front.wholeScreenDue = front.wholeScreenDue && !whole;
  } else {
    front.wholeScreenDue = true;
  }
}

void PresentWholeCanvas() {
  if (HasCanvas(front)) {
    PresentArea(WholeCanvas());
  }
}

// The window system's capture follows the click rule's grab at once, so that the pointer is never
// held after the release that ended the grab, while the game handles the click.
void FollowGrab() {
  if (front.clicks.grabbed && !front.grabHeld) {
    front.grabHeld = StartBackendGrab();
  } else if (!front.clicks.grabbed && front.grabHeld) {
    front.grabHeld = false;
    EndBackendGrab();
  }
}

// Milliseconds until the earliest deadline of the front's timers; -1 (no end) when none runs.
int WaitTimeoutMs() {
  const std::optional<int64_t> deadline = NextTimerDeadline(front.timers);
  if (BackendKeepsTimers() || !deadline) {
    return -1;
  }
  return static_cast<int>(std::clamp<int64_t>(*deadline - BackendNowMs(), 0, INT_MAX));
}

// True when a tick of the front's own timers is now pending.
bool QueueFrontTimerTicks() {
  if (BackendKeepsTimers()) {
    return false;
  }
  QueueDueTicks(front.timers, BackendNowMs(), front.events);
  return !front.events.empty();
}

}  // namespace

bool OpenGameWindow(int width, int height, const std::string& title) {
  if (front.windowOpen || !OpenBackendWindow(width, height, title)) {
    return false;
  }
  OpenShellWindow(front);
  UpdateBackendShortcuts(front.shortcuts);
  return true;
}

int WindowClientWidth() {
  return front.windowOpen ? BackendClientSize().width : 0;
}

int WindowClientHeight() {
  return front.windowOpen ? BackendClientSize().height : 0;
}

bool CreateCanvas(int width, int height) {
  if (!CreateShellCanvas(front, width, height)) {
    return false;
  }
  if (!PlaceBackendCanvas(front.canvas.width, front.canvas.height)) {
    front.canvas = Picture{};
    return false;
  }
  PresentWholeCanvas();
  return true;
}

Picture* BeginCanvasDrawing() {
  if (!HasCanvas(front) || !ReachBackendCanvas()) {
    return nullptr;
  }
  return BeginShellDrawing(front);
}

// Only the pass's changed area goes up where the screen shows the rest already.
void EndCanvasDrawing() {
  if (EndShellDrawing(front)) {
    PresentArea(AreaToPresent(front));
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  if (AddShellShortcut(front, key, command)) {
    UpdateBackendShortcuts(front.shortcuts);
  }
}

void ShowGameWindow() {
  if (front.windowOpen && ShowBackendWindow()) {
    front.wholeScreenDue = false;
  }
}

void StartTimer(int32_t number, int32_t periodMs) {
  const std::optional<RunningTimer> timer =
      StartShellTimer(front, number, periodMs, front.windowOpen ? BackendNowMs() : 0);
  if (timer && !StartBackendTimer(number, timer->periodMs)) {
    StopShellTimer(front, number);
  }
}

void StopTimer(int32_t number) {
  StopShellTimer(front, number);
  if (front.windowOpen) {
    StopBackendTimer(number);
  }
}

// Window-system input is taken before due timer ticks, as a message loop gives timers the lowest
// priority. Without a window, NextPendingEvent answers CloseRequest.
GameEvent WaitEvent() {
  if (front.wholeScreenDue) {
    PresentWholeCanvas();
  }
  for (;;) {
    if (std::optional<GameEvent> event = NextPendingEvent(front)) {
      return *event;
    }
    if (WaitForBackendInput(0) || QueueFrontTimerTicks()) {
      continue;
    }
    WaitForBackendInput(WaitTimeoutMs());
  }
}

void ResizeGameWindow(int width, int height) {
  if (front.windowOpen) {
    ResizeBackendWindow(width, height);
    front.wholeScreenDue = true;
  }
}

// The new buffer, the old picture in its top-left corner on white, goes up at once.
void ResizeCanvas(int width, int height) {
  if (ResizeShellCanvas(front, width, height)) {
    PlaceBackendCanvas(front.canvas.width, front.canvas.height);
    PresentWholeCanvas();
  }
}

void LetWindowPaint() {
  if (front.windowOpen) {
    LetBackendPaint();
  }
}

int CanvasWidth() {
  return HasCanvas(front) ? front.canvas.width : 0;
}

int CanvasHeight() {
  return HasCanvas(front) ? front.canvas.height : 0;
}

const Picture* CanvasPicture() {
  return HasCanvas(front) ? &front.canvas : nullptr;
}

void CatchEndingSignals() {
  CatchBackendEndingSignals();
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  ShowBackendErrorBox(title, text);
}

void CloseGameWindow() {
  if (!front.windowOpen) {
    return;
  }
  if (front.grabHeld) {
    EndBackendGrab();
  }
  CloseBackendWindow();
  CloseShellWindow(front);
}

void ReportKeyPress(uint32_t pressedKey) {
  ApplyKeyPress(front, pressedKey);
}

void ReportButtonsDown(const std::array<bool, 3>& down) {
  front.clicks.down = down;
}

void ReportButtonPress(MouseButton button, int x, int y) {
  ApplyButtonPress(front, button, x, y);
  FollowGrab();
}

void ReportButtonRelease(MouseButton button, int x, int y) {
  ApplyButtonRelease(front, button, x, y);
  FollowGrab();
}

void ReportGrabLoss() {
  ApplyGrabLoss(front);
  front.grabHeld = false;
}

void ReportCloseRequest() {
  ApplyCloseRequest(front);
}

void ReportShortcutCommand(uint16_t command) {
  ApplyShortcutCommand(front, command);
}

void ReportTimerTick(int32_t number) {
  ApplyTimerTick(front, number);
}

void ReportGameEvent(const GameEvent& event) {
  front.events.push_back(event);
}

const ShellState& FrontShellState() {
  return front;
}
