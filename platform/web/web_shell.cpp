// The web shell: the game's window as a canvas element of the page, with the shell's own back
// buffer put on it as image data, input taken from the page's events by the shared core, and
// the wait for input as an asynchronous sleep (Asyncify), so that the game's loop stays a loop.
#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "artwork/catalogue.h"
#include "platform/shell.h"
#include "platform/shell_core.h"
#include "platform/web/web_page.h"

namespace {

// The window face colour #F0F0F0, shown where the canvas does not cover the client area.
constexpr uint8_t FaceLevel = 0xF0;

struct WebShell {
  bool open = false;
  bool shown = false;
  int clientWidth = 0;
  int clientHeight = 0;
  // The client area as the page's image data: four bytes a pixel, top row first.
  std::vector<uint8_t> screen;
  ShellState core;
};

WebShell shell;

int64_t NowMs() {
  return static_cast<int64_t>(emscripten_get_now());
}

int ScreenPitch() {
  return shell.clientWidth * 4;
}

void FillScreenWithFace() {
  shell.screen.assign(static_cast<size_t>(shell.clientWidth) * shell.clientHeight * 4, FaceLevel);
  for (size_t alpha = 3; alpha < shell.screen.size(); alpha += 4) {
    shell.screen[alpha] = 0xFF;
  }
}

// The part of an area of the canvas that lies in the client area.
PictureArea ShownPart(const PictureArea& area) {
  return PictureArea{area.left, area.top, std::min(area.right, shell.clientWidth),
                     std::min(area.bottom, shell.clientHeight)};
}

void PutScreenArea(const PictureArea& area) {
  if (IsEmptyArea(area)) {
    return;
  }
  TiloraPagePutArea(shell.screen.data(), shell.clientWidth, shell.clientHeight, area.left, area.top,
                    area.right, area.bottom);
}

// Puts the whole back buffer on the page in one step, the face colour around it.
void PresentCanvas() {
  if (!shell.shown) {
    return;
  }
  FillScreenWithFace();
  if (HasCanvas(shell.core)) {
    const PictureArea canvas{0, 0, shell.core.canvas.width, shell.core.canvas.height};
    const PictureArea shown = ShownPart(canvas);
    if (!IsEmptyArea(shown)) {
      CopyCanvasAreaToRgba(shell.core.canvas, shown, shell.screen.data(), ScreenPitch());
    }
  }
  PutScreenArea(PictureArea{0, 0, shell.clientWidth, shell.clientHeight});
  shell.core.wholeScreenDue = false;
}

// After a pass: the pass's changed area where the page already shows the rest of the buffer.
void PresentPass() {
  if (!shell.shown || shell.core.wholeScreenDue) {
    shell.core.wholeScreenDue = true;
    PresentCanvas();
    return;
  }
  const PictureArea shown = ShownPart(AreaToPresent(shell.core));
  if (IsEmptyArea(shown)) {
    return;
  }
  CopyCanvasAreaToRgba(shell.core.canvas, shown, shell.screen.data(), ScreenPitch());
  PutScreenArea(shown);
}

MouseButton ButtonOf(int32_t button) {
  switch (button) {
    case 1:
      return MouseButton::Right;
    case 2:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

// Hands every input the page has gathered to the core, in the order it came.
void TakePageInput() {
  PageInput input;
  while (TiloraPageTakeInput(&input) != 0) {
    switch (static_cast<PageInputKind>(input.kind)) {
      case PageInputKind::ButtonPress:
        TakeButtonPress(shell.core, ButtonOf(input.button), input.x, input.y);
        break;
      case PageInputKind::ButtonRelease:
        TakeButtonRelease(shell.core, ButtonOf(input.button), input.x, input.y);
        break;
      case PageInputKind::KeyPress:
        TakeKeyPress(shell.core, static_cast<uint32_t>(input.key));
        break;
      case PageInputKind::Close:
        TakeCloseRequest(shell.core);
        break;
    }
  }
}

// Milliseconds until the earliest timer deadline; -1 (wait without end) when no timer runs.
int WaitTimeoutMs() {
  const std::optional<int64_t> deadline = NextTimerDeadline(shell.core.timers);
  if (!deadline) {
    return -1;
  }
  return static_cast<int>(std::clamp<int64_t>(*deadline - NowMs(), 0, INT_MAX));
}

}  // namespace

bool OpenGameWindow(int width, int height, const std::string& title) {
  if (shell.open) {
    return false;
  }
  const WindowPosition place =
      CentredWindowPosition(TiloraPageViewWidth(), TiloraPageViewHeight(), width, height);
  const EmbeddedPicture icon = ProgramIcon();
  if (TiloraPageOpenWindow(width, height, place.x, place.y, title.c_str(), icon.bytes,
                           static_cast<int>(icon.length)) == 0) {
    return false;
  }
  shell.open = true;
  shell.clientWidth = width;
  shell.clientHeight = height;
  OpenShellWindow(shell.core);
  return true;
}

int WindowClientWidth() {
  return shell.open ? shell.clientWidth : 0;
}

int WindowClientHeight() {
  return shell.open ? shell.clientHeight : 0;
}

bool CreateCanvas(int width, int height) {
  if (!CreateShellCanvas(shell.core, width, height)) {
    return false;
  }
  PresentCanvas();
  return true;
}

SlotPicture* BeginCanvasDrawing() {
  return BeginShellDrawing(shell.core);
}

void EndCanvasDrawing() {
  if (EndShellDrawing(shell.core)) {
    PresentPass();
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  AddShellShortcut(shell.core, key, command);
}

void ShowGameWindow() {
  if (!shell.open) {
    return;
  }
  TiloraPageShowWindow();
  shell.shown = true;
  PresentCanvas();
}

void StartTimer(int32_t number, int32_t periodMs) {
  StartShellTimer(shell.core, number, periodMs, NowMs());
}

void StopTimer(int32_t number) {
  StopShellTimer(shell.core, number);
}

// Page input is taken before due timer ticks, as a message loop gives timers the lowest
// priority. The page's events arrive only while the game sleeps in TiloraPageWaitForInput.
GameEvent WaitEvent() {
  if (shell.core.wholeScreenDue) {
    PresentCanvas();
  }
  for (;;) {
    if (std::optional<GameEvent> event = TakePendingEvent(shell.core)) {
      return *event;
    }
    TakePageInput();
    QueueDueTicks(shell.core.timers, NowMs(), shell.core.events);
    if (shell.core.events.empty()) {
      TiloraPageWaitForInput(WaitTimeoutMs());
    }
  }
}

// The canvas element keeps its top-left corner on the page.
void ResizeGameWindow(int width, int height) {
  if (!shell.open) {
    return;
  }
  TiloraPageResizeWindow(width, height);
  shell.clientWidth = width;
  shell.clientHeight = height;
  shell.core.wholeScreenDue = true;
}

void ResizeCanvas(int width, int height) {
  ResizeShellCanvas(shell.core, width, height);
}

const ShellState& ActiveShellState() {
  return shell.core;
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  TiloraPageShowErrorBox(title.c_str(), text.c_str());
}

void CloseGameWindow() {
  if (!shell.open) {
    return;
  }
  TiloraPageCloseWindow();
  shell = WebShell{};
}
