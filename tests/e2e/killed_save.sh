#!/usr/bin/env bash
# A save killed half-way: the game is held in the save with its new file written beside the
# preferences file, and killed there. The old file survives whole, and the next save removes the
# new file that the killed one left once it is older than any save could take, but keeps what is
# not the game's own (a fresh one, a player's backup).
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

on_windows && skip_scenario "a killed save: strace holds a POSIX process, not a Windows one"
command -v strace >/dev/null || fail "strace is missing (scripts/install-deps.sh installs it)"
e2e_start
mkdir -p "$USER_FOLDER"
printf '\xEF\xBB\xBF\r\n[General]\r\nSize = 2\r\n' >"$USER_FOLDER/Tilora.prefs"
cp "$USER_FOLDER/Tilora.prefs" "$WORK/old.prefs"

leftover_written() {
  local files=("$USER_FOLDER"/Tilora.prefs.saving-??????)
  [ -f "${files[0]}" ] && [ -s "${files[0]}" ] && LEFTOVER=${files[0]}
}

game_start
game_wait_window
expect_window_size 2
# The save puts its new file on the disk before the rename: hold it there for a minute.
strace -qq -o /dev/null -p "$GAME_PID" -e trace=fsync -e inject=fsync:delay_enter=60000000 &
STRACE_PID=$!
at_exit 'stop_process "$STRACE_PID"'
sleep 1
press Escape
poll_until 10 leftover_written || fail "the save wrote no new file beside Tilora.prefs"
# The killed game is released to its parent once strace lets go of it.
kill -KILL "$GAME_PID"
stop_process "$STRACE_PID"
game_wait_exit
cmp "$USER_FOLDER/Tilora.prefs" "$WORK/old.prefs" || fail "the killed save changed Tilora.prefs"
[ -f "$LEFTOVER" ] || fail "the killed save left no new file to clean up"

# The leftover aged past any save, a fresh one, and a player's backup of the same stem.
touch -d '-20 minutes' "$LEFTOVER" "$USER_FOLDER/Tilora.prefs.backup"
cp "$WORK/old.prefs" "$USER_FOLDER/Tilora.prefs.saving-Fresh1"
game_start
game_wait_window
expect_window_size 2
game_quit_with_escape
[ ! -e "$LEFTOVER" ] || fail "the next save kept $(basename "$LEFTOVER")"
[ -f "$USER_FOLDER/Tilora.prefs.saving-Fresh1" ] || fail "the save removed a fresh new file"
[ -f "$USER_FOLDER/Tilora.prefs.backup" ] || fail "the save removed the player's backup"
expect_prefs "$USER_FOLDER/Tilora.prefs" 2
