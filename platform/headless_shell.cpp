// The headless shell: the shell operations on an in-memory window and canvas, with scripted input
// and a fake clock, built on the same core as the SDL shell.
#include <deque>
#include <utility>

#include "platform/headless.h"

namespace {

enum class InputKind { Event, KeyPress, ButtonPress, ButtonRelease };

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

// The window record holds only what the window owns; passes, the error box and the clock outlive
// it until the next reset.
struct HeadlessShell {
  HeadlessWindowState window;
  int drawingPasses = 0;
  bool errorShown = false;
  std::string errorTitle;
  std::string errorText;
  int64_t clockMs = 0;
  HeadlessFailures failures;
  int screenWidth = DefaultScreenWidth;
  int screenHeight = DefaultScreenHeight;
  ShellInput input;
  Canvas canvas;
  std::deque<ScriptedInput> script;
};

HeadlessShell shell;

void TakeScriptedInput(const ScriptedInput& item) {
  const int width = CanvasWidth();
  const int height = CanvasHeight();
  switch (item.kind) {
    case InputKind::Event:
      shell.input.events.push_back(item.event);
      break;
    case InputKind::KeyPress:
      TakeKeyPress(shell.input, item.key);
      break;
    case InputKind::ButtonPress:
      TakeButtonPress(shell.input, item.button, item.x, item.y, width, height);
      break;
    case InputKind::ButtonRelease:
      TakeButtonRelease(shell.input, item.button, item.x, item.y, width, height);
      break;
  }
}

void QueueScripted(const ScriptedInput& item) {
  shell.script.push_back(item);
}

}  // namespace

void ResetHeadlessShell() {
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
  HeadlessWindowState state = shell.window;
  state.timers = shell.input.timers;
  state.shortcuts = shell.input.shortcuts;
  state.drawingPasses = shell.drawingPasses;
  state.errorShown = shell.errorShown;
  state.errorTitle = shell.errorTitle;
  state.errorText = shell.errorText;
  state.clockMs = shell.clockMs;
  return state;
}

bool OpenGameWindow(int width, int height, const std::string& title) {
  if (shell.window.open || shell.failures.openWindow) {
    return false;
  }
  HeadlessWindowState& window = shell.window;
  window.open = true;
  window.visible = false;
  window.clientWidth = width;
  window.clientHeight = height;
  window.title = title;
  // The headless frame has no borders: the outer size is the client size.
  window.position = CentredWindowPosition(shell.screenWidth, shell.screenHeight, width, height);
  shell.input = ShellInput{};
  InstallDefaultShortcuts(shell.input.shortcuts);
  return true;
}

int WindowClientWidth() {
  return shell.window.open ? shell.window.clientWidth : 0;
}

int WindowClientHeight() {
  return shell.window.open ? shell.window.clientHeight : 0;
}

bool CreateCanvas(int width, int height) {
  if (!shell.window.open || shell.failures.createCanvas || HasCanvas(shell.canvas)) {
    return false;
  }
  return CreateCanvasBuffer(shell.canvas.buffer, width, height);
}

bool BeginCanvasDrawing() {
  return !shell.failures.beginDrawing && OpenDrawingPass(shell.canvas);
}

void EndCanvasDrawing() {
  if (CloseDrawingPass(shell.canvas)) {
    ++shell.drawingPasses;
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  if (shell.window.open) {
    AddShortcutEntry(shell.input.shortcuts, key, command);
  }
}

void ShowGameWindow() {
  if (shell.window.open) {
    shell.window.visible = true;
  }
}

void StartTimer(int32_t number, int32_t periodMs) {
  if (shell.window.open) {
    StartTimerAt(shell.input.timers, number, periodMs, shell.clockMs);
  }
}

void StopTimer(int32_t number) {
  StopTimerNumber(shell.input.timers, number);
}

GameEvent WaitEvent() {
  for (;;) {
    if (std::optional<GameEvent> event = TakeOldestEvent(shell.input.events)) {
      return *event;
    }
    if (!shell.window.open) {
      return GameEvent{.kind = GameEventKind::CloseRequest};
    }
    if (!shell.script.empty()) {
      const ScriptedInput item = shell.script.front();
      shell.script.pop_front();
      TakeScriptedInput(item);
      continue;
    }
    const std::optional<int64_t> deadline = NextTimerDeadline(shell.input.timers);
    if (!deadline) {
      return GameEvent{.kind = GameEventKind::CloseRequest};
    }
    shell.clockMs = *deadline;
    QueueDueTicks(shell.input.timers, shell.clockMs, shell.input.events);
  }
}

void ResizeGameWindow(int width, int height) {
  if (shell.window.open) {
    shell.window.clientWidth = width;
    shell.window.clientHeight = height;
  }
}

void ResizeCanvas(int width, int height) {
  if (HasCanvas(shell.canvas) && !shell.canvas.drawing) {
    ResizeCanvasBuffer(shell.canvas.buffer, width, height);
  }
}

const Canvas& ActiveCanvas() {
  return shell.canvas;
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  shell.errorShown = true;
  shell.errorTitle = title;
  shell.errorText = text;
}

void CloseGameWindow() {
  CloseDrawingPass(shell.canvas);
  shell.canvas = Canvas{};
  shell.input = ShellInput{};
  shell.script.clear();
  shell.window = HeadlessWindowState{};
}
