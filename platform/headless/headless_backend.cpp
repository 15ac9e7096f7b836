// The headless backend: an in-memory window and screen under the shell front, with scripted input
// and a fake clock, for running the whole game in a test.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/headless/headless.h"
#include "platform/shell_backend.h"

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

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

// What the window system would know of the window; gone with the window.
struct HeadlessWindowRecord {
  bool visible = false;
  int clientWidth = 0;
  int clientHeight = 0;
  WindowPosition position;
  std::string title;
  int presents = 0;
  PictureArea lastPresent;
  int paintsLet = 0;
  Picture screen;
};

// The error box and the clock outlive the window until the next reset.
struct HeadlessBackend {
  HeadlessWindowRecord window;
  bool errorShown = false;
  std::string errorTitle;
  std::string errorText;
  int64_t clockMs = 0;
  HeadlessFailures failures;
  std::deque<ScriptedInput> script;
};

HeadlessBackend backend;

void ReportScriptedInput(const ScriptedInput& item) {
  switch (item.kind) {
    case InputKind::Event:
      ReportGameEvent(item.event);
      break;
    case InputKind::KeyPress:
      ReportKeyPress(item.key);
      break;
    case InputKind::ButtonPress:
      ReportButtonPress(item.button, item.x, item.y);
      break;
    case InputKind::ButtonRelease:
      ReportButtonRelease(item.button, item.x, item.y);
      break;
  }
}

void QueueScripted(const ScriptedInput& item) {
  backend.script.push_back(item);
}

// The screen takes the canvas's size at a present of another size, as a window surface does.
void CopyAreaToScreen(const Picture& canvas, const PictureArea& area) {
  Picture& screen = backend.window.screen;
  if (screen.width != canvas.width || screen.height != canvas.height) {
    CreateSolidPicture(screen, canvas.width, canvas.height, 0, 0, 0);
  }
  const size_t bytes = static_cast<size_t>(area.right - area.left) * 3;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(PixelAt(screen, area.left, y), PixelAt(canvas, area.left, y), bytes);
  }
}

}  // namespace

void ResetHeadlessShell() {
  CloseGameWindow();
  backend = HeadlessBackend{};
}

void SetHeadlessFailures(const HeadlessFailures& failures) {
  backend.failures = failures;
}

void MoveHeadlessWindow(int x, int y) {
  backend.window.position = WindowPosition{x, y};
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
  const ShellState& front = FrontShellState();
  return HeadlessWindowState{
      .open = front.windowOpen,
      .visible = backend.window.visible,
      .clientWidth = backend.window.clientWidth,
      .clientHeight = backend.window.clientHeight,
      .position = backend.window.position,
      .title = backend.window.title,
      .timers = front.timers,
      .shortcuts = front.shortcuts,
      .drawingPasses = front.passesEnded,
      .grabHeld = front.grabHeld,
      .presents = backend.window.presents,
      .lastPresent = backend.window.lastPresent,
      .paintsLet = backend.window.paintsLet,
      .errorShown = backend.errorShown,
      .errorTitle = backend.errorTitle,
      .errorText = backend.errorText,
      .clockMs = backend.clockMs,
  };
}

const Picture& HeadlessScreen() {
  return backend.window.screen;
}

bool OpenBackendWindow(int width, int height, const std::string& title) {
  if (backend.failures.openWindow) {
    return false;
  }
  backend.window = HeadlessWindowRecord{};
  backend.window.clientWidth = width;
  backend.window.clientHeight = height;
  // The headless frame has no borders: the outer size is the client size.
  backend.window.position = CentredWindowPosition(ScreenWidth, ScreenHeight, width, height);
  backend.window.title = title;
  return true;
}

void CloseBackendWindow() {
  backend.window = HeadlessWindowRecord{};
  backend.script.clear();
}

ClientSize BackendClientSize() {
  return ClientSize{backend.window.clientWidth, backend.window.clientHeight};
}

void ResizeBackendWindow(int width, int height) {
  backend.window.clientWidth = width;
  backend.window.clientHeight = height;
}

void ShowBackendWindow() {
  backend.window.visible = true;
  ReportRepaintRequest();
}

void LetBackendPaint() {
  ++backend.window.paintsLet;
}

bool PlaceBackendCanvas(int /*width*/, int /*height*/) {
  return !backend.failures.createCanvas;
}

// The canvas as the screen shows it; the face colour beside it is not kept.
bool PresentBackendCanvas(const Picture& canvas) {
  if (canvas.pixels == nullptr) {
    return backend.window.visible;
  }
  return PresentBackendArea(canvas, PictureArea{0, 0, canvas.width, canvas.height});
}

bool PresentBackendArea(const Picture& canvas, const PictureArea& area) {
  if (!backend.window.visible) {
    return false;
  }
  CopyAreaToScreen(canvas, area);
  ++backend.window.presents;
  backend.window.lastPresent = area;
  return true;
}

// One scripted input at a time; a wait with a time limit passes that time on the fake clock, and
// a wait without end, with nothing left to report, is a close request.
bool WaitForBackendInput(int timeoutMs) {
  if (!backend.script.empty()) {
    const ScriptedInput item = backend.script.front();
    backend.script.pop_front();
    ReportScriptedInput(item);
    return true;
  }
  if (timeoutMs < 0) {
    ReportCloseRequest();
    return true;
  }
  backend.clockMs += timeoutMs;
  return false;
}

bool StartBackendGrab() {
  return true;
}

void EndBackendGrab() {}

void ShowBackendErrorBox(const std::string& title, const std::string& text) {
  backend.errorShown = true;
  backend.errorTitle = title;
  backend.errorText = text;
}

int64_t BackendNowMs() {
  return backend.clockMs;
}
