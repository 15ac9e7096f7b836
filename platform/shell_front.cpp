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

bool InputWaits() {
  return !front.events.empty() || BackendInputWaits();
}

// The whole client area from the canvas, which holds no pixels while there is no canvas; where
// the screen could not take it, all of it stays due.
void PresentCanvas() {
  front.wholeScreenDue = !PresentBackendCanvas(front.canvas);
  if (!front.wholeScreenDue) {
    ReleaseHeldPasses(front.held, PictureArea{}, BackendNowMs());
  }
}

// The area with the passes held back before it.
void PresentArea(const PictureArea& area) {
  const PictureArea shown = ReleaseHeldPasses(front.held, area, BackendNowMs());
  if (!IsEmptyArea(shown) && !PresentBackendArea(front.canvas, shown)) {
    front.wholeScreenDue = true;
  }
}

void PresentPass() {
  const PictureArea area = AreaToPresent(front);
  if (area == PictureArea{0, 0, front.canvas.width, front.canvas.height}) {
    PresentCanvas();
  } else if (IsEmptyArea(area)) {
    return;
  } else if (HeldPassesAreDue(front.held, InputWaits(), BackendNowMs())) {
    PresentArea(area);
  } else {
    HoldPass(front.held, area);
  }
}

void PresentHeldPasses() {
  if (!IsEmptyArea(front.held.area) && HeldPassesAreDue(front.held, InputWaits(), BackendNowMs())) {
    PresentArea(PictureArea{});
  }
}

// The screen is up to date whenever the shell waits for input. An event reported counts as input
// come, whatever the backend answers (SDL's filter takes input before its queue).
bool WaitForInput(int timeoutMs) {
  PresentHeldPasses();
  const size_t pending = front.events.size();
  return WaitForBackendInput(timeoutMs) || front.events.size() > pending;
}

// The window system's capture follows the click rule's grab at once, so that the pointer is never
// held after the release that ended the grab, while the game handles the click.
void MatchCaptureToGrab() {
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
  if (EndingSignalCameBeforeWindow()) {
    QueueCloseRequest(front);
  }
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
  PresentCanvas();
  return true;
}

Picture* BeginCanvasDrawing() {
  return BeginShellDrawing(front);
}

void EndCanvasDrawing() {
  if (EndShellDrawing(front)) {
    PresentPass();
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  if (AddShellShortcut(front, key, command)) {
    UpdateBackendShortcuts(front.shortcuts);
  }
}

void ShowGameWindow() {
  if (front.windowOpen) {
    ShowBackendWindow();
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
  if (front.wholeScreenDue && HasCanvas(front)) {
    PresentCanvas();
  }
  for (;;) {
    if (std::optional<GameEvent> event = NextPendingEvent(front)) {
      return *event;
    }
    if (WaitForInput(0) || QueueFrontTimerTicks()) {
      continue;
    }
    WaitForInput(WaitTimeoutMs());
  }
}

void ResizeGameWindow(int width, int height) {
  if (front.windowOpen) {
    ResizeBackendWindow(width, height);
    front.wholeScreenDue = true;
  }
}

void ResizeCanvas(int width, int height) {
  if (ResizeShellCanvas(front, width, height)) {
    PlaceBackendCanvas(front.canvas.width, front.canvas.height);
    PresentCanvas();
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
  PressKey(front, pressedKey);
}

void ReportButtonsDown(const std::array<bool, 3>& down) {
  front.clicks.down = down;
}

void ReportButtonPress(MouseButton button, int x, int y) {
  PressMouseButton(front, button, x, y);
  MatchCaptureToGrab();
}

void ReportButtonRelease(MouseButton button, int x, int y) {
  ReleaseMouseButton(front, button, x, y);
  MatchCaptureToGrab();
}

void ReportGrabLoss() {
  LoseGrab(front);
  front.grabHeld = false;
}

void ReportCloseRequest() {
  QueueCloseRequest(front);
}

void ReportShortcutCommand(uint16_t command) {
  QueueShortcutCommand(front, command);
}

void ReportTimerTick(int32_t number) {
  QueueTimerTick(front, number);
}

void ReportRepaintRequest() {
  if (front.windowOpen) {
    PresentCanvas();
  }
}

void ReportGameEvent(const GameEvent& event) {
  front.events.push_back(event);
}

const ShellState& FrontShellState() {
  return front;
}
