#!/usr/bin/env bash
# The README's screenshots: the real game at half size under a private Xvfb display, played as a
# player would, and its own F2 files converted to PNG: the title, a game, the credits, the trophy.
# Usage: tools/readme-screenshots.sh BUILD_FOLDER OUTPUT_FOLDER (the build of `make test`).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
output=$(cd "$2" && pwd)
export TILORA="$build/game/tilora"
export REFERENCE_TOOL="$build/tests/e2e/tilora_reference_pictures"
export BOARD_SOLVER="$build/tests/e2e/tilora_board_solver"
source "$here/../tests/e2e/game_driver.sh"

# keep_screenshot NAME: F2, and the game's file as OUTPUT_FOLDER/NAME.png.
keep_screenshot() {
  take_screenshot "$USER_FOLDER" "$WORK/shot.ppm"
  convert "bmp:$SHOT_FILE" -strip "$output/$1.png"
}

e2e_start 1
game_start
game_wait_window
poll_until 5 screen_shows "$WORK/ref1/title.ppm" || fail "the title never came"
keep_screenshot title
wait_for_board 1
deal_until_solvable "$USER_FOLDER"
keep_screenshot game
click 512 64
keep_screenshot credits
click 512 64
for cell in "${SOLVING_CLICKS[@]}"; do
  click $(cell_centre 1 $cell)
done
keep_screenshot trophy
game_quit_with_escape
