#!/usr/bin/env bash
# Ending the program from outside: SIGTERM, SIGINT and the hang-up of a closed terminal each end
# the game as the close request does, with exit code 0 and the size saved. Under nohup, which
# ignores the hang-up, the game goes on.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

on_windows && skip_scenario "signals: a Windows program has no POSIX signals to end it by"
e2e_start 1

# write_launcher NAME COMMAND...: $WORK/NAME starts the game through the command.
write_launcher() {
  local name=$1
  shift
  printf '#!/bin/sh\nexec %s "%s"\n' "$*" "$TILORA" >"$WORK/$name"
  chmod +x "$WORK/$name"
}

# A background job of a script ignores SIGINT; from a terminal every signal is at its default.
write_launcher from-terminal env --default-signal
write_launcher under-nohup nohup

# Each signal after a change to full size, so the saved file shows the game's own state.
for signal in TERM INT HUP; do
  rm -f "$USER_FOLDER/Tilora.prefs"
  game_start "$WORK/from-terminal"
  game_wait_window
  wait_for_board 1
  click 448 64
  poll_until 5 window_has_size 0 || fail "the size button did not give full size"
  kill -s "$signal" "$GAME_PID"
  game_wait_exit
  expect_clean_exit "SIG$signal"
  expect_prefs "$USER_FOLDER/Tilora.prefs" 0
done

# A hang-up that the starter ignores stays ignored: the game still answers F2, then Escape.
rm -f "$USER_FOLDER/Tilora.prefs"
game_start "$WORK/under-nohup"
game_wait_window
kill -s HUP "$GAME_PID"
settle "$USER_FOLDER"
game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 1

# A signal at the very start, raised inside the program at an exact moment: before the stored size
# is read (the program's path, the first step of choosing the data folder), and while the window
# system starts (the connection to the display). Each ends the game through its normal shut-down,
# with exit code 0, and the file still holds the stored full size: a game that had not read it
# yet would have saved half size over it.
for moment in readlink connect; do
  for signal in TERM INT HUP; do
    mkdir -p "$USER_FOLDER"
    printf '\xEF\xBB\xBF\r\n; Tilora Preferences\r\n[General]\r\nSize = 0\r\n' >"$USER_FOLDER/Tilora.prefs"
    write_launcher "early-$signal-$moment" env --default-signal LD_PRELOAD="$EARLY_SIGNAL" \
      TILORA_EARLY_SIGNAL="$signal" TILORA_EARLY_SIGNAL_AT="$moment"
    game_start "$WORK/early-$signal-$moment"
    game_wait_exit
    expect_clean_exit "SIG$signal at $moment"
    expect_prefs "$USER_FOLDER/Tilora.prefs" 0
  done
done
