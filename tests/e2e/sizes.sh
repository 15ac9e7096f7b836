#!/usr/bin/env bash
# The size button steps half -> full -> quarter -> half: each step gives the window the client
# size of the new size, keeps its frame's top-left corner where the player moved it, draws the
# same game at the new size, and F2 saves the new picture pixel for pixel.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start 0 1 2
game_start
game_wait_window
wait_for_board 1
settle "$USER_FOLDER"
empty=$(empty_cell "$WORK/settled.ppm" 1)

move_frame_to "$GAME_WINDOW" 40 30
poll_until 5 frame_at 40 30 || fail "the window did not move to (40, 30): it is at $FRAME_X,$FRAME_Y"
corner="$FRAME_X,$FRAME_Y"

# From each size, the click on the middle of its size button, and the size it leads to.
for step in "1 448 64 0" "0 896 128 2" "2 224 32 1"; do
  read -r from x y to <<<"$step"
  before=$(date +%s)
  click "$x" "$y"
  poll_until 5 window_has_size "$to" || fail "size $from -> $to: client area ${CLIENT_W}x${CLIENT_H}"
  settle "$USER_FOLDER"
  after=$(date +%s)
  [ "$FRAME_X,$FRAME_Y" = "$corner" ] || fail "size $from -> $to moved the frame from $corner to $FRAME_X,$FRAME_Y"
  board_scene_shown "$to" || fail "size $from -> $to: the header is not that of the new size"
  [ "$(empty_cell "$WORK/settled.ppm" "$to")" = "$empty" ] || fail "size $from -> $to changed the board"
  # The screenshot is named after the local time at which F2 was handled.
  name=$(basename "$SHOT_FILE")
  [[ "$name" =~ ^Tilora\ ([0-9]{2})-([0-9]{2})-([0-9]{4})\ ([0-9]{2})-([0-9]{2})-([0-9]{2})\.bmp$ ]] ||
    fail "screenshot name '$name'"
  taken=$(date -d "${BASH_REMATCH[3]}-${BASH_REMATCH[2]}-${BASH_REMATCH[1]} ${BASH_REMATCH[4]}:${BASH_REMATCH[5]}:${BASH_REMATCH[6]}" +%s)
  ((taken >= before && taken <= after)) || fail "screenshot '$name' is not of the time it was taken"
done
game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 1
