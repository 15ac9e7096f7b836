#!/usr/bin/env bash
# The preferences file as a player meets it: written into the per-user folder at the first end,
# byte for byte; the size saved there is the size of the next start; XDG_DATA_HOME moves the
# per-user folder.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start 1

# No preferences anywhere: half size, and the first end creates the folder and the file.
[ ! -e "$USER_DATA_ROOT" ] || fail "the home folder is not fresh"
game_start
game_wait_window
expect_window_size 1
game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 1

# The saved half size comes back; a change to full size is saved at the close request.
game_start
game_wait_window
expect_window_size 1
wait_for_board 1
click 448 64
poll_until 5 window_has_size 0 || fail "the size button did not give full size"
game_close_window
expect_prefs "$USER_FOLDER/Tilora.prefs" 0

# The next start is at full size.
game_start
game_wait_window
expect_window_size 0
game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 0

# With XDG_DATA_HOME set, the per-user folder lies below it and the one in the home folder is not
# read.
if on_windows; then
  skip_part "XDG_DATA_HOME: Windows names the application-data folder in its shell folders"
else
  export XDG_DATA_HOME="$WORK/data home"
  game_start
  game_wait_window
  expect_window_size 1
  game_quit_with_escape
  expect_prefs "$XDG_DATA_HOME/fernwick game studio/Tilora/Tilora.prefs" 1
  expect_prefs "$USER_FOLDER/Tilora.prefs" 0
fi
