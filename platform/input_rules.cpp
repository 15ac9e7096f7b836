// The event queue, the click rule and the shortcut table, and the translation of window-system
// input into game events, under every backend.
#include <algorithm>

#include "platform/shell_core.h"

namespace {

// Window-system input comes in through the key, button and timer functions, and what matters to
// the game goes out as events at the back of the ShellState's queue, which PopOldestEvent empties
// from the front. Key presses pass through the shortcut table. Mouse buttons pass through the
// click rule, which remembers the buttons held and a grab between press and release. Input that
// matches no rule leaves no event.
int ButtonIndex(MouseButton button) {
  return static_cast<int>(button);
}

bool OnlyButtonDown(const ClickRule& rule, MouseButton button) {
  for (int index = 0; index < static_cast<int>(rule.down.size()); ++index) {
    // Each slot must equal what is expected of it: true for the given button, false for the
    // others. With a second button held, that button's slot differs and the answer is false.
    if (rule.down[index] != (index == ButtonIndex(button))) {
      return false;
    }
  }
  return true;
}

bool AnyButtonDown(const ClickRule& rule) {
  return std::any_of(rule.down.begin(), rule.down.end(), [](bool down) { return down; });
}

// The key code is the low 16 bits; KeyTab and KeyTab | ShiftKey share one code and differ only in
// their modifiers.
uint16_t KeyCodeOf(uint32_t key) {
  return static_cast<uint16_t>(key & 0xFFFFU);
}

// The index of the entry for that key and modifier set, or -1.
int IndexOfEntry(const ShortcutTable& table, uint16_t keyCode, uint32_t modifiers) {
  for (int index = 0; index < table.count; ++index) {
    const ShortcutEntry& entry = table.entries[index];
    if (entry.key == keyCode && entry.modifiers == modifiers) {
      return index;
    }
  }
  return -1;
}

void QueueEvent(ShellState& shell, const GameEvent& event) {
  shell.events.push_back(event);
}

bool InsideShellCanvas(const ShellState& shell, int x, int y) {
  // HasCanvas is tested first, so without a canvas no point is inside.
  return HasCanvas(shell) && InsideCanvas(x, y, shell.canvas.width, shell.canvas.height);
}

}  // namespace

std::optional<GameEvent> PopOldestEvent(EventQueue& queue) {
  if (queue.empty()) {
    return std::nullopt;
  }
  GameEvent event = queue.front();
  queue.pop_front();
  return event;
}

bool InsideCanvas(int x, int y, int canvasWidth, int canvasHeight) {
  // The right and bottom edges are exclusive: on a canvas 640 wide, x = 639 is inside and x = 640
  // is not.
  return x >= 0 && y >= 0 && x < canvasWidth && y < canvasHeight;
}

void InstallDefaultShortcuts(ShortcutTable& table) {
  // Starts from an empty table, so shortcuts added earlier are lost.
  table = ShortcutTable{};
  AddShortcutEntry(table, KeyTab, NextFocusCommand);
  AddShortcutEntry(table, KeyTab | ShiftKey, PreviousFocusCommand);
}

bool AddShortcutEntry(ShortcutTable& table, uint32_t key, uint16_t command) {
  const uint16_t keyCode = KeyCodeOf(key);
  const uint32_t modifiers = key & ModifierBits;
  // Looked up before the capacity test, so a known key can get a new command even in a full table.
  // It also keeps each key and modifier set unique.
  if (const int index = IndexOfEntry(table, keyCode, modifiers); index >= 0) {
    table.entries[index].command = command;
    return true;
  }
  if (table.count == MaxShortcuts) {
    return false;
  }
  table.entries[table.count++] = ShortcutEntry{keyCode, modifiers, command};
  return true;
}

std::optional<uint16_t> MatchShortcut(const ShortcutTable& table, uint32_t pressedKey) {
  // Modifiers must match exactly: an entry for a plain key does not answer that key pressed with
  // Shift.
  const int index = IndexOfEntry(table, KeyCodeOf(pressedKey), pressedKey & ModifierBits);
  if (index < 0) {
    return std::nullopt;
  }
  return table.entries[index].command;
}

bool IsFocusCommand(uint16_t command) {
  return command == NextFocusCommand || command == PreviousFocusCommand;
}

void PressKey(ShellState& shell, uint32_t pressedKey) {
  if (const std::optional<uint16_t> command = MatchShortcut(shell.shortcuts, pressedKey)) {
    QueueShortcutCommand(shell, *command);
  }
}

// The focus commands move the keyboard focus among the tab stops (with the canvas as the only one
// it stays where it is) and reach the game as nothing.
void QueueShortcutCommand(ShellState& shell, uint16_t command) {
  if (!IsFocusCommand(command)) {
    QueueEvent(shell, GameEvent{.kind = GameEventKind::ShortcutCommand, .command = command});
  }
}

void QueueTimerTick(ShellState& shell, int32_t number) {
  // A tick for a timer no longer in the table is dropped, so the game gets none for a timer it has
  // stopped.
  if (FindTimer(shell.timers, number)) {
    QueueEvent(shell, GameEvent{.kind = GameEventKind::TimerTick, .timer = number});
  }
}

void PressMouseButton(ShellState& shell, MouseButton button, int x, int y) {
  ClickRule& rule = shell.clicks;
  // Recorded even outside the canvas, so that a button pressed there and still held prevents
  // another button from starting a grab inside.
  rule.down[ButtonIndex(button)] = true;
  if (InsideShellCanvas(shell, x, y) && OnlyButtonDown(rule, button)) {
    rule.grabbed = true;
  }
}

void ReleaseMouseButton(ShellState& shell, MouseButton button, int x, int y) {
  ClickRule& rule = shell.clicks;
  // Decided before the state below changes, because releasing the last button clears the grab. A
  // left press outside the canvas, dragged in and released, has no grab and makes no click.
  const bool click = button == MouseButton::Left && rule.grabbed && InsideShellCanvas(shell, x, y);
  rule.down[ButtonIndex(button)] = false;
  // The grab lasts until the last held button is up, not just the one that began it.
  if (!AnyButtonDown(rule)) {
    rule.grabbed = false;
  }
  if (click) {
    QueueEvent(shell, GameEvent{.kind = GameEventKind::CanvasClick, .x = x, .y = y});
  }
}

void LoseGrab(ShellState& shell) {
  // The held buttons stay recorded, since their releases are still to come. A left release after
  // this makes no click unless a new grab has begun.
  shell.clicks.grabbed = false;
}

void QueueCloseRequest(ShellState& shell) {
  QueueEvent(shell, GameEvent{.kind = GameEventKind::CloseRequest});
}
