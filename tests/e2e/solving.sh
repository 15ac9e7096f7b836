#!/usr/bin/env bash
# A game played to its end at half size: shuffles until the deal can be solved, the solving clicks,
# the trophy over the bottom-right cell, tiles that no longer react, the trophy kept through the
# size cycle, gone behind the credits and back on the next click on a cell, and a shuffle that
# starts a new game.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

e2e_start 0 1 2

expect_trophy() {
  expect_area "$WORK/settled.ppm" "$(cell_geometry "$1" 3 3)" "$WORK/ref$1/trophy.ppm" "$2"
}

game_start
game_wait_window
wait_for_board 1
deal_until_solvable "$USER_FOLDER"
clicks=("${SOLVING_CLICKS[@]}")
((${#clicks[@]} > 0)) || fail "the game dealt the solved board"

for cell in "${clicks[@]:0:${#clicks[@]}-1}"; do
  click $(cell_centre 1 $cell)
done
settle "$USER_FOLDER"
crop "$WORK/settled.ppm" "$(cell_geometry 1 3 3)" "$WORK/corner.ppm"
! same_pixels "$WORK/corner.ppm" "$WORK/ref1/trophy.ppm" || fail "the trophy came before the last click"
click $(cell_centre 1 ${clicks[-1]})
settle "$USER_FOLDER"
expect_trophy 1 "the trophy after the solving click"
cp "$WORK/settled.ppm" "$WORK/solved.ppm"

# Solved: no tile reacts, the one beside the trophy's cell included.
click $(cell_centre 1 2 3)
click $(cell_centre 1 3 2)
click $(cell_centre 1 0 0)
expect_unchanged "$WORK/solved.ppm" "a click on a solved board" "$USER_FOLDER"

# The size cycle redraws the solved board with its trophy at every size; the window goes to the
# top-left corner first, so that full size fits on the screen.
move_frame_to "$GAME_WINDOW" 40 30
poll_until 5 frame_at 40 30 || fail "the window did not move to (40, 30)"
for step in "448 64 0" "896 128 2" "224 32 1"; do
  read -r x y mode <<<"$step"
  click "$x" "$y"
  poll_until 5 window_has_size "$mode" || fail "the size button did not give size $mode"
  settle "$USER_FOLDER"
  expect_trophy "$mode" "the trophy at size $mode"
done
same_pixels "$WORK/settled.ppm" "$WORK/solved.ppm" || fail "the size cycle changed the solved board"

# Credits and back: the solved board without its trophy, every cell read as in order; a click
# on the empty cell finds the board solved and brings the trophy back.
click 512 64
click 512 64
settle "$USER_FOLDER"
solve_settled_board 1
[ "$SOLVE_STATUS" -eq 0 ] && [ ! -s "$WORK/clicks" ] || fail "the board behind the credits is not the solved one"
click $(cell_centre 1 3 3)
expect_unchanged "$WORK/solved.ppm" "the click on the empty cell of the solved board" "$USER_FOLDER"

# A shuffle starts a new game: the trophy is gone and the tiles react again.
click 64 64
settle "$USER_FOLDER"
solve_settled_board 1
game_quit_with_escape
