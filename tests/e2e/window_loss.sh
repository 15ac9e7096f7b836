#!/usr/bin/env bash
# The game window lost from outside ends the game as its close request does, with exit code 0 and
# the size saved: the X server ending under the game, the server cutting the game's connection
# (as xkill does), and another client destroying the game's window.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

on_windows && skip_scenario "window loss: under wine the X connection is wine's, not the program's"
e2e_start 1

# lose_window HOW WHAT: after a change to full size, so that the saved file shows the game's own
# state, the window is lost by the command HOW.
lose_window() {
  rm -f "$USER_FOLDER/Tilora.prefs"
  game_start
  game_wait_window
  wait_for_board 1
  click 448 64
  poll_until 5 window_has_size 0 || fail "the size button did not give full size"
  "$1"
  game_wait_exit
  expect_clean_exit "$2"
  expect_prefs "$USER_FOLDER/Tilora.prefs" 0
}

end_server() {
  stop_process "$X_SESSION_XVFB_PID"
}

# XKillClient: the server closes the connection of the window's client.
cut_connection() {
  xdotool windowkill "$GAME_WINDOW"
}

destroy_window() {
  "$X_CLIENT" destroy "$GAME_WINDOW"
}

lose_window end_server "the X server's end"
x_session_stop

x_session_start
lose_window cut_connection "the server cutting the connection"
lose_window destroy_window "another client destroying the window"
