#!/usr/bin/env bash
# Every frame of the game's window as a player sees it, sampled off the screen about once a
# millisecond by frame_probe under a private Xvfb (24 bits), once with openbox (1600 × 1600) and
# once with no window manager (2600 × 2600): the first frames at each size (the splash, never
# black, and no move after the window appeared), beside the bare SDL window; and every frame of
# the size changes, beside the bare SDL window that resizes on a click. Prints Markdown tables.
# Usage: bench/frames-bench.sh BUILD_FOLDER
# FRAME_RUNS (10 start-ups per size) and FRAME_CYCLES (3 size cycles) in the environment change how
# much it measures; run it under "taskset -c 0,1" for a 2-core machine. BASELINE_GAME, the path of
# another build of the game, gets rows of its own beside the game's.
set -euo pipefail
here=$(dirname "$0")
source "$here/../tests/support/x_session.sh"

build=$1
runs=${FRAME_RUNS:-10}
cycles=${FRAME_CYCLES:-3}
baseline=${BASELINE_GAME:-}
probe="$build/bench/frame_probe"
bare="$build/bench/bare_sdl_window"
game="$build/game/tilora"
reference_tool="$build/tests/e2e/tilora_reference_pictures"
# The bare window's fill, and the game's opening: the board is up after the second tick.
bare_colour=3C8D2F
game_opening_ms=2600
bare_opening_ms=300
sizes=("1152 1408" "576 704" "288 352")

[ ! -e "$(dirname "$game")/Tilora.prefs" ] || fail "$(dirname "$game")/Tilora.prefs would choose the size"

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
export HOME="$work/game-home"
export XDG_DATA_HOME="$HOME/data"
prefs_folder="$XDG_DATA_HOME/fernwick game studio/Tilora"
mkdir -p "$prefs_folder"

use_size() {
  printf '[General]\nSize = %s\n' "$1" >"$prefs_folder/Tilora.prefs"
}

# bare_picture WIDTH HEIGHT FILE: the bare window's fill as a PPM.
bare_picture() {
  {
    printf 'P6\n%s %s\n255\n' "$1" "$2"
    head -c $(($1 * $2)) /dev/zero | tr '\0' '\1' | sed 's/\x01/\x3c\x8d\x2f/g'
  } >"$3"
}

for mode in 0 1 2; do
  mkdir -p "$work/references/$mode"
  "$reference_tool" "$mode" "$work/references/$mode" || fail "reference pictures for size $mode"
  read -r width height <<<"${sizes[mode]}"
  bare_picture "$width" "$height" "$work/bare-$mode.ppm"
done

# Without a window manager the screen is large enough for the window to grow to full size from
# the centre, where it starts.
for manager in openbox no-window-manager; do
  screen=1600x1600
  [ "$manager" = openbox ] || screen=2600x2600
  x_session_start "$screen" "$manager"
  echo "With $manager: the frames of the first 150 ms after the window became viewable, $runs start-ups each"
  echo
  echo "| program | size | runs | frames with the first picture | black frames | other frames | runs with a move | moves (x,y) |"
  echo "|---|---|---|---|---|---|---|---|"
  for mode in 0 1 2; do
    use_size "$mode"
    read -r width height <<<"${sizes[mode]}"
    "$probe" startup game "$runs" "$work/references/$mode/splash.ppm" "$game"
    [ -z "$baseline" ] ||
      "$probe" startup "baseline game" "$runs" "$work/references/$mode/splash.ppm" "$baseline"
    "$probe" startup "bare SDL window" "$runs" "$work/bare-$mode.ppm" "$bare" "$width" "$height" \
      "$bare_colour"
  done
  echo
  echo "With $manager: every frame from the click on the size button until 600 ms later, $cycles cycles"
  echo
  echo "| program | change | click to the settled picture | the resized canvas shown for | wrong frames | what they showed |"
  echo "|---|---|---|---|---|---|"
  use_size 1
  "$probe" size-change game "$cycles" "$game_opening_ms" "$game"
  [ -z "$baseline" ] ||
    "$probe" size-change "baseline game" "$cycles" "$game_opening_ms" "$baseline"
  "$probe" size-change "bare SDL window" "$cycles" "$bare_opening_ms" "$bare" 576 704 \
    "$bare_colour" resize-on-click
  echo
  x_session_stop
done
