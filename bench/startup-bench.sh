#!/usr/bin/env bash
# Whole-program figures of the game, seen from outside under a private Xvfb (1600 × 1600, 24 bits)
# with openbox: start-up at each size beside a bare SDL window of that size and SGT Fifteen (the
# peer, from Debian's sgt-puzzles) at the nearest tile size; the size change beside a bare SDL
# window that resizes on a click, with the stale frame before the new scene; the tile move;
# processor time while idle on the board; and memory at start and after size changes. Prints
# Markdown tables.
# Usage: bench/startup-bench.sh BUILD_FOLDER
# STARTUP_RUNS (20 per program and size), SIZE_CYCLES (6), TILE_CLICKS (40), MEMORY_CYCLES (4)
# and IDLE_SECONDS (10) in the environment change how much it measures. BASELINE_GAME, the path
# of another build of the game, puts it beside the game in every table, in the same runs.
# Run it under "taskset -c 0,1" for the figures of a 2-core machine.
set -euo pipefail
here=$(dirname "$0")
source "$here/../tests/support/x_session.sh"

build=$1
runs=${STARTUP_RUNS:-20}
cycles=${SIZE_CYCLES:-6}
clicks=${TILE_CLICKS:-40}
memory_cycles=${MEMORY_CYCLES:-4}
idle_seconds=${IDLE_SECONDS:-10}
baseline=${BASELINE_GAME:-}
peer=/usr/games/sgt-fifteen
[ -x "$peer" ] || peer=-
probe="$build/bench/startup_probe"
bare="$build/bench/bare_sdl_window"
game="$build/game/tilora"
reference_tool="$build/tests/e2e/tilora_reference_pictures"

# A preferences file beside the program would be read before ours.
[ ! -e "$(dirname "$game")/Tilora.prefs" ] || fail "$(dirname "$game")/Tilora.prefs would choose the size"

x_session_start 1600x1600
work=$X_SESSION_DIR
export HOME="$work/game-home"
export XDG_DATA_HOME="$HOME/data"
prefs_folder="$XDG_DATA_HOME/fernwick game studio/Tilora"
mkdir -p "$prefs_folder"

# use_size MODE: the game opens at that size from now on.
use_size() {
  printf '[General]\nSize = %s\n' "$1" >"$prefs_folder/Tilora.prefs"
}

for mode in 0 1 2; do
  mkdir -p "$work/references/$mode"
  "$reference_tool" "$mode" "$work/references/$mode" || fail "reference pictures for size $mode"
done

echo "Start-up, exec to the first picture on the screen: median (min–max) of $runs runs each"
echo
echo "| size | build | game (splash) | bare SDL window (fill) | SGT Fifteen (board) | game / bare | game / SGT |"
echo "|---|---|---|---|---|---|---|"
for mode in 0 1 2; do
  use_size "$mode"
  "$probe" startup "$mode" "$work/references/$mode" "$runs" "$game" "$bare" "$peer" $baseline
done

echo
echo "Size change, click to the new client size with the new scene on the screen, and from the new client size to the new scene (the stale frame): median (min–max) of $cycles"
echo
echo "| change | program | click to new scene | / bare | stale frame |"
echo "|---|---|---|---|---|"
use_size 1
"$probe" size-change "$work/references" "$cycles" "$game" "$bare" $baseline

echo
echo "Tile move, click to the moved tile on the screen: median (min–max) of $clicks, and the processor time per click"
echo
echo "| size | build | click to pixels | processor time per click |"
echo "|---|---|---|---|"
for mode in 0 1 2; do
  use_size "$mode"
  "$probe" tile-move "$mode" "$work/references/$mode" "$clicks" "$game" $baseline
done

echo
echo "Memory settled on the board at start and after $memory_cycles rounds of the three size changes, and the peak"
echo
echo "| size | build | settled at start | settled after the size changes | after / start | peak (VmHWM) |"
echo "|---|---|---|---|---|---|"
for mode in 0 1 2; do
  use_size "$mode"
  "$probe" memory "$mode" "$work/references" "$memory_cycles" "$game" $baseline
done

echo
echo "Idle on the board for $idle_seconds s after the opening, and memory then, beside the bare SDL window of the same size"
echo
echo "| size | build | peak (VmHWM) | settled (VmRSS) | bare SDL window (VmRSS) | processor time to the board | idle: utime + stime | idle: processor time | idle: wake-ups |"
echo "|---|---|---|---|---|---|---|---|---|"
for mode in 0 1 2; do
  use_size "$mode"
  "$probe" settled "$mode" "$work/references/$mode" "$idle_seconds" "$game" "$bare" $baseline
done
