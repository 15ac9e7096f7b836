#!/usr/bin/env bash
# The pointer grab ends at the release that ends a click: a click on another program's window
# 2 ms after the release of a click on the size button reaches that window, although the game is
# still busy with the size change then. A grab held until the game next waits would take it.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

# Right of and below the window at every size once it is moved to (40, 30), where it fits the
# screen at full size, so that the game never covers it.
witness_x=1400
witness_y=1480

e2e_start 1
game_start
game_wait_window
wait_for_board 1
move_frame_to "$GAME_WINDOW" 40 30
poll_until 5 frame_at 40 30 || fail "the window did not move to (40, 30): it is at $FRAME_X,$FRAME_Y"
settle "$USER_FOLDER"

# From each size, the middle of its size button and the size it leads to. One click reaching the
# other window is enough: the scheduler may keep the game from the release for 2 ms now and then,
# but a grab kept through the size change takes the click every time.
reached=""
for step in "1 448 64 0" "0 896 128 2" "2 224 32 1"; do
  read -r from x y to <<<"$step"
  read_client_geometry
  if "$CLICK_WITNESS" $((CLIENT_X + x)) $((CLIENT_Y + y)) 2 "$witness_x" "$witness_y" >"$WORK/witness.out"; then
    reached="$from -> $to"
  fi
  poll_until 5 window_has_size "$to" || fail "size $from -> $to: client area ${CLIENT_W}x${CLIENT_H}"
  settle "$USER_FOLDER"
  [ -z "$reached" ] || break
done
[ -n "$reached" ] || fail "no click on another window 2 ms after a size-button click reached it"
game_quit_with_escape
