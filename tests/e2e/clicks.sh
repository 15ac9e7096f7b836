#!/usr/bin/env bash
# Clicks at half size as a player makes them: a tile that slides, clicks that do nothing, the
# buttons and their edges (a rectangle's bounds are exclusive), the credits and back.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start 1
game_start
game_wait_window
wait_for_board 1
settle "$USER_FOLDER"
cp "$WORK/settled.ppm" "$WORK/before.ppm"

# A tile beside the empty cell slides into it; nothing else changes.
empty=$(empty_cell "$WORK/before.ppm" 1)
read -r empty_column empty_row <<<"$empty"
tile_column=$((empty_column > 0 ? empty_column - 1 : 1))
crop "$WORK/before.ppm" "$(cell_geometry 1 "$tile_column" "$empty_row")" "$WORK/tile.ppm"
read -r x y < <(cell_origin 1 "$empty_column" "$empty_row")
read -r tile_x tile_y < <(cell_origin 1 "$tile_column" "$empty_row")
convert "$WORK/before.ppm" "$WORK/tile.ppm" -geometry "+$x+$y" -composite \
  -fill "#$EMPTY_CELL_HEX" -draw "rectangle $tile_x,$tile_y $((tile_x + 127)),$((tile_y + 127))" \
  "$WORK/moved.ppm"
click $(cell_centre 1 "$tile_column" "$empty_row")
settle "$USER_FOLDER"
same_pixels "$WORK/settled.ppm" "$WORK/moved.ppm" ||
  fail "the tile move drew $(differing_pixels "$WORK/settled.ppm" "$WORK/moved.ppm") unexpected pixels"
[ "$(empty_cell "$WORK/settled.ppm" 1)" = "$tile_column $empty_row" ] || fail "the empty cell did not move"
cp "$WORK/settled.ppm" "$WORK/before.ppm"

# Clicks that do nothing: a tile with no empty neighbour, the empty cell, the line between two
# cells, the board's margin, the header beside the buttons, and every button's outermost pixel
# lines, which belong to no rectangle (shuffle 32-96, size 416-480, info 480-544).
empty=$(empty_cell "$WORK/before.ppm" 1)
read -r empty_column empty_row <<<"$empty"
click $(cell_centre 1 $((3 - empty_column)) $((3 - empty_row)))
click $(cell_centre 1 "$empty_column" "$empty_row")
click 160 224
click 100 288
click 10 400
click 200 64
for edge in "32 64" "96 64" "64 32" "64 96" "416 64" "448 32" "480 64" "544 64" "512 96"; do
  click $edge
done
expect_unchanged "$WORK/before.ppm" "a click that should do nothing" "$USER_FOLDER"

# The shuffle button's first and last pixels inside its bounds deal anew.
click 33 64
expect_changed "$WORK/before.ppm" "the shuffle click at x = 33" "$USER_FOLDER"
cp "$WORK/settled.ppm" "$WORK/before.ppm"
click 95 95
expect_changed "$WORK/before.ppm" "the shuffle click at (95, 95)" "$USER_FOLDER"
cp "$WORK/settled.ppm" "$WORK/before.ppm"
empty_cell "$WORK/before.ppm" 1 >/dev/null

# The credits in place of the board, the header untouched; tiles under the panel do not react;
# the info button again gives the same board back.
click 481 64
settle "$USER_FOLDER"
expect_area "$WORK/settled.ppm" 576x576+0+128 "$WORK/ref1/credits-en.ppm" "the credits panel"
crop "$WORK/before.ppm" 576x128+0+0 "$WORK/header-before.ppm"
expect_area "$WORK/settled.ppm" 576x128+0+0 "$WORK/header-before.ppm" "the header under the credits"
cp "$WORK/settled.ppm" "$WORK/credits.ppm"
click $(cell_centre 1 1 1)
click $(cell_centre 1 2 3)
expect_unchanged "$WORK/credits.ppm" "a click on the credits panel" "$USER_FOLDER"
click 543 95
expect_unchanged "$WORK/before.ppm" "the credits and back" "$USER_FOLDER"

# The size button's first pixel inside its left bound switches to full size.
click 417 64
poll_until 5 window_has_size 0 || fail "the click at x = 417 did not change the size"
game_quit_with_escape
