#!/usr/bin/env bash
# The ways the program ends: Escape even during the splash, and the window's close request, both
# with exit code 0 and the size saved; without any display, the one error message on standard
# error, exit code 1 and nothing saved.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

# No display at all: the error box cannot be shown, so its title and text go to standard error.
if on_windows; then
  skip_part "no display at all: wine shows windows on the display it was made for"
  e2e_start 1
else
  e2e_setup
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$TILORA" >"$WORK/game.out" 2>"$WORK/game.err" &&
    fail "the game without a display ended with exit code 0"
  status=$?
  [ "$status" -eq 1 ] || fail "the game without a display ended with exit code $status"
  grep -q 'Tilora::ERROR' "$WORK/game.err" && grep -q 'Unable to open window\.' "$WORK/game.err" ||
    fail "standard error without the error message: $(cat "$WORK/game.err")"
  [ -z "$(find "$HOME" -name Tilora.prefs)" ] || fail "the failed start saved preferences"
  x_session_start
  make_references 1
fi

# Escape during the splash.
game_start
game_wait_window
screen_shows "$WORK/ref1/splash.ppm" || fail "the splash was not up"
game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 1

# The close request, as the window manager's close button sends it.
game_start
game_wait_window
wait_for_board 1
game_close_window
expect_prefs "$USER_FOLDER/Tilora.prefs" 1
