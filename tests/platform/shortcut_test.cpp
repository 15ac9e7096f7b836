// Shortcut matching: exact modifier sets, the focus commands, repeats and replaced entries.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/shell_core.h"

namespace {

// Checks how a pressed key turns into a queued command. A key value is a key code with modifier
// flags or'ed in, and an entry matches only when both parts agree. The parameterized cases send
// one press each through PressKey on a new GameShell and compare the whole queue, while the other
// tests use a held or rebound key or work on a bare ShortcutTable. Focus commands share the table
// with game commands, but PressKey queues no event for them.
struct KeyCase {
  std::string name;
  uint32_t pressed = 0;
  std::optional<uint16_t> command;  // the ShortcutCommand queued, none when empty
};

// Test names carry the case; printing the whole record would only show its bytes.
void PrintTo(const KeyCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// The game's table: F2 -> 0, Escape -> 1, on top of the defaults.
ShellState GameShell() {
  // The window has to be open before the shortcuts are added, since AddShellShortcut adds nothing
  // without one; opening it also installs the Tab defaults.
  ShellState shell;
  OpenShellWindow(shell);
  AddShellShortcut(shell, KeyF2, 0);
  AddShellShortcut(shell, KeyEscape, 1);
  return shell;
}

// The empty results have two causes: Tab and ShiftTab match focus commands, which are not queued,
// while the others find no entry with exactly that key and modifier set.
const std::vector<KeyCase> KeyCases = {
    {"F2", KeyF2, 0},
    {"Escape", KeyEscape, 1},
    {"ShiftF2", KeyF2 | ShiftKey, std::nullopt},
    {"CtrlF2", KeyF2 | CtrlKey, std::nullopt},
    {"AltF2", KeyF2 | AltKey, std::nullopt},
    {"CtrlShiftF2", KeyF2 | CtrlKey | ShiftKey, std::nullopt},
    {"CtrlEscape", KeyEscape | CtrlKey, std::nullopt},
    {"Tab", KeyTab, std::nullopt},
    {"ShiftTab", KeyTab | ShiftKey, std::nullopt},
    {"F3", 114, std::nullopt},
};

class ShortcutTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ShortcutTest, QueuesTheBoundCommandOnly) {
  ShellState shell = GameShell();
  PressKey(shell, GetParam().pressed);
  std::vector<GameEvent> expected;
  // Asks whether a command is present, not for its value: F2 is bound to command 0.
  if (GetParam().command) {
    expected.push_back(
        GameEvent{.kind = GameEventKind::ShortcutCommand, .command = *GetParam().command});
  }
  EXPECT_EQ(std::vector<GameEvent>(shell.events.begin(), shell.events.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name must be unique.
                           return info.param.name;
                         });

TEST(Shortcuts, DefaultTableHoldsTheFocusCommands) {
  ShortcutTable table;
  InstallDefaultShortcuts(table);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(MatchShortcut(table, KeyTab), NextFocusCommand);
  EXPECT_EQ(MatchShortcut(table, KeyTab | ShiftKey), PreviousFocusCommand);
  EXPECT_EQ(MatchShortcut(table, KeyTab | CtrlKey), std::nullopt);
}

TEST(Shortcuts, RepeatsOfAHeldKeyEachQueueTheCommand) {
  ShellState shell = GameShell();
  for (int repeat = 0; repeat < 5; ++repeat) {
    PressKey(shell, KeyF2);
  }
  ASSERT_EQ(shell.events.size(), 5U);
  for (const GameEvent& event : shell.events) {
    EXPECT_EQ(event, (GameEvent{.kind = GameEventKind::ShortcutCommand, .command = 0}));
  }
}

TEST(Shortcuts, SameKeyAndModifiersReplaceTheCommand) {
  ShortcutTable table;
  InstallDefaultShortcuts(table);
  AddShortcutEntry(table, KeyF2, 0);
  AddShortcutEntry(table, KeyF2 | ShiftKey, 7);
  AddShortcutEntry(table, KeyF2, 5);
  // Two defaults plus F2 and Shift+F2 make 4; the third call overwrites command 0 with 5 instead
  // of adding an entry.
  EXPECT_EQ(table.count, 4);
  EXPECT_EQ(MatchShortcut(table, KeyF2), 5);
  EXPECT_EQ(MatchShortcut(table, KeyF2 | ShiftKey), 7);
}

TEST(Shortcuts, RebindingTabMakesItAGameCommand) {
  ShellState shell = GameShell();
  // Replaces the default Tab entry. Focus handling hangs on the command number, not on the key, so
  // 9 is queued like any game command.
  AddShellShortcut(shell, KeyTab, 9);
  PressKey(shell, KeyTab);
  ASSERT_EQ(shell.events.size(), 1U);
  EXPECT_EQ(shell.events.front().command, 9);
}

TEST(Shortcuts, BitsAboveTheModifiersAreNotPartOfTheKey) {
  ShortcutTable table;
  // Bit 20 is masked off when the entry is stored, so a plain Escape finds it.
  AddShortcutEntry(table, KeyEscape | (1U << 20U), 1);
  EXPECT_EQ(MatchShortcut(table, KeyEscape), 1);
}

TEST(Shortcuts, FullTableRefusesNewEntriesButStillReplaces) {
  ShortcutTable table;
  for (uint32_t key = 1; key <= MaxShortcuts; ++key) {
    ASSERT_TRUE(AddShortcutEntry(table, key, static_cast<uint16_t>(key)));
  }
  // Key 500 has to lie above MaxShortcuts, or it would replace an entry from the loop instead of
  // asking for a new one.
  EXPECT_FALSE(AddShortcutEntry(table, 500, 1));
  EXPECT_EQ(MatchShortcut(table, 500), std::nullopt);
  EXPECT_TRUE(AddShortcutEntry(table, 3, 300));
  EXPECT_EQ(MatchShortcut(table, 3), 300);
}

}  // namespace
