// The shell state record and the rules on it that hold whatever the window system.
#include "platform/shell_core.h"

#include <algorithm>

// The whole record is replaced, so events, timers and a canvas from before do not carry over;
// whatever must reach the new window is queued after this.
void OpenShellWindow(ShellState& shell) {
  shell = ShellState{};
  shell.windowOpen = true;
  InstallDefaultShortcuts(shell.shortcuts);
}

void CloseShellWindow(ShellState& shell) {
  shell = ShellState{};
}

bool HasCanvas(const ShellState& shell) {
  return static_cast<bool>(shell.canvas.pixels);
}

bool CreateShellCanvas(ShellState& shell, int width, int height) {
  return shell.windowOpen && !HasCanvas(shell) && CreateCanvasBuffer(shell.canvas, width, height);
}

// Refused during a drawing pass, whose caller still holds the pointer to the canvas.
bool ResizeShellCanvas(ShellState& shell, int width, int height) {
  if (!HasCanvas(shell) || shell.drawing || !ResizeCanvasBuffer(shell.canvas, width, height)) {
    return false;
  }
  shell.wholeScreenDue = true;
  return true;
}

Picture* BeginShellDrawing(ShellState& shell) {
  if (!HasCanvas(shell) || shell.drawing) {
    return nullptr;
  }
  shell.drawing = true;
  // Cleared here and not at the end of the pass, because AreaToPresent reads it after
  // EndShellDrawing.
  shell.canvas.changed = PictureArea{};
  return &shell.canvas;
}

bool EndShellDrawing(ShellState& shell) {
  if (!shell.drawing) {
    return false;
  }
  shell.drawing = false;
  ++shell.passesEnded;
  return true;
}

// The changed area is clipped to the canvas: on 640 by 480, left -5 and right 700 become 0 and
// 640.
PictureArea AreaToPresent(const ShellState& shell) {
  const PictureArea whole{0, 0, shell.canvas.width, shell.canvas.height};
  if (shell.wholeScreenDue) {
    return whole;
  }
  const PictureArea& changed = shell.canvas.changed;
  return PictureArea{std::max(changed.left, 0), std::max(changed.top, 0),
                     std::min(changed.right, whole.right), std::min(changed.bottom, whole.bottom)};
}

bool AddShellShortcut(ShellState& shell, uint32_t key, uint16_t command) {
  return shell.windowOpen && AddShortcutEntry(shell.shortcuts, key, command);
}

// The timer is returned as stored, with a too short period already raised, so that the backend
// runs the same period.
std::optional<RunningTimer> StartShellTimer(ShellState& shell, int32_t number, int32_t periodMs,
                                            int64_t nowMs) {
  if (!shell.windowOpen || !StartTimerAt(shell.timers, number, periodMs, nowMs)) {
    return std::nullopt;
  }
  return FindTimer(shell.timers, number);
}

void StopShellTimer(ShellState& shell, int32_t number) {
  StopTimerNumber(shell.timers, number);
}

// Queued events go first; without a window every further call answers CloseRequest, so WaitEvent
// never sleeps for input that cannot come.
std::optional<GameEvent> NextPendingEvent(ShellState& shell) {
  if (std::optional<GameEvent> event = PopOldestEvent(shell.events)) {
    return event;
  }
  if (!shell.windowOpen) {
    return GameEvent{.kind = GameEventKind::CloseRequest};
  }
  return std::nullopt;
}
