#!/usr/bin/env bash
# A flood of input is taken at the rate it comes: F2 and Escape are answered after it, and every
# click of it that reaches the window counts, in order.
set -euo pipefail
source "$(dirname "$0")/game_driver.sh"

on_windows && skip_scenario "flood: the flood's road through the X server is the SDL shell's"
# No window manager: openbox holds every press until it lets it through, so under load the X
# server keeps a backlog of the flood that reaches the game only after the test has looked, and
# F2, sent to the window directly, overtakes it. Without one, the server passes each click on as
# the flood tool sends it, and what the test sees after a settle is what the game made of it.
x_session_start 1600x1600 no-window-manager
# F2 waits behind the whole flood, which on a loaded machine takes the game some seconds to work
# through; the limit only catches a game that stopped answering.
SHOT_WAIT_SECONDS=30
e2e_setup
make_references 1

game_start
game_wait_window
wait_for_board 1
settle "$USER_FOLDER"
find_cycle

# 30,000 clicks in three seconds, each with a pointer motion and a key press beside it, as fast as
# a client can send them (the X server drops what it cannot keep): the game still answers F2
# afterwards, with the board that the clicks it took gave, and its resident memory settles where
# it was before: a backlog of the flood kept in memory (tens of MB) or a leak of a hundred bytes a
# click fails, the allocator's noise (a few hundred kB) does not. How long the flood takes is
# measured by bench/flood-bench.sh.
SETTLED_MEMORY_MARGIN_KB=3072
resident_before=$(game_memory_kb VmRSS)
game_reset_memory_peak
"$X_CLIENT" flood "$GAME_WINDOW" 3 30000 1 0 "${CYCLE[@]}" >/dev/null || fail "the flood tool failed"
settle "$USER_FOLDER"
resident_settled=$(game_memory_kb VmRSS)
memory="resident memory $resident_before kB before the flood, $(game_memory_kb VmHWM) kB at its peak, $resident_settled kB settled after it"
echo "$memory"
((resident_settled <= resident_before + SETTLED_MEMORY_MARGIN_KB)) ||
  fail "$memory: the flood's input stays in memory"

# 12,000 clicks as fast as the server passes them on whole: the board is the one before.
cp "$WORK/settled.ppm" "$WORK/before.ppm"
find_cycle
"$X_CLIENT" flood "$GAME_WINDOW" 0 12000 1 1 "${CYCLE[@]}" >/dev/null || fail "the flood tool failed"
settle "$USER_FOLDER"
same_pixels "$WORK/settled.ppm" "$WORK/before.ppm" ||
  fail "after the flood the board differs in $(differing_pixels "$WORK/settled.ppm" "$WORK/before.ppm") pixels: clicks were lost"

game_quit_with_escape
expect_prefs "$USER_FOLDER/Tilora.prefs" 1
