// The headless shell: the shell operations on an in-memory window and canvas, with scripted input
// and a fake clock, on the same core as the SDL shell.
#include <deque>
#include <utility>

#include "platform/headless.h"

namespace {

// Every operation works on one static record holding the shared core state, an in-memory window, a
// script of inputs and a fake clock. The Queue functions only append to the script. WaitEvent
// feeds the core one item at a time and first empties the core's event queue, so the shortcuts and
// canvas in force when an item is taken decide what it becomes. Timers get their turn once the
// script is empty, which makes a run repeatable whatever the real time.
enum class InputKind { Event, KeyPress, ButtonPress, ButtonRelease };

// Which fields count depends on kind: event for Event, key for KeyPress, and button with x and y
// for the two button kinds. The rest keep their defaults.
struct ScriptedInput {
  InputKind kind = InputKind::Event;
  GameEvent event = {};
  uint32_t key = 0;
  MouseButton button = MouseButton::Left;
  int x = 0;
  int y = 0;
};

constexpr int DefaultScreenWidth = 1920;
constexpr int DefaultScreenHeight = 1080;

// What the window system would know of the window; gone with the window.
struct HeadlessWindowRecord {
  bool visible = false;
  int clientWidth = 0;
  int clientHeight = 0;
  WindowPosition position;
  std::string title;
};

// The passes, the error box and the clock outlive the window until the next reset.
struct HeadlessShell {
  ShellState core;
  HeadlessWindowRecord window;
  int drawingPasses = 0;
  bool errorShown = false;
  std::string errorTitle;
  std::string errorText;
  int64_t clockMs = 0;
  HeadlessFailures failures;
  // Read when a window opens, to centre it; a later change does not move an open window.
  int screenWidth = DefaultScreenWidth;
  int screenHeight = DefaultScreenHeight;
  std::deque<ScriptedInput> script;
};

HeadlessShell shell;

// An Event item goes straight into the core's queue, past the shortcut table and the click rule.
// The other kinds may yield no event at all, for example a key without a shortcut.
void TakeScriptedInput(const ScriptedInput& item) {
  switch (item.kind) {
    case InputKind::Event:
      shell.core.events.push_back(item.event);
      break;
    case InputKind::KeyPress:
      TakeKeyPress(shell.core, item.key);
      break;
    case InputKind::ButtonPress:
      TakeButtonPress(shell.core, item.button, item.x, item.y);
      break;
    case InputKind::ButtonRelease:
      TakeButtonRelease(shell.core, item.button, item.x, item.y);
      break;
  }
}

void QueueScripted(const ScriptedInput& item) {
  shell.script.push_back(item);
}

}  // namespace

void ResetHeadlessShell() {
  // Closing comes first so that the core shuts its window down before the whole record is
  // overwritten.
  CloseGameWindow();
  shell = HeadlessShell{};
}

void SetHeadlessFailures(const HeadlessFailures& failures) {
  shell.failures = failures;
}

void SetHeadlessScreen(int width, int height) {
  shell.screenWidth = width;
  shell.screenHeight = height;
}

// Changes the recorded position only: no event is queued, and the next opening centres the window
// again.
void MoveHeadlessWindow(int x, int y) {
  shell.window.position = WindowPosition{x, y};
}

void QueueHeadlessEvent(const GameEvent& event) {
  QueueScripted(ScriptedInput{.kind = InputKind::Event, .event = event});
}

void QueueHeadlessKeyPress(uint32_t key) {
  QueueScripted(ScriptedInput{.kind = InputKind::KeyPress, .key = key});
}

void QueueHeadlessButtonPress(MouseButton button, int x, int y) {
  QueueScripted(ScriptedInput{.kind = InputKind::ButtonPress, .button = button, .x = x, .y = y});
}

void QueueHeadlessButtonRelease(MouseButton button, int x, int y) {
  QueueScripted(ScriptedInput{.kind = InputKind::ButtonRelease, .button = button, .x = x, .y = y});
}

void QueueHeadlessClick(int x, int y) {
  QueueHeadlessButtonPress(MouseButton::Left, x, y);
  QueueHeadlessButtonRelease(MouseButton::Left, x, y);
}

