#!/usr/bin/env bash
# A save killed half-way: the game is held in the save with its new file written beside the
# preferences file, and killed there. The old file survives whole, and the next save removes the
# new file that the killed one left once it is older than any save could take, or dated as far in
# the future, but keeps what is not the game's own (a fresh one, a player's backup). A screenshot
# killed the same way leaves its new file, which the next run removes when it ends, without F2.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

on_windows && skip_scenario "a killed save: strace holds a POSIX process, not a Windows one"
command -v strace >/dev/null || fail "strace is missing (scripts/install-deps.sh installs it)"
e2e_start
mkdir -p "$USER_FOLDER"
printf '\xEF\xBB\xBF\r\n[General]\r\nSize = 2\r\n' >"$USER_FOLDER/Tilora.prefs"
cp "$USER_FOLDER/Tilora.prefs" "$WORK/old.prefs"

# leftover_written STEM: LEFTOVER becomes the new file of a save of the stem, once it has bytes.
leftover_written() {
  local files=("$USER_FOLDER/$1".saving-??????)
  [ -f "${files[0]}" ] && [ -s "${files[0]}" ] && LEFTOVER=${files[0]}
}

# killed_in_save KEY STEM: a started game, held where its save of the stem puts the new file on
# the disk before the rename, after the key, and killed there; LEFTOVER is the file it left.
killed_in_save() {
  game_start
  game_wait_window
  expect_window_size 2
  strace -qq -o /dev/null -p "$GAME_PID" -e trace=fsync -e inject=fsync:delay_enter=60000000 &
  STRACE_PID=$!
  at_exit 'stop_process "$STRACE_PID"'
  sleep 1
  press "$1"
  poll_until 10 leftover_written "$2" || fail "the save wrote no new file beside $2"
  # The killed game is released to its parent once strace lets go of it.
  kill -KILL "$GAME_PID"
  stop_process "$STRACE_PID"
  game_wait_exit
  [ -f "$LEFTOVER" ] || fail "the killed save left no new file to clean up"
}

killed_in_save Escape Tilora.prefs
cmp "$USER_FOLDER/Tilora.prefs" "$WORK/old.prefs" || fail "the killed save changed Tilora.prefs"
PREFS_LEFTOVER=$LEFTOVER
killed_in_save F2 Tilora.bmp
SHOT_LEFTOVER=$LEFTOVER
compgen -G "$USER_FOLDER/Tilora ??-??-???? ??-??-??.bmp" >/dev/null &&
  fail "the killed screenshot left a file under its own name"

# The leftovers aged past any save, one dated as far in the future, a fresh one, and a player's
# backup of the same stem.
touch -d '-20 minutes' "$PREFS_LEFTOVER" "$SHOT_LEFTOVER" "$USER_FOLDER/Tilora.prefs.backup"
cp "$WORK/old.prefs" "$USER_FOLDER/Tilora.prefs.saving-Later1"
touch -d '+20 minutes' "$USER_FOLDER/Tilora.prefs.saving-Later1"
cp "$WORK/old.prefs" "$USER_FOLDER/Tilora.prefs.saving-Fresh1"
game_start
game_wait_window
expect_window_size 2
game_quit_with_escape
for left in "$PREFS_LEFTOVER" "$SHOT_LEFTOVER" "$USER_FOLDER/Tilora.prefs.saving-Later1"; do
  [ ! -e "$left" ] || fail "the next run kept $(basename "$left")"
done
[ -f "$USER_FOLDER/Tilora.prefs.saving-Fresh1" ] || fail "the save removed a fresh new file"
[ -f "$USER_FOLDER/Tilora.prefs.backup" ] || fail "the save removed the player's backup"
expect_prefs "$USER_FOLDER/Tilora.prefs" 2