HeadlessWindowState HeadlessWindow() {
  return HeadlessWindowState{
      .open = shell.core.windowOpen,
      .visible = shell.window.visible,
      .clientWidth = shell.window.clientWidth,
      .clientHeight = shell.window.clientHeight,
      .position = shell.window.position,
      .title = shell.window.title,
      .timers = shell.core.timers,
      .shortcuts = shell.core.shortcuts,
      .drawingPasses = shell.drawingPasses,
      .errorShown = shell.errorShown,
      .errorTitle = shell.errorTitle,
      .errorText = shell.errorText,
      .clockMs = shell.clockMs,
  };
}

// A test process keeps its own signals.
void CatchEndingSignals() {}

bool OpenGameWindow(int width, int height, const std::string& title) {
  // Both refusals come before the core is touched, so a failed opening leaves an already open
  // window and its state as they were.
  if (shell.core.windowOpen || shell.failures.openWindow) {
    return false;
  }
  OpenShellWindow(shell.core);
  // The headless frame has no borders: the outer size is the client size.
  shell.window = HeadlessWindowRecord{
      .clientWidth = width,
      .clientHeight = height,
      .position = CentredWindowPosition(shell.screenWidth, shell.screenHeight, width, height),
      .title = title,
  };
  return true;
}

int WindowClientWidth() {
  return shell.window.clientWidth;
}

int WindowClientHeight() {
  return shell.window.clientHeight;
}

bool CreateCanvas(int width, int height) {
  // The failure switch is tested first, so a simulated failure never reaches the core and leaves
  // its canvas alone.
  return !shell.failures.createCanvas && CreateShellCanvas(shell.core, width, height);
}

SlotPicture* BeginCanvasDrawing() {
  return shell.failures.beginDrawing ? nullptr : BeginShellDrawing(shell.core);
}

void EndCanvasDrawing() {
  // Counts a pass only when the core reports that one ended, so a stray call adds nothing.
  if (EndShellDrawing(shell.core)) {
    ++shell.drawingPasses;
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  AddShellShortcut(shell.core, key, command);
}

void ShowGameWindow() {
  if (shell.core.windowOpen) {
    shell.window.visible = true;
  }
}

void StartTimer(int32_t number, int32_t periodMs) {
  // The fake clock is the start time, so deadlines lie on the scale that WaitEvent moves along.
  StartShellTimer(shell.core, number, periodMs, shell.clockMs);
}

void StopTimer(int32_t number) {
  StopShellTimer(shell.core, number);
}

// Scripted input first, then the earliest timer at the moment it is due; with neither left the
// game is told to close, so that a scripted game always ends.
GameEvent WaitEvent() {
  for (;;) {
    if (std::optional<GameEvent> event = TakePendingEvent(shell.core)) {
      return *event;
    }
    if (!shell.script.empty()) {
      // Copied, because pop_front destroys the element that a reference would name.
      const ScriptedInput item = shell.script.front();
      shell.script.pop_front();
      TakeScriptedInput(item);
      // Back to the queue rather than returning, since the input may have produced no event.
      continue;
    }
    const std::optional<int64_t> deadline = NextTimerDeadline(shell.core.timers);
    if (!deadline) {
      // Returned without being queued, so each further call in this state gives another close
      // request.
      return GameEvent{.kind = GameEventKind::CloseRequest};
    }
    // The clock jumps instead of waiting: at 0 with timers due at 50 and 80 it becomes 50, the due
    // tick is queued, and the next turn of the loop returns it.
    shell.clockMs = *deadline;
    QueueDueTicks(shell.core.timers, shell.clockMs, shell.core.events);
  }
}

void ResizeGameWindow(int width, int height) {
  // Without a window the size stays 0 by 0. The canvas is not resized along with the window;
  // ResizeCanvas does that.
  if (shell.core.windowOpen) {
    shell.window.clientWidth = width;
    shell.window.clientHeight = height;
  }
}

void ResizeCanvas(int width, int height) {
  ResizeShellCanvas(shell.core, width, height);
}

const ShellState& ActiveShellState() {
  return shell.core;
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  shell.errorShown = true;
  shell.errorTitle = title;
  shell.errorText = text;
}

void CloseGameWindow() {
  CloseShellWindow(shell.core);
  shell.window = HeadlessWindowRecord{};
  // Input left over from this window must not reach the next one. Input queued before an opening
  // is kept, as OpenGameWindow does not clear the script.
  shell.script.clear();
}
